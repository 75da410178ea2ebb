#pragma once
// The key-value preference store: string keys mapped to ints, floats or strings,
// kept in an SQLite file in the data folder. Every change is written through at
// once (WAL journal, so a value survives the process being killed the moment Set
// returns); a write that would not change the stored value is skipped. Reads
// come from an in-memory copy loaded at Open.
//
// Before Open (and after Close) the store lives in memory only, so tests and
// headless runs can use it before they pick a file.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class PrefType { Int, Float, String };

const char* PrefTypeName(PrefType type);

using PrefValue = std::variant<int, float, std::string>;

struct PrefEntry {
    std::string key;
    PrefType type;
    PrefValue value;
};

class PreferenceStore {
public:
    static constexpr const char* kDefaultFileName = "prefs.sqlite";

    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store the game uses.
    static PreferenceStore& Default();

    // WAL needs shared memory; where there is none a rollback journal is used.
    // Takes effect at the next Open.
    enum class JournalMode { Wal, Rollback };
    void SetJournalMode(JournalMode mode) { journal_ = mode; }
    JournalMode journalMode() const { return journal_; }

    // Opens (or creates) the store file and loads it; the file's contents replace
    // whatever the memory-only store held. A file that is not a sound store is
    // moved aside and a fresh one started. Returns false only when no file could
    // be used at all; the store then stays in memory.
    bool Open(const std::filesystem::path& path);
    // Closes the file; the store is empty and memory-only afterwards.
    void Close();
    bool isOpen() const;
    std::filesystem::path path() const;

    bool HasKey(const std::string& key) const;
    // A key stored with another type reads as the default.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Every entry, sorted by key.
    std::vector<PrefEntry> Keys() const;
    // {key: {"type": "int", "value": 3}, ...}
    nlohmann::json ToJson() const;

    // Statements executed against the file that changed it (for tests and the
    // benchmark: skipped writes do not count).
    std::uint64_t writeCount() const;

private:
    struct Cached {
        PrefType type;
        PrefValue value;
    };

    bool OpenFile(const std::filesystem::path& path, std::string& whyBroken, bool& canMoveAside);
    bool CheckSchema(std::string& whyBroken, bool& fresh);
    bool Load(std::string& whyBroken);
    void CloseDb();
    void Put(const std::string& key, PrefValue value);
    // A change reached the file.
    void Written();
    bool Exec(const char* sql);
    bool Prepare(sqlite3_stmt*& stmt, const char* sql);

    mutable std::mutex mutex_;
    std::unordered_map<std::string, Cached> cache_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::uint64_t writes_ = 0;
    JournalMode journal_ = JournalMode::Wal;
};

}  // namespace engine
