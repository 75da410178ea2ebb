#pragma once
// Files the game reads and writes, each kind under its own settable root:
//  - built-in resources (shipped with the game), addressed by a relative path
//    with or without the file's extension ("Localization/English/Menu");
//  - the read-only streaming-assets folder (defaults to the resources root);
//  - the persistent data folder, private and writable (defaults to
//    $XDG_DATA_HOME/quibbly, else ~/.local/share/quibbly).
// Relative paths come from content and the network, so a path that is absolute
// or steps out of its root with ".." is refused with a warning.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// What a file or folder was when last looked at: replacing it (a download's
// rename), editing it or adding to a folder shows in one of these.
struct FileStamp {
    std::uint64_t dev = 0, ino = 0, size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0, ctimeSec = 0, ctimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

class Resources {
public:
    Resources();
    static Resources& Get();

    void SetResourcesRoot(std::filesystem::path root);
    // Empty means "same as the resources root".
    void SetStreamingRoot(std::filesystem::path root);
    void SetPersistentRoot(std::filesystem::path root);
    const std::filesystem::path& resourcesRoot() const { return resourcesRoot_; }
    std::filesystem::path streamingRoot() const;
    const std::filesystem::path& persistentRoot() const { return persistentRoot_; }

    // Built-in resources. A path without an extension finds the file of that
    // name with any extension (the first in name order).
    std::optional<std::string> LoadText(const std::string& path) const;
    std::optional<std::vector<std::uint8_t>> LoadBytes(const std::string& path) const;
    std::optional<std::filesystem::path> Find(const std::string& path) const;
    // Resource names (file names without extension) in a built-in folder, sorted;
    // each one loads with LoadText(folder + "/" + name).
    std::vector<std::string> List(const std::string& folder) const;

    // Paths under the streaming-assets and persistent folders; empty when `rel`
    // is refused. PersistentPath creates the persistent folder when missing.
    std::filesystem::path StreamingPath(const std::string& rel) const;
    std::filesystem::path PersistentPath(const std::string& rel) const;
    // The persistent folder without a trailing separator.
    std::string persistentDataPath() const;

    static std::filesystem::path DefaultPersistentRoot();
    // The relative path made safe to join to a root, or nothing (with a warning).
    static std::optional<std::filesystem::path> SafeRelative(const std::string& rel);

private:
    void EnsurePersistent() const;
    // The regular files of a built-in folder in name order, listed once and
    // listed again when the folder changes.
    std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir, bool fresh = false) const;
    // The first of those whose name without extension is `stem`.
    std::optional<std::filesystem::path> FileNamed(const std::filesystem::path& dir, const std::string& stem,
                                                   bool fresh) const;

    struct Folder {
        std::optional<FileStamp> stamp;
        std::vector<std::filesystem::path> files;
        std::unordered_map<std::string, std::size_t> byStem;  // first of each, into files
    };
    Folder& Listed(const std::filesystem::path& dir, bool fresh) const;  // foldersMutex_ held
    mutable std::mutex foldersMutex_;
    mutable std::map<std::filesystem::path, Folder> folders_;

    std::filesystem::path resourcesRoot_ = "assets";
    std::filesystem::path streamingRoot_;
    std::filesystem::path persistentRoot_;
    mutable bool persistentReady_ = false;
};

std::optional<std::string> ReadTextFile(const std::filesystem::path& path);
std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const std::filesystem::path& path);

}  // namespace engine
