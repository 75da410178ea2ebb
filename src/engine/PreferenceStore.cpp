#include "engine/PreferenceStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <bit>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;

// The type column keeps the stored kind explicit, so an int never turns into a
// float (or back) whatever SQLite's affinity rules would do. A NaN float is kept
// as NULL because SQLite has no NaN.
// Another process may create the same new store at the same moment: the write
// lock is taken first (waiting on the busy timeout) and creating is a no-op
// when the other one won.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Keys come from code and scripts; one that is not UTF-8 would make every
// later dump of the store fail.
bool IsUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0)) return false;
        unsigned cp = extra == 0 ? c : c & (0x7Fu >> (extra + 1));
        for (int k = 1; k <= extra; ++k) {
            auto d = static_cast<unsigned char>(s[i + size_t(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = cp << 6 | (d & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(extra) + 1;
    }
    return true;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the store and its journal files to <name>.broken-<timestamp>; nothing
// is ever deleted, so a player's data can still be rescued by hand.
bool MoveAside(const fs::path& path) {
    std::string base = path.string() + ".broken-" + Timestamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec && Exists(path)) {
        LogError("prefs: cannot move " + path.string() + " aside: " + ec.message());
        return false;
    }
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        fs::path from = path.string() + side;
        if (!Exists(from)) continue;
        fs::rename(from, target + side, ec);
        if (ec) {
            // A stale journal next to a fresh database would be replayed into it.
            LogError("prefs: cannot move " + from.string() + " aside: " + ec.message());
            return false;
        }
    }
    LogError("prefs: moved the broken store to " + target);
    return true;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits so NaN and -0 are stored as given.
    if (auto* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

PrefType TypeOf(const PrefValue& v) { return static_cast<PrefType>(v.index()); }

std::string ColumnString(sqlite3_stmt* st, int col) {
    auto* p = static_cast<const char*>(sqlite3_column_blob(st, col));
    return p ? std::string(p, sqlite3_column_bytes(st, col)) : std::string();
}

// The dump must always serialise, whatever bytes a string holds.
nlohmann::json JsonString(const std::string& s) {
    nlohmann::json j = s;
    try {
        (void)j.dump();
        return j;
    } catch (const nlohmann::json::exception&) {
        return nlohmann::json::parse(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
}

// Errors that say the file itself is bad, not that the disk or another process
// is in the way right now.
bool IsBrokenFile(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_CANTOPEN;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "?";
}

PreferenceStore::PreferenceStore() = default;

PreferenceStore::~PreferenceStore() { CloseDb(); }

PreferenceStore& PreferenceStore::Default() {
    static PreferenceStore store;
    return store;
}

bool PreferenceStore::Open(const fs::path& path) {
    std::lock_guard lock(mutex_);
    CloseDb();
    cache_.clear();

    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);

    std::string why;
    bool broken = false;
    if (OpenFile(path, why, broken)) return true;
    if (!broken || !Exists(path)) {
        LogError("prefs: cannot open " + path.string() + ": " + why + "; keeping preferences in memory");
        return false;
    }
    LogError("prefs: " + path.string() + " is unusable (" + why + "); starting a fresh store");
    if (!MoveAside(path)) {
        LogError("prefs: keeping preferences in memory");
        return false;
    }
    if (OpenFile(path, why, broken)) return true;
    LogError("prefs: cannot create " + path.string() + ": " + why + "; keeping preferences in memory");
    return false;
}

bool PreferenceStore::OpenFile(const fs::path& path, std::string& why, bool& broken) {
    broken = false;
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](int code) {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        broken = IsBrokenFile(code);
        CloseDb();
        cache_.clear();
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed every check, closing must leave its journal
    // alone: SQLite would otherwise checkpoint and delete it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // quick_check reads every page, so garbage and torn files are caught here.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    std::string verdict;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        if (verdict.empty()) verdict = ColumnString(st, 0);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc);
    if (verdict != "ok") {
        why = "integrity check failed: " + verdict.substr(0, verdict.find('\n', 40));
        broken = true;
        CloseDb();
        return false;
    }

    bool fresh = false;
    if (!CheckSchema(why, fresh)) {
        broken = true;
        CloseDb();
        return false;
    }
    // WAL plus synchronous=NORMAL: a commit is in the OS before Set returns, so it
    // survives the process dying; only a power cut can lose the last few writes,
    // and it never corrupts the file.
    // Switching the journal can report "locked" without waiting while another
    // process opens the same store; it is tried again within the busy timeout.
    // Without shared memory (the browser) a rollback journal, synced in full.
    const bool rollback = journal_ == JournalMode::Rollback;
    bool set = false;
    for (int attempt = 0; attempt < 200 && !set; ++attempt) {
        int rc = sqlite3_exec(db_, rollback ? "PRAGMA journal_mode = DELETE" : "PRAGMA journal_mode = WAL", nullptr,
                              nullptr, nullptr);
        set = rc == SQLITE_OK;
        if (!set && (rc & 0xff) != SQLITE_BUSY && (rc & 0xff) != SQLITE_LOCKED) break;
        if (!set) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!set || !Exec(rollback ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL"))
        return fail(sqlite3_extended_errcode(db_));
    if (fresh && !Exec(kCreateSchema)) {
        int code = sqlite3_extended_errcode(db_);
        if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK");
        return fail(code);
    }
    if (!Load(why)) {
        broken = true;
        CloseDb();
        cache_.clear();
        return false;
    }
    if (!Prepare(upsert_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)") ||
        !Prepare(delete_, "DELETE FROM prefs WHERE key = ?1") || !Prepare(deleteAll_, "DELETE FROM prefs"))
        return fail(sqlite3_extended_errcode(db_));
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    path_ = path;
    return true;
}

// Read-only: a file that is someone else's must not be touched before it is
// moved aside.
bool PreferenceStore::CheckSchema(std::string& why, bool& fresh) {
    sqlite3_stmt* st = nullptr;
    long long version = 0, objects = 0;
    // One statement, so both are read from the same moment: another process
    // may be creating the store right now.
    if (sqlite3_prepare_v2(db_, "SELECT (SELECT user_version FROM pragma_user_version), count(*) FROM sqlite_master",
                           -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    bool read = sqlite3_step(st) == SQLITE_ROW;
    if (read) {
        version = sqlite3_column_int64(st, 0);
        objects = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    if (!read) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    fresh = version == 0 && objects == 0;
    if (fresh) return true;
    if (version != kSchemaVersion) {
        why = "unexpected schema version " + std::to_string(version);
        return false;
    }
    // The columns must be exactly ours; anything else is someone else's file.
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(db_, "SELECT name, type, pk FROM pragma_table_info('prefs') ORDER BY cid", -1, &st,
                           nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        columns.push_back(ColumnString(st, 0) + ":" + ColumnString(st, 1) + ":" +
                          std::to_string(sqlite3_column_int(st, 2)));
    sqlite3_finalize(st);
    const std::vector<std::string> expected = {"key:TEXT:1", "type:INTEGER:0", "value::0"};
    if (columns != expected) {
        why = "unexpected schema";
        return false;
    }
    return true;
}

bool PreferenceStore::Load(std::string& why) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = ColumnString(st, 0);
        int type = sqlite3_column_int(st, 1);
        int storage = sqlite3_column_type(st, 2);
        std::optional<PrefValue> value;
        if (type == int(PrefType::Int) && storage == SQLITE_INTEGER) {
            long long v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) value = int(v);
        } else if (type == int(PrefType::Float) && storage == SQLITE_FLOAT) {
            value = float(sqlite3_column_double(st, 2));
        } else if (type == int(PrefType::Float) && storage == SQLITE_NULL) {
            value = std::numeric_limits<float>::quiet_NaN();
        } else if (type == int(PrefType::String) && (storage == SQLITE_TEXT || storage == SQLITE_BLOB)) {
            value = ColumnString(st, 2);
        }
        if (!value) {
            // One odd row is not worth the whole store: skip it, keep the rest.
            LogWarning("prefs: skipping malformed entry \"" + key + "\"");
            continue;
        }
        cache_[key] = Cached{static_cast<PrefType>(type), std::move(*value)};
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        why = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

void PreferenceStore::Close() {
    std::lock_guard lock(mutex_);
    CloseDb();
    cache_.clear();
}

void PreferenceStore::CloseDb() {
    for (sqlite3_stmt** st : {&upsert_, &delete_, &deleteAll_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
}

bool PreferenceStore::isOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

fs::path PreferenceStore::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

bool PreferenceStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    LogError(std::string("prefs: ") + (err ? err : "error") + " in " + sql);
    sqlite3_free(err);
    return false;
}

bool PreferenceStore::Prepare(sqlite3_stmt*& stmt, const char* sql) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK;
}

bool PreferenceStore::HasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return cache_.count(key) != 0;
}

int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.type != PrefType::Int) return fallback;
    return std::get<int>(it->second.value);
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.type != PrefType::Float) return fallback;
    return std::get<float>(it->second.value);
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it == cache_.end() || it->second.type != PrefType::String) return fallback;
    return std::get<std::string>(it->second.value);
}

void PreferenceStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void PreferenceStore::Put(const std::string& key, PrefValue value) {
    if (!IsUtf8(key)) {
        LogError("prefs: refused a key that is not UTF-8 (" + std::to_string(key.size()) + " bytes)");
        return;
    }
    std::lock_guard lock(mutex_);
    auto it = cache_.find(key);
    if (it != cache_.end() && SameValue(it->second.value, value)) return;
    PrefType type = TypeOf(value);
    if (db_) {
        sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, int(type));
        switch (type) {
            case PrefType::Int: sqlite3_bind_int(upsert_, 3, std::get<int>(value)); break;
            case PrefType::Float: {
                float f = std::get<float>(value);
                if (std::isnan(f)) sqlite3_bind_null(upsert_, 3);
                else sqlite3_bind_double(upsert_, 3, f);
                break;
            }
            case PrefType::String: {
                const auto& s = std::get<std::string>(value);
                sqlite3_bind_text(upsert_, 3, s.data(), int(s.size()), SQLITE_STATIC);
                break;
            }
        }
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc == SQLITE_DONE) Written();
        else LogError("prefs: cannot store \"" + key + "\": " + sqlite3_errmsg(db_));
    }
    // The game goes on with the new value even when the disk refused it.
    if (it != cache_.end()) it->second = Cached{type, std::move(value)};
    else cache_.emplace(key, Cached{type, std::move(value)});
}

void PreferenceStore::Written() {
    ++writes_;
    NotifyDurableWrite();
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (cache_.erase(key) == 0 || !db_) return;
    sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
    if (rc == SQLITE_DONE) Written();
    else LogError("prefs: cannot delete \"" + key + "\": " + sqlite3_errmsg(db_));
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    cache_.clear();
    if (!db_) return;
    int rc = sqlite3_step(deleteAll_);
    sqlite3_reset(deleteAll_);
    if (rc != SQLITE_DONE) LogError(std::string("prefs: cannot delete all: ") + sqlite3_errmsg(db_));
    else if (sqlite3_changes(db_) > 0) Written();
}

std::vector<PrefEntry> PreferenceStore::Keys() const {
    std::vector<PrefEntry> out;
    {
        std::lock_guard lock(mutex_);
        out.reserve(cache_.size());
        for (const auto& [key, c] : cache_) out.push_back(PrefEntry{key, c.type, c.value});
    }
    std::sort(out.begin(), out.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
    return out;
}

nlohmann::json PreferenceStore::ToJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : Keys()) {
        nlohmann::json value;
        if (auto* s = std::get_if<std::string>(&e.value)) value = JsonString(*s);
        else std::visit([&](const auto& v) { value = v; }, e.value);
        // Keys stored before they were checked may hold any bytes.
        std::string key = IsUtf8(e.key) ? e.key : JsonString(e.key).get<std::string>();
        out[key] = {{"type", PrefTypeName(e.type)}, {"value", std::move(value)}};
    }
    return out;
}

std::uint64_t PreferenceStore::writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

}  // namespace engine
