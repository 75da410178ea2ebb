/*
 * Turns relative names into paths under three roots (resources, streaming, persistent) and reads
 * whole files. A resource lookup first passes SafeRelative, then tries the exact file, then
 * matches the name against a cached folder listing that is rebuilt when the folder's stamp
 * changes. Those listings are shared between calls and used under foldersMutex_. The persistent
 * folder is created when a path in it is first asked for, not when its root is set.
 */
#include "engine/Resources.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Regular files of a folder, in name order.
std::vector<fs::path> ListFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // A missing or unreadable folder ends the loop through ec instead of throwing, so it gives an
    // empty list, or what was gathered before the error.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (IsFile(it->path())) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::optional<FileStamp> StampOf(const fs::path& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                     std::int64_t(st.st_mtim.tv_sec), std::int64_t(st.st_mtim.tv_nsec),
                     std::int64_t(st.st_ctim.tv_sec), std::int64_t(st.st_ctim.tv_nsec)};
}

// The caller must hold foldersMutex_ and copy what it needs before letting go, since the reference
// points into the shared cache.
Resources::Folder& Resources::Listed(const fs::path& dir, bool fresh) const {
    // Stamped before listing: a file added between the two steps leaves an older stamp behind, so
    // the next call lists again. A folder without a stamp is listed anew on every call.
    auto stamp = StampOf(dir);
    Folder& f = folders_[dir];
    if (fresh || !stamp || f.stamp != stamp) {
        f.files = ListFiles(dir);
        f.stamp = stamp;
        f.byStem.clear();
        // The first file in name order owns a stem: with logo.json and logo.png, "logo" leads to
        // logo.json.
        for (std::size_t i = 0; i < f.files.size(); ++i) f.byStem.emplace(f.files[i].stem().string(), i);
    }
    return f;
}

std::vector<fs::path> Resources::FilesIn(const fs::path& dir, bool fresh) const {
    std::lock_guard lock(foldersMutex_);
    return Listed(dir, fresh).files;
}

std::optional<fs::path> Resources::FileNamed(const fs::path& dir, const std::string& stem, bool fresh) const {
    std::lock_guard lock(foldersMutex_);
    const Folder& f = Listed(dir, fresh);
    auto it = f.byStem.find(stem);
    if (it == f.byStem.end()) return std::nullopt;
    return f.files[it->second];
}

namespace {

// The whole file in one read where its size is known (a character at a
// time showed in every level start's profile), then whatever follows.
template <class Bytes>
std::optional<Bytes> ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    Bytes out;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (!ec && size > 0) {
        out.resize(std::size_t(size));
        in.read(reinterpret_cast<char*>(out.data()), std::streamsize(size));
        // Cuts the buffer to what was really read, in case the file shrank after its size was
        // taken.
        out.resize(std::size_t(in.gcount()));
    }
    // Covers files that grew or reported no size. The last short block sets the fail state yet
    // still has bytes, hence the gcount test: 5000 bytes arrive as 4096 and then 904.
    char block[4096];
    while (in && (in.read(block, sizeof block) || in.gcount() > 0)) out.insert(out.end(), block, block + in.gcount());
    // Reaching the end also sets the fail state, so only bad() counts as an error; an empty file
    // yields an empty value, not nullopt.
    if (in.bad()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> ReadTextFile(const fs::path& path) { return ReadWhole<std::string>(path); }

std::optional<std::vector<std::uint8_t>> ReadBinaryFile(const fs::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

Resources::Resources() : persistentRoot_(DefaultPersistentRoot()) {}

Resources& Resources::Get() {
    static Resources r;
    return r;
}

fs::path Resources::DefaultPersistentRoot() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
    if (xdg && *xdg == '/') return fs::path(xdg) / "quibbly";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".local" / "share" / "quibbly";
    return fs::path("quibbly-data");
}

void Resources::SetResourcesRoot(fs::path root) {
    resourcesRoot_ = std::move(root);
    std::lock_guard lock(foldersMutex_);
    folders_.clear();
}
void Resources::SetStreamingRoot(fs::path root) { streamingRoot_ = std::move(root); }

void Resources::SetPersistentRoot(fs::path root) {
    persistentRoot_ = std::move(root);
    // The new root may not exist yet, so the next EnsurePersistent must run again.
    persistentReady_ = false;
}

fs::path Resources::streamingRoot() const { return streamingRoot_.empty() ? resourcesRoot_ : streamingRoot_; }

std::optional<fs::path> Resources::SafeRelative(const std::string& rel) {
    fs::path p(rel);
    fs::path normal = p.lexically_normal();
    // Judged after normalising: "a/../b" becomes "b" and passes, while "a/../../b" becomes "../b"
    // and is refused.
    bool escapes = rel.find('\0') != std::string::npos || p.is_absolute() || p.has_root_name() ||
                   (!normal.empty() && *normal.begin() == "..");
    if (escapes) {
        LogWarning("resources: refused path outside its folder: " + rel);
        return std::nullopt;
    }
    // An empty result means the root folder itself, as for "a/.."; nullopt means refused.
    if (normal == ".") return fs::path();
    return normal;
}

std::optional<fs::path> Resources::Find(const std::string& path) const {
    auto rel = SafeRelative(path);
    if (!rel || rel->empty()) return std::nullopt;
    fs::path full = resourcesRoot_ / *rel;
    if (IsFile(full)) return full;
    // Resources are named without their extension, as content refers to them.
    // A folder's changes within its stamp's resolution can hide from the
    // index, so a miss or a file gone since looks at the folder afresh.
    std::string name = full.filename().string();
    for (bool fresh : {false, true})
        if (auto file = FileNamed(full.parent_path(), name, fresh); file && IsFile(*file)) return file;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
    auto file = Find(path);
    return file ? ReadTextFile(*file) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(const std::string& path) const {
    auto file = Find(path);
    return file ? ReadBinaryFile(*file) : std::nullopt;
}

std::vector<std::string> Resources::List(const std::string& folder) const {
    std::vector<std::string> names;
    auto rel = SafeRelative(folder);
    if (!rel) return names;
    for (const auto& file : FilesIn(resourcesRoot_ / *rel, true)) names.push_back(file.stem().string());
    // Order by full name is not order by stem: "a-b.txt" sorts before "a.txt", but "a" before
    // "a-b". unique also needs equal stems side by side.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

fs::path Resources::StreamingPath(const std::string& rel) const {
    auto safe = SafeRelative(rel);
    if (!safe) return {};
    return safe->empty() ? streamingRoot() : streamingRoot() / *safe;
}

void Resources::EnsurePersistent() const {
    if (persistentReady_) return;
    std::error_code ec;
    fs::create_directories(persistentRoot_, ec);
    // The flag stays false after a failure, so each later call tries again.
    if (ec) LogError("resources: cannot create " + persistentRoot_.string() + ": " + ec.message());
    else persistentReady_ = true;
}

fs::path Resources::PersistentPath(const std::string& rel) const {
    auto safe = SafeRelative(rel);
    if (!safe) return {};
    EnsurePersistent();
    return safe->empty() ? persistentRoot_ : persistentRoot_ / *safe;
}

std::string Resources::persistentDataPath() const {
    EnsurePersistent();
    // Trailing slashes go, but a root of "/" keeps its only one.
    std::string s = persistentRoot_.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace engine
