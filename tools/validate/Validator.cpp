/*
 * Walks a built content tree and gathers whatever breaks its rules, carrying on after a fault so
 * that one run reports as much as it can. ValidateTree reads the manifests first, because they
 * name the main and special lists, then the server lists, then the built-in lists with their
 * files. The lists fill one map from level id to required row count, which becomes the jobs that
 * CheckLevel works through in parallel. Each job leaves a hash of its first picture, and these are
 * compared pairwise once the parallel pass is over. Faults is the collector shared by all of these
 * steps.
 */
#include "validate/Validator.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "common/Files.h"
#include "common/Image.h"
#include "common/Region.h"
#include "common/ThreadPool.h"
#include "levels/Catalogue.h"
#include "levels/ContentPaths.h"
#include "promo/CellPackage.h"
#include "promo/PushConfig.h"
#include "state/LevelFormat.h"
#include "state/TextJiami.h"
#include "validate/Likeness.h"
#include "validate/PairCheck.h"

namespace tools {
namespace fs = std::filesystem;

namespace {

// Collects fault lines from the worker threads. Add takes the lock but Sorted does not, so Sorted
// may be called only when no worker is still adding.
class Faults {
public:
    void Add(const std::string& subject, const std::string& message) {
        std::lock_guard<std::mutex> lock(m_);
        lines_.push_back(subject + ": " + message);
    }
    // Workers add lines in no fixed order, so sorting makes the report repeatable. It also brings
    // equal lines together for unique to drop, such as those of a built-in level checked once for
    // the main list and again for an album.
    std::vector<std::string> Sorted() {
        std::sort(lines_.begin(), lines_.end());
        lines_.erase(std::unique(lines_.begin(), lines_.end()), lines_.end());
        return lines_;
    }

private:
    std::mutex m_;
    std::vector<std::string> lines_;
};

std::string Rel(const ContentPaths& p, const fs::path& path) { return fs::relative(path, p.out).generic_string(); }

bool ReadOrFault(const ContentPaths& p, const fs::path& path, const std::string& subject, Faults& faults, std::string& out) {
    // A directory of that name, or a file that cannot be read, is reported as missing too.
    if (!fs::is_regular_file(path) || !ReadFileIfExists(path, out)) {
        faults.Add(subject, "missing " + Rel(p, path));
        return false;
    }
    return true;
}

// A built-in ciphered resource, deciphered; faults when missing or damaged.
bool BuiltInText(const ContentPaths& p, const std::string& name, Faults& faults, std::string& out) {
    std::string stored;
    if (!ReadOrFault(p, p.BuiltInResource(name), "built-in " + name, faults, stored)) return false;
    // A failed decipher becomes a fault here instead of ending the run. Callers take false as
    // already reported and skip what depends on the text.
    try {
        out = state::TextJiami::Decrypt(stored);
        return true;
    } catch (const std::exception& e) {
        faults.Add("built-in " + name, std::string("does not decipher (") + e.what() + ")");
        return false;
    }
}

// A list must read the same under the lenient and the strict reader: every
// line after the header holds a comma, ids are not empty and not repeated.
std::vector<std::string> CheckList(const std::string& subject, const std::string& text, Faults& faults) {
    std::vector<std::string> strict;
    // Only the verdict of the strict reader is used. The ids returned come from the lenient one,
    // so a list with a bad line still has its levels checked.
    if (!state::ParsePictureListStrict(text, strict)) faults.Add(subject, "a line after the header holds no comma");
    auto ids = state::ParsePictureList(text);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An empty id is reported by its position, counted from 1, and is not put in the set, so
        // several empty ones are not also called repeats.
        if (ids[i].empty()) faults.Add(subject, "entry " + std::to_string(i + 1) + " has an empty picture id");
        else if (!seen.insert(ids[i]).second) faults.Add(subject, "picture " + ids[i] + " is listed twice");
        // Ids become parts of file names, so a separator or a double dot could point to another
        // folder. The test is broad: "a..b" is refused as well.
        if (ids[i].find_first_of("/\\") != std::string::npos || ids[i].find("..") != std::string::npos)
            faults.Add(subject, "picture id " + ids[i] + " is not a plain file name");
    }
    if (ids.empty()) faults.Add(subject, "lists no pictures");
    return ids;
}

struct LevelJob {
    std::string id;
    int rows = 5;
    std::uint64_t hash = 0;  // perceptual hash of the first picture
    // Tells a job whose first picture was hashed from one that stopped early, since 0 is also a
    // possible hash.
    bool hashed = false;
};

int TranslucentPixels(const Image& img) {
    int n = 0;
    // Alpha is the fourth byte of each pixel, hence 3, 7, 11 and so on; each comparison adds 0 or
    // 1.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] != 255;
    return n;
}

// Runs on a worker thread. It writes only to its own job and to the locked Faults, which is what
// lets the levels run side by side.
void CheckLevel(const ContentPaths& p, LevelJob& job, const TouchRules& rules, Faults& faults) {
    const std::string& id = job.id;
    std::string first, second, config;
    bool ok = ReadOrFault(p, p.ServerPicture(id), id, faults, first);
    // The read stands before "&& ok" so that it happens even after an earlier failure; the other
    // way round, only the first missing file would be reported.
    ok = ReadOrFault(p, p.ServerPicture(id + "-Modified"), id, faults, second) && ok;
    ok = ReadOrFault(p, p.ServerConfig(id), id, faults, config) && ok;
    if (!ok) return;
    Image a, b;
    bool decoded = true;
    if (!DecodeWebp(first, a)) {
        faults.Add(id, "first picture does not decode");
        decoded = false;
    }
    if (!DecodeWebp(second, b)) {
        faults.Add(id, "second picture does not decode");
        decoded = false;
    }
    // The configuration is judged even when a picture did not decode, because its rows and regions
    // need no pixels.
    state::LevelConfig cfg = state::ParseLevelConfig(config);
    for (const auto& e : cfg.errors) faults.Add(id, "configuration " + e);
    if (static_cast<int>(cfg.rows.size()) != job.rows)
        faults.Add(id, std::to_string(cfg.rows.size()) + " difference rows, expected " + std::to_string(job.rows));
    std::vector<Region> regions;
    for (const auto& row : cfg.rows) regions.push_back(Region::FromRow(row));
    if (!decoded) {
        std::vector<std::string> lines;
        CheckRegions(regions, rules, lines);
        for (auto& l : lines) faults.Add(id, l);
        return;
    }
    // A see-through pixel shows the frame behind the picture.
    for (const auto& [img, which] : {std::pair{&a, "first"}, std::pair{&b, "second"}})
        if (int n = TranslucentPixels(*img)) faults.Add(id, std::string(which) + " picture has " + std::to_string(n) + " translucent pixels");
    job.hash = PerceptualHash(a);
    job.hashed = true;
    // One lossy picture is enough to bring in the tolerance, as its compression alone shifts
    // channels. Only when both are lossless does any difference at all count as a change.
    bool lossless = InspectWebp(first).lossless && InspectWebp(second).lossless;
    std::vector<std::string> lines;
    CheckPair(a, b, regions, lossless ? 0 : kLossyTolerance, rules, lines);
    for (auto& l : lines) faults.Add(id, l);
}

void CheckBuiltInLevel(const ContentPaths& p, const std::string& id, Faults& faults) {
    std::string subject = "built-in " + id;
    for (const std::string& name : {id, id + "-Modified"}) {
        std::string builtIn, server;
        if (!ReadOrFault(p, p.BuiltInPicture(name), subject, faults, builtIn)) continue;
        // A missing server copy is passed over here. The id is also in the level map, so
        // CheckLevel reports the absence.
        if (ReadFileIfExists(p.ServerPicture(name), server) && builtIn != server)
            faults.Add(subject, "picture " + name + " differs from the server copy");
    }
    std::string text, server;
    if (!BuiltInText(p, "LevelData/pos/" + id, faults, text)) return;
    if (ReadFileIfExists(p.ServerConfig(id), server) && text != server)
        faults.Add(subject, "configuration deciphers to a different text than the server copy");
}

void CheckPicture(const ContentPaths& p, const fs::path& path, const std::string& subject, int w, int h, Faults& faults) {
    std::string bytes;
    if (!ReadOrFault(p, path, subject, faults, bytes)) return;
    Image img;
    if (!DecodeWebp(bytes, img)) {
        faults.Add(subject, Rel(p, path) + " does not decode");
        return;
    }
    // A width of 0 means any size will do, as for thumbnails; the picture must still decode.
    if (w > 0 && (img.width != w || img.height != h))
        faults.Add(subject, Rel(p, path) + " is " + std::to_string(img.width) + " x " + std::to_string(img.height) +
                                ", expected " + std::to_string(w) + " x " + std::to_string(h));
}

}  // namespace

