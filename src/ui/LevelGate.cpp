/*
 * Hands a level check to the asset gate along with the operation to run again, tied to the life of
 * the object that asked.
 */
#include "ui/LevelGate.h"

#include "content/AssetGate.h"

namespace ui {

namespace {
content::OnAssetsLoadSuccess Rerun(std::string name, engine::Behaviour* owner, std::function<void()> again) {
    engine::LifeWeak life = owner ? owner->life() : engine::LifeWeak{};
    return {std::move(name), [life, owner, again = std::move(again)] {
                // The life token is tested before the raw owner pointer is followed. With no
                // owner, or one already gone, the operation is dropped.
                if (owner && !life.expired() && !owner->destroyed()) again();
            }};
}
}  // namespace

bool MainLevelReady(int level, std::string name, engine::Behaviour* owner, std::function<void()> again) {
    return content::AssetGate::CheckMainLevel(level, Rerun(std::move(name), owner, std::move(again)));
}

bool SpecialLevelReady(int slevel, std::string name, engine::Behaviour* owner, std::function<void()> again) {
    return content::AssetGate::CheckSpecialLevel(slevel, Rerun(std::move(name), owner, std::move(again)));
}

}  // namespace ui
