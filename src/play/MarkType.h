#pragma once
// The 13 mark shapes a difference can carry (column 6 of a level row). The
// value names are the authors' own words and stay as they are: rounded
// rectangle, six circles, six ellipses.
#include <cstdint>

namespace play {

enum class MarkType : std::int32_t {
    圆角矩形 = 0,
    圆形_01 = 1,
    圆形_02 = 2,
    圆形_03 = 3,
    圆形_04 = 4,
    圆形_05 = 5,
    圆形_06 = 6,
    椭圆形_01 = 7,
    椭圆形_02 = 8,
    椭圆形_03 = 9,
    椭圆形_04 = 10,
    椭圆形_05 = 11,
    椭圆形_06 = 12,
};

inline constexpr int kMarkTypeCount = 13;

// A stored shape number made safe to index the sprite table: anything out of
// range draws as the rounded rectangle.
inline int ClampMarkType(int type) { return type >= 0 && type < kMarkTypeCount ? type : 0; }

}  // namespace play