ValidateResult ValidateTree(const fs::path& out) {
    ContentPaths p(out);
    Faults faults;
    std::map<std::string, int> levels;  // id -> rows it must have

    // Manifests.
    std::string mainFile = "Main.txt", specialFile = "Main.txt";
    std::string text;
    if (ReadOrFault(p, p.LevelManifest(), "LevelUpdate.json", faults, text)) {
        // With exceptions turned off, malformed text gives a discarded value, which is tested
        // before the entries are looked up.
        auto j = nlohmann::json::parse(text, nullptr, false);
        // Checks one entry of the manifest and replaces the file name only when it holds a string;
        // otherwise the caller's default stays. The tests run from the outside in, so no key is
        // looked up in a value that lacks it.
        auto entry = [&](const char* which, std::string& file) {
            if (!j.is_object() || !j.contains("LevelUpdate") || !j["LevelUpdate"].contains(which) ||
                !j["LevelUpdate"][which].is_object()) {
                faults.Add("LevelUpdate.json", std::string("has no LevelUpdate.") + which);
                return;
            }
            auto& e = j["LevelUpdate"][which];
            if (e.contains("FileName") && e["FileName"].is_string()) file = e["FileName"].get<std::string>();
            if (!e.contains("LevelDownload") || !e["LevelDownload"].is_number_integer() || e["LevelDownload"].get<long>() < 0)
                faults.Add("LevelUpdate.json", std::string("LevelUpdate.") + which + ".LevelDownload is not a whole number");
        };
        if (j.is_discarded()) faults.Add("LevelUpdate.json", "is not JSON");
        else {
            entry("Main", mainFile);
            entry("Special", specialFile);
        }
    }
    if (ReadOrFault(p, p.PromptManifest(), "Quibbly.json", faults, text)) {
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.contains("Update") || !j["Update"].contains("Type") || !j["Update"]["Type"].is_array() ||
            !j["Update"].contains("NewAppID") || !j["Update"]["NewAppID"].is_string())
            faults.Add("Quibbly.json", "lacks Update.Type (array) or Update.NewAppID (string)");
    }
    if (!fs::is_directory(p.CrossPromote())) faults.Add("server", "missing WordServer/CrossPromote_Quibbly/");
    else if (fs::exists(p.CrossPromote() / "PushConfig")) {
        // Every listed cell package is there, of its listed size, and reads.
        auto config = promo::PushConfig::Parse(ReadFile(p.CrossPromote() / "PushConfig"));
        if (!config) faults.Add("PushConfig", "is not a JSON object");
        // A configuration that did not parse yields an empty vector, so the loop body is skipped.
        for (const auto& item : config ? config->PushList : std::vector<promo::PushItem>{}) {
            std::string body, error;
            // Presence, size and content are tested in turn, so a package gets at most one fault,
            // for the first test it fails.
            if (!ReadFileIfExists(p.CrossPromote() / item.packageName, body))
                faults.Add("CrossPromote_Quibbly/" + item.packageName, "listed but missing");
            else if (double(body.size()) != item.assetSize)
                faults.Add("CrossPromote_Quibbly/" + item.packageName, "size differs from its assetSize");
            else if (!promo::CellPackage::Parse(std::vector<std::uint8_t>(body.begin(), body.end()), error))
                faults.Add("CrossPromote_Quibbly/" + item.packageName, error);
        }
    }

    // Server lists: every list file of the update folder.
    std::map<std::string, std::string> serverLists;
    fs::path updateDir = p.ServerList("");
    if (fs::is_directory(updateDir)) {
        for (auto& e : fs::directory_iterator(updateDir)) {
            if (e.path().extension() != ".txt") continue;
            std::string name = e.path().filename().string();
            std::string body = ReadFile(e.path());
            serverLists[name] = body;
            int rows = name == specialFile ? 10 : 5;
            // A new id starts at 0 in the map and the larger demand wins. A level in both the
            // special list and another needs 10 rows, whichever file the directory walk meets
            // first.
            for (auto& id : CheckList("levelUpdate/" + name, body, faults)) levels[id] = std::max(levels[id], rows);
        }
    }
    for (const std::string& f : {mainFile, specialFile})
        if (!serverLists.count(f)) faults.Add("levelUpdate/" + f, "named by LevelUpdate.json but missing");

    // Built-in lists decipher to the server copies; their built-in entries have their files.
    std::string plain;
    // Ties a built-in list to the server file it must equal. builtIn is how many entries from the
    // top must have their own files in the assets.
    struct BuiltInList {
        const char* resource;
        std::string serverFile;
        int builtIn;
    };
    for (const BuiltInList& l : {BuiltInList{"PictureList", mainFile, kBuiltInMain}, BuiltInList{"Special", specialFile, kBuiltInSpecial}}) {
        std::vector<std::string> ids;
        // When the built-in text cannot be read, the ids fall back to the server list without
        // CheckList, which has already run on that text.
        if (BuiltInText(p, l.resource, faults, plain)) {
            ids = CheckList(std::string("built-in ") + l.resource, plain, faults);
            if (serverLists.count(l.serverFile) && serverLists[l.serverFile] != plain)
                faults.Add(std::string("built-in ") + l.resource, "deciphers to a different text than levelUpdate/" + l.serverFile);
        } else if (serverLists.count(l.serverFile)) {
            // The built-in list should be the server list: still check the built-in levels it names.
            ids = state::ParsePictureList(serverLists[l.serverFile]);
        }
        int rows = std::string(l.resource) == "Special" ? 10 : 5;
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Built-in ids join the same map, so a level that no server list names still gets the
            // full pair check.
            levels[ids[i]] = std::max(levels[ids[i]], rows);
            if (static_cast<int>(i) < l.builtIn) CheckBuiltInLevel(p, ids[i], faults);
        }
    }
    for (const char* category : kAlbumCategories) {
        if (!BuiltInText(p, category, faults, plain)) continue;
        auto ids = CheckList(std::string("built-in ") + category, plain, faults);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // Albums ask for 5 rows, but max keeps the 10 of a level that is also special.
            levels[ids[i]] = std::max(levels[ids[i]], 5);
            if (static_cast<int>(i) < kBuiltInAlbum) CheckBuiltInLevel(p, ids[i], faults);
            // Each album entry needs a thumbnail, including those past the first kBuiltInAlbum
            // whose pictures are not looked for in the assets.
            CheckPicture(p, p.BuiltInPicture(ids[i] + "-Thumbnail"), "built-in " + ids[i], 0, 0, faults);
        }
    }
    // Only the form of this list is checked; its ids add no levels.
    if (BuiltInText(p, "NewPictureList", faults, plain)) {
        std::vector<std::string> ids;
        if (!state::ParsePictureListStrict(plain, ids)) faults.Add("built-in NewPictureList", "a line after the header holds no comma");
    }
    for (const char* cover : {"231a", "231b"})
        CheckPicture(p, p.BuiltInPicture(cover), std::string("end cover ") + cover, kPictureWidth, kPictureHeight, faults);

    // Every level pair, in parallel.
    std::vector<LevelJob> jobs;
    // The map holds each id once and in order, so a level named by several lists is checked a
    // single time and the jobs come out in the same order on each run.
    for (auto& [id, rows] : levels) jobs.push_back({id, rows});
    TouchRules rules = TouchRules::FromSettings();
    // The vector has its final size before this starts, so the references handed to the workers
    // stay valid. The hashes may be read only after the call has finished with all jobs.
    ParallelFor(jobs.size(), [&](std::size_t i) { CheckLevel(p, jobs[i], rules, faults); });
    // No two levels share a composition: their first pictures look apart.
    ValidateResult r;
    for (std::size_t i = 0; i < jobs.size(); ++i)
        for (std::size_t j = i + 1; j < jobs.size(); ++j) {
            // A level whose files were missing or undecodable has no hash to compare and has
            // already been reported.
            if (!jobs[i].hashed || !jobs[j].hashed) continue;
            int d = HashDistance(jobs[i].hash, jobs[j].hash);
            // Strictly less, so the first pair in id order keeps a tie. The start value 64 is the
            // most two 64-bit hashes can differ, and closestPair stays empty unless some pair
            // comes nearer.
            if (d < r.closest) {
                r.closest = d;
                r.closestPair = jobs[i].id + ", " + jobs[j].id;
            }
            // A distance of 7 is a fault and 8 passes. The line goes under the later id and names
            // the earlier one.
            if (d < kMinLikenessDistance)
                faults.Add(jobs[j].id, "first picture looks like " + jobs[i].id + "'s (perceptual hash distance " +
                                           std::to_string(d) + ", under " + std::to_string(kMinLikenessDistance) + ")");
        }

    r.faults = faults.Sorted();
    // Counts the distinct levels named by the lists, including those whose files could not be
    // read.
    r.levels = static_cast<int>(jobs.size());
    return r;
}

}  // namespace tools
