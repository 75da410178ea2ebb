/*
 * Decides for each list and level whether the downloaded copy in the data folder or the built-in
 * one is used, and turns it into ids, rows and pictures. Level reads pass through isAssetsExist,
 * which accepts a download only as a whole: both pictures and a configuration without bad rows.
 * Files found unusable are deleted on the way, so even the checking calls can change the data
 * folder. Downloaded files are parsed as they are, while built-in text is deciphered first. Parsed
 * lists stay in one static map, shared by all callers and checked against the file's stamp.
 */
#include "state/AssetsReader.h"

#include <filesystem>
#include <map>
#include <tuple>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "state/ContentCheck.h"
#include "state/LogOnce.h"
#include "state/SafeName.h"
#include "state/TextJiami.h"

namespace state {
namespace {

namespace fs = std::filesystem;

// Added to a picture id to name the second picture of its pair: id "a" has a.webp and
// a-Modified.webp, but a single configuration, a.txt.
constexpr const char* kModified = "-Modified";

std::string P() { return engine::Resources::Get().persistentDataPath(); }

// The error_code overload makes a failed query count as "no file" instead of throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string ConfigPath(const std::string& picname) { return P() + "/levelconfig/" + picname + ".txt"; }
std::string WebpPath(const std::string& name) { return P() + "/Webp/" + name + ".webp"; }

// Takes one field out of each row and keeps the row order, so index i means the same difference in
// positions, sizes, angles and types.
template <class T, class F>
std::vector<T> Column(const std::vector<DifferenceRow>& rows, F f) {
    std::vector<T> out;
    out.reserve(rows.size());
    for (auto& r : rows) out.push_back(f(r));
    return out;
}

// A downloaded file the readers reject goes, so that the downloader fetches
// it again instead of skipping a file that exists.
void Discard(const std::string& path, const std::string& why) {
    // remove gives false both on an error and when there was nothing to delete, so the log names
    // only files that really went.
    std::error_code ec;
    if (!fs::remove(path, ec)) return;
    LogErrorOnce("cache", "removed " + path + ": " + why);
}

// Passing here does not promise that the picture decodes; ReadLevel handles that later failure.
bool CachedPicture(const std::string& name) {
    std::string path = WebpPath(name);
    if (!IsFile(path)) return false;
    if (PictureFileLooksWhole(path, ContentLimits::FromSettings().maxPictureSide)) return true;
    Discard(path, "not a whole picture");
    return false;
}

// The cache bound evicts the least recently played levels first; the files'
// modification times say when a level was last played (or else downloaded).
void TouchPlayed(const std::string& picname) {
    // One time for all three files, so that a level's pictures and configuration age together.
    auto now = fs::file_time_type::clock::now();
    for (const std::string& path : {ConfigPath(picname), WebpPath(picname), WebpPath(picname + kModified)}) {
        // A file whose time cannot be set is passed over; the others still get theirs.
        std::error_code ec;
        fs::last_write_time(path, now, ec);
    }
}

std::string PicturePath(const std::string& name, bool cached) {
    return cached ? WebpResources::LocalSpritePath(name) : WebpResources::SpritePath(name);
}

// Only starts the work: the caller collects both pictures with Take() and can do other reading in
// between.
WebpResources::PendingPair StartPictures(const std::string& picname, bool cached) {
    std::string sub = picname + kModified;
    return WebpResources::StartPair(PicturePath(picname, cached), picname, PicturePath(sub, cached), sub);
}

// Lists read once and read again when their file changes (a download
// replaces it by a rename, which shows in the stamp) or the key does.
struct CachedList {
    std::optional<engine::FileStamp> stamp;
    // Part of the match because the same built-in file gives other text under another key; empty
    // for downloaded lists, which are not ciphered.
    std::string cipherKey;
    std::vector<std::string> ids;
};

std::map<std::string, CachedList>& ListCache() {
    static std::map<std::string, CachedList> cache;
    return cache;
}

// The pointer leads into the map and holds only until Keep replaces or erases that entry, so
// callers copy the list at once.
const std::vector<std::string>* Cached(const std::string& key, const std::optional<engine::FileStamp>& stamp,
                                       const std::string& cipherKey) {
    auto it = ListCache().find(key);
    // Without a stamp nothing shows that the file is unchanged, so that counts as a miss.
    if (it == ListCache().end() || !stamp || it->second.stamp != stamp || it->second.cipherKey != cipherKey)
        return nullptr;
    return &it->second.ids;
}

// A missing stamp erases the entry, so a failed or doubtful read leaves no older list behind under
// that key.
void Keep(const std::string& key, const std::optional<engine::FileStamp>& stamp, const std::string& cipherKey,
          const std::vector<std::string>& ids) {
    if (stamp) ListCache()[key] = {stamp, cipherKey, ids};
    else ListCache().erase(key);
}

engine::Vec2 Pos(const DifferenceRow& r) { return {float(r.x), float(r.y)}; }
engine::Vec2 Size(const DifferenceRow& r) { return {float(r.w), float(r.h)}; }

}  // namespace

std::string AssetsReader::GetLocalWebpAssetsPath() { return P() + "/Webp/"; }
std::string AssetsReader::GetLocalLevelConfigPath() { return P() + "/levelconfig/"; }
std::string AssetsReader::GetLocalMainPicListPath() { return P() + "/PictureList.txt"; }
std::string AssetsReader::GetLocalSpecialPicListPath() { return P() + "/Special.txt"; }

// ------------------------------------------------------------------- lists

std::optional<std::string> AssetsReader::ReadBuiltInText(const std::string& resource) {
    auto stored = engine::Resources::Get().LoadText(resource);
    if (!stored) {
        LogErrorOnce("built-in", "built-in resource missing: " + resource);
        return std::nullopt;
    }
    try {
        return TextJiami::Decrypt(*stored);
    } catch (const std::exception& e) {
        // A damaged built-in copy counts as missing; the game goes on.
        LogErrorOnce("built-in", "built-in resource " + resource + " does not decipher: " + e.what());
        return std::nullopt;
    }
}

// Does its own loading and deciphering instead of calling ReadBuiltInText, whose empty result
// would not tell a missing list from one that does not decipher.
bool AssetsReader::CheckBuiltInContent(std::string& why) {
    auto stored = engine::Resources::Get().LoadText("PictureList");
    if (!stored) {
        why = "the assets folder holds no built-in picture list";
        return false;
    }
    try {
        if (!ParsePictureList(TextJiami::Decrypt(*stored)).empty()) return true;
        why = "the built-in picture list is empty";
    } catch (const std::exception& e) {
        why = std::string("cipher_key does not decipher the built-in content: ") + e.what();
    }
    return false;
}

std::vector<std::string> AssetsReader::ReadBuiltInList(const std::string& resource) {
    auto file = engine::Resources::Get().Find(resource);
    auto stamp = file ? engine::StampOf(*file) : std::nullopt;
    // The prefix keeps built-in slots apart from downloaded lists, which use their path as the key
    // in the same map.
    std::string key = engine::Settings::Get().GetString("cipher_key"), slot = "built-in:" + resource;
    if (auto* ids = Cached(slot, stamp, key)) return *ids;
    auto text = ReadBuiltInText(resource);
    auto ids = text ? ParsePictureList(*text) : std::vector<std::string>{};
    // Text that could not be read passes no stamp, so the next call tries again; a list that was
    // read but holds no entries is kept like any other.
    Keep(slot, text ? stamp : std::nullopt, key, ids);
    return ids;
}

// Tries the kept copy, then the downloaded file, then the built-in list. The path or resource name
// logged tells which source was used.
std::vector<std::string> AssetsReader::ListFrom(const std::string& localPath, const std::string& resource) {
    if (IsFile(localPath)) {
        // Taken before the reading and compared with a second stamp after it: if the two differ,
        // the ids are still returned but not kept.
        auto stamp = engine::StampOf(localPath);
        if (auto* ids = Cached(localPath, stamp, "")) {
            engine::Log(localPath);
            return *ids;
        }
        if (auto text = engine::ReadTextFile(localPath)) {
            // One without a single entry (a foreign page) gives way to the built-in list.
            auto ids = ParsePictureList(*text);
            if (!ids.empty()) {
                // Changed while it was read: read again next time.
                Keep(localPath, engine::StampOf(localPath) == stamp ? stamp : std::nullopt, "", ids);
                engine::Log(localPath);
                return ids;
            }
            Discard(localPath, "a list without entries");
            engine::Log(resource);
            return ReadBuiltInList(resource);
        }
        // A file that exists but cannot be read is left in place, unlike one that was read and
        // held no entries.
        LogErrorOnce("list", "cannot read " + localPath + "; using the built-in list");
    }
    engine::Log(resource);
    return ReadBuiltInList(resource);
}

// Works on its own copy, so the kept list is untouched; order stays, so entry n here pairs with
// entry n of the plain list.
std::vector<std::string> AssetsReader::WithModified(std::vector<std::string> ids) {
    for (auto& id : ids) id += kModified;
    return ids;
}

std::vector<std::string> AssetsReader::GetMainPicList() { return ListFrom(GetLocalMainPicListPath(), "PictureList"); }
std::vector<std::string> AssetsReader::GetMainPicList_Sub() { return WithModified(GetMainPicList()); }
std::vector<std::string> AssetsReader::GetMainPicList_Inner() { return ReadBuiltInList("PictureList"); }
std::vector<std::string> AssetsReader::GetSpecialPicList() { return ListFrom(GetLocalSpecialPicListPath(), "Special"); }
std::vector<std::string> AssetsReader::GetSpecialPicList_Sub() { return WithModified(GetSpecialPicList()); }
std::vector<std::string> AssetsReader::GetSpecialPicList_Inner() { return ReadBuiltInList("Special"); }

std::string AssetsReader::GetName(int lev) {
    auto list = GetMainPicList();
    // The test for values below 1 comes before the cast, since a negative level would turn into a
    // huge unsigned number. With 150 entries, level 1 gives index 0, level 150 gives index 149,
    // and 0 or 151 gives "".
    if (lev < 1 || std::size_t(lev) > list.size()) {
        engine::LogError("GetName: level " + std::to_string(lev) + " is outside the list of " + std::to_string(list.size()));
        return "";
    }
    return list[std::size_t(lev) - 1];
}

std::string AssetsReader::GetSpecialName(int slevel) {
    auto list = GetSpecialPicList();
    if (slevel < 1 || std::size_t(slevel) > list.size()) {
        engine::LogError("GetSpecialName: special level " + std::to_string(slevel) + " is outside the list of " +
                         std::to_string(list.size()));
        return "";
    }
    return list[std::size_t(slevel) - 1];
}

// ------------------------------------------------------------ configuration

std::optional<LevelConfig> AssetsReader::ReadCachedConfig(const std::string& picname) {
    // The id is checked before it becomes part of a path.
    if (!CheckPictureName(picname)) return std::nullopt;
    auto text = engine::ReadTextFile(ConfigPath(picname));
    if (!text) return std::nullopt;
    return ParseLevelConfig(*text);
}

// Sets no minimum: bad rows are dropped and whatever remains is returned, so the result may be
// shorter than a level needs, or empty.
std::vector<DifferenceRow> AssetsReader::ReadBuiltInRows(const std::string& picname) {
    if (!CheckPictureName(picname)) return {};
    auto text = ReadBuiltInText("LevelData/pos/" + picname);
    if (!text) return {};
    LevelConfig cfg = ParseLevelConfig(*text);
    for (auto& e : cfg.errors) LogErrorOnce("built-in", "built-in configuration " + picname + ", " + e);
    return std::move(cfg.rows);
}

bool AssetsReader::isAssetsExist(const std::string& picname, int needRows) {
    if (!CheckPictureName(picname)) return false;
    // Both pictures are checked before either result is used, so two damaged files are both
    // removed in one call and can be fetched together.
    bool first = CachedPicture(picname), second = CachedPicture(picname + kModified);
    if (!first || !second) return false;
    auto cfg = ReadCachedConfig(picname);
    if (!cfg) return false;
    // A configuration that cannot make a winnable level counts as incomplete,
    // so it is fetched again and the built-in copy is played meanwhile.
    if (!cfg->errors.empty() || int(cfg->rows.size()) < needRows) {
        Discard(ConfigPath(picname), "downloaded configuration of " + picname + " is incomplete (" +
                                         std::to_string(cfg->rows.size()) + " good rows, " +
                                         std::to_string(cfg->errors.size()) + " bad)");
        return false;
    }
    return true;
}

bool AssetsReader::isLocalAssetsExist(const std::string& picname) {
    // True means "cannot be loaded", so an id that is refused gives true as well.
    if (!IsSafePictureName(picname)) return true;
    auto path = engine::Resources::Get().StreamingPath("Level/webp/" + picname + ".webp");
    auto bytes = path.empty() ? std::nullopt : engine::ReadBinaryFile(path);
    // Tests the file's actual bytes for decoding, so each call with an accepted id whose file is
    // found reads the whole picture.
    return !bytes || !WebpResources::CanDecode(*bytes);
}

std::vector<DifferenceRow> AssetsReader::Rows(const std::string& picname, int needRows) {
    if (isAssetsExist(picname, needRows))
        if (auto cfg = ReadCachedConfig(picname)) return std::move(cfg->rows);
    return ReadBuiltInRows(picname);
}

// Chooses the source anew at each call, as the other single getters do; use ReadLevel when
// pictures and rows must come from the same copy.
PicturePtr AssetsReader::GetPicture(const std::string& picname, int needRows) {
    return isAssetsExist(picname, needRows) ? WebpResources::GetLocalSprite(picname) : WebpResources::GetSprite(picname);
}

PicturePtr AssetsReader::GetPictureSub(const std::string& picname, int needRows) {
    std::string sub = picname + kModified;
    return isAssetsExist(picname, needRows) ? WebpResources::GetLocalSprite(sub) : WebpResources::GetSprite(sub);
}

std::vector<engine::Vec2> AssetsReader::GetRightMarkPos(const std::string& picname, int needRows) {
    return Column<engine::Vec2>(Rows(picname, needRows), Pos);
}

// Also logs the row count and then all sizes on one line, each as "(w, h) ".
std::vector<engine::Vec2> AssetsReader::GetRightMarkSize(const std::string& picname, int needRows) {
    auto rows = Rows(picname, needRows);
    engine::Log(std::to_string(rows.size()));
    auto sizes = Column<engine::Vec2>(rows, Size);
    std::string line;
    for (auto& s : sizes) {
        line += '(';
        line += FormatDecimal(s.x);
        line += ", ";
        line += FormatDecimal(s.y);
        line += ") ";
    }
    engine::Log(line);
    return sizes;
}

std::vector<float> AssetsReader::GetRightMarkAngle(const std::string& picname, int needRows) {
    return Column<float>(Rows(picname, needRows), [](const DifferenceRow& r) { return float(r.angle); });
}

std::vector<int> AssetsReader::GetRightMarkType(const std::string& picname, int needRows) {
    return Column<int>(Rows(picname, needRows), [](const DifferenceRow& r) { return r.type; });
}

void AssetsReader::DecodeAhead(const std::string& picname, int needRows) {
    // Needed as a separate test: a refused id makes isAssetsExist false, which alone would go on
    // to start decoding from the built-in path.
    if (!IsSafePictureName(picname)) return;
    bool cached = isAssetsExist(picname, needRows);
    std::string sub = picname + kModified;
    WebpResources::DecodeAhead(PicturePath(picname, cached), picname, PicturePath(sub, cached), sub);
}

// Chooses the source once, starts the pictures, reads the rows, then collects the pictures. A
// download that fails at decoding sends the whole level to the built-in copy.
LevelData AssetsReader::ReadLevel(const std::string& picname, int needRows) {
    LevelData d;
    d.id = picname;
    d.fromCache = isAssetsExist(picname, needRows);
    std::vector<DifferenceRow> rows;
    // The configuration is read while the pictures decode.
    auto pictures = StartPictures(picname, d.fromCache);
    if (d.fromCache) {
        if (auto cfg = ReadCachedConfig(picname)) rows = std::move(cfg->rows);
        std::tie(d.first, d.second) = pictures.Take();
        // One bad picture is enough to give up both, along with the downloaded rows, because marks
        // and pictures have to belong to the same copy. Only the file that failed is deleted.
        if (!d.first || !d.second) {
            // Whole-looking but undecodable: the level comes from the built-in copy.
            if (!d.first) Discard(WebpPath(picname), "picture does not decode");
            if (!d.second) Discard(WebpPath(picname + kModified), "picture does not decode");
            d.fromCache = false;
            pictures = StartPictures(picname, false);
        }
    }
    // Reached by the first choice or by the fallback above; in the second case the assignment
    // replaces the downloaded rows already read.
    if (!d.fromCache) {
        rows = ReadBuiltInRows(picname);
        std::tie(d.first, d.second) = pictures.Take();
    }
    // Tested after the fallback, so a level that ended up built-in does not renew the age of its
    // downloaded files.
    if (d.fromCache) TouchPlayed(picname);
    // All four columns come from the same rows, so they have equal length and matching indexes.
    d.markPosition = Column<engine::Vec2>(rows, Pos);
    d.markSize = Column<engine::Vec2>(rows, Size);
    d.markAngle = Column<float>(rows, [](const DifferenceRow& r) { return float(r.angle); });
    d.markType = Column<int>(rows, [](const DifferenceRow& r) { return r.type; });
    return d;
}

}  // namespace state
