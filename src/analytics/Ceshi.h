#pragma once
// The developer test panel of the game scene, in test mode only: jump to a
// level, take 100 coins, advance one level, or walk through every level.
#include <cstdint>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace analytics {

class Ceshi : public engine::Behaviour {
public:
    engine::Text* input = nullptr;  // the level number field
    bool testing = false;

    void OnStart() override;
    void OnHide() override;

    void SkipToLevel();
    void GetCoin100();
    void Next();
    void TestPic();
    // The field's steppers.
    void Step(int delta);

    // The panel and its tab on the game canvas; nothing outside test mode.
    static Ceshi* Build(engine::Node& canvas);

private:
    engine::Routine TestRoutine();
    std::uint64_t routine_ = 0;
};

}  // namespace analytics
