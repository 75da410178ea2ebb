#pragma once
// The level-assets check every level-start button makes: true when the level's
// files are there and the button may go on; otherwise the waiting page fetches
// them and runs the button's operation again when they arrive.
#include <functional>
#include <string>

#include "engine/Node.h"

namespace ui {

bool MainLevelReady(int level, std::string name, engine::Behaviour* owner, std::function<void()> again);
bool SpecialLevelReady(int slevel, std::string name, engine::Behaviour* owner, std::function<void()> again);

template <class T>
bool MainLevelReady(int level, T* owner, const char* name, void (T::*op)()) {
    return MainLevelReady(level, name, owner, [owner, op] { (owner->*op)(); });
}
template <class T>
bool SpecialLevelReady(int slevel, T* owner, const char* name, void (T::*op)()) {
    return SpecialLevelReady(slevel, name, owner, [owner, op] { (owner->*op)(); });
}

}  // namespace ui
