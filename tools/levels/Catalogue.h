#pragma once
// What the content holds: every list, every level and where its files go.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "levels/LevelMaker.h"

namespace tools {

constexpr int kBuiltInMain = 150;    // main levels 1..150 ship with the game
constexpr int kBuiltInSpecial = 1;   // special level 1 ships with the game
constexpr int kBuiltInAlbum = 1;     // picture 1 of every album ships with the game
constexpr const char* kAlbumCategories[] = {"Pet", "Birthday", "Nature", "Vector", "Sweets"};

struct PlannedLevel {
    LevelSpec recipe;
    bool builtIn = false;    // pictures and configuration also in the game's assets
    bool thumbnail = false;  // album picture: a built-in "-Thumbnail" too
};

struct Plan {
    std::vector<std::string> main;     // server "Main.txt", and the built-in "PictureList"
    std::vector<std::string> main2;    // server "Main2.txt": a few pictures below 150 replaced
    std::vector<std::string> special;  // server "Special.txt", and the built-in "Special"
    std::vector<std::pair<std::string, std::vector<std::string>>> albums;  // category, names
    std::vector<PlannedLevel> levels;  // each picture once
};

Plan MakePlan(std::uint64_t seed, bool small);

}  // namespace tools
