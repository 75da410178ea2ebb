#pragma once
// Where built content lives under the build folder: the game's assets (its
// resources root, which is also its streaming-assets root) and the server tree.
#include <filesystem>
#include <string>

namespace tools {

struct ContentPaths {
    std::filesystem::path out;
    explicit ContentPaths(std::filesystem::path o) : out(std::move(o)) {}

    std::filesystem::path Assets() const { return out / "assets"; }
    std::filesystem::path Server() const { return out / "server"; }
    std::filesystem::path Game() const { return Server() / "WordServer" / "Quibbly"; }

    // Built-in text resource "name" (no extension in the game's lookups).
    std::filesystem::path BuiltInResource(const std::string& name) const { return Assets() / (name + ".txt"); }
    std::filesystem::path BuiltInPicture(const std::string& name) const {
        return Assets() / "Level" / "webp" / (name + ".webp");
    }
    std::filesystem::path ServerPicture(const std::string& name) const { return Game() / "webp" / (name + ".webp"); }
    std::filesystem::path ServerConfig(const std::string& id) const { return Game() / "levelConfig" / (id + ".txt"); }
    std::filesystem::path ServerList(const std::string& file) const { return Game() / "levelUpdate" / file; }
    std::filesystem::path LevelManifest() const { return Game() / "levelUpdate" / "LevelUpdate.json"; }
    std::filesystem::path PromptManifest() const { return Server() / "WordServer" / "Quibbly.json"; }
    std::filesystem::path CrossPromote() const { return Server() / "WordServer" / "CrossPromote_Quibbly"; }
};

}  // namespace tools
