#pragma once
// The level-update manifest ("LevelUpdate.json"): which picture lists to fetch
// and how many levels to fetch ahead, for the main and the special levels.
// Member names follow the JSON document exactly.
#include <string>

namespace content {

// One list entry.
struct LevelFile {
    std::string FileName = "Main.txt";  // list file in the server's levelUpdate folder
    int LevelDownload = 10;             // preload window: levels from the current one on
};

struct LevelUpdate {
    LevelFile Main;
    LevelFile Special;  // starts with the same defaults as Main
};

struct AssetsUpdateJson {
    content::LevelUpdate LevelUpdate;

    // Reads a manifest text: members missing from it keep their defaults, other
    // members are ignored, a member of the wrong type keeps its default too.
    // Returns false (and leaves `out` alone) when the text is not a JSON object.
    static bool Parse(const std::string& text, AssetsUpdateJson& out);
    // Stricter, for a downloaded copy before it replaces the saved one: a JSON
    // object with a "LevelUpdate" object whose entries, where present, are
    // objects with a string FileName and a whole-number LevelDownload.
    static bool Check(const std::string& text, std::string& why);
};

}  // namespace content
