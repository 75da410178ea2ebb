#pragma once
// The strip's layout record, one copy shared by the manager and the strip.
#include "engine/Math.h"

namespace promo {

enum class SizeMode { Auto = 0, Custom = 1, Server = 2 };
// Auto: shown after every scene change; Custom: only when asked.
enum class ShowMode { Auto = 0, Custom = 1 };

struct PanelSettingData {
    engine::Vec2 DesignSize;   // the cell template's own size
    SizeMode sizeMode = SizeMode::Auto;
    engine::Vec2 PanelSize;
    engine::Vec2 CellSize;
    engine::Vec2 CellSpacing;
    float PanelHeight = 0;
};

}  // namespace promo
