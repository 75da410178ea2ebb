// Preference store against the bare SQLite it sits on: the same table, the same
// pragmas (WAL, synchronous=NORMAL), prepared INSERT OR REPLACE / SELECT.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {

// Times integer writes, repeated writes and reads through engine::PreferenceStore, and the same
// writes and reads through two prepared statements on a bare database. Each benchmark makes its
// own directory, database and keys before the timed loop, then cycles through the keys by a
// running counter. The directory is declared ahead of the database, so it is destroyed after it
// and the files are removed last.
constexpr int kKeys = 64;

struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the generated name over the X's, so the template has to be a writable
        // array and not a string literal.
        char tmpl[] = "/tmp/bench-prefs-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path); }
};

std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < kKeys; ++i) keys.push_back("DailyTask_Jindu_" + std::to_string(i));
    return keys;
}

struct RawDb {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    explicit RawDb(const fs::path& file) {
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
                     " WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        // Both statements are compiled after the table exists, because preparing against a missing
        // table fails.
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert,
                           nullptr);
        sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1 AND type = 0", -1, &select, nullptr);
    }
    ~RawDb() {
        // Statements go before the connection: sqlite3_close refuses to close while any is still
        // open.
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the key must outlive the
    // step. With no surrounding transaction, each call commits by itself.
    void Put(const std::string& key, int v) {
        sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, v);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    // A missing key gives 0, the same as a stored 0. The column is read before the reset, which
    // ends the row.
    int Get(const std::string& key) {
        sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
        int v = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : 0;
        sqlite3_reset(select);
        return v;
    }
};

void BM_PrefsWrite(benchmark::State& state) {
    TempDir dir;
    engine::PreferenceStore store;
    store.Open(dir.path / "prefs.sqlite");
    auto keys = MakeKeys();
    int i = 0;
    for (auto _ : state) {
        store.SetInt(keys[i % kKeys], i);  // always a new value: written through
        ++i;
    }
}
BENCHMARK(BM_PrefsWrite);

void BM_RawSqliteWrite(benchmark::State& state) {
    TempDir dir;
    RawDb db(dir.path / "raw.sqlite");
    auto keys = MakeKeys();
    int i = 0;
    for (auto _ : state) {
        db.Put(keys[i % kKeys], i);
        ++i;
    }
}
BENCHMARK(BM_RawSqliteWrite);

void BM_PrefsWriteUnchanged(benchmark::State& state) {
    TempDir dir;
    engine::PreferenceStore store;
    store.Open(dir.path / "prefs.sqlite");
    auto keys = MakeKeys();
    // Seeds each key with 1, so the timed calls store the value already there.
    for (auto& k : keys) store.SetInt(k, 1);
    int i = 0;
    for (auto _ : state) store.SetInt(keys[i++ % kKeys], 1);
}
BENCHMARK(BM_PrefsWriteUnchanged);

void BM_PrefsRead(benchmark::State& state) {
    TempDir dir;
    engine::PreferenceStore store;
    store.Open(dir.path / "prefs.sqlite");
    auto keys = MakeKeys();
    for (int k = 0; k < kKeys; ++k) store.SetInt(keys[k], k);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt(keys[i++ % kKeys]));
}
BENCHMARK(BM_PrefsRead);

void BM_RawSqliteRead(benchmark::State& state) {
    TempDir dir;
    RawDb db(dir.path / "raw.sqlite");
    auto keys = MakeKeys();
    // Filled before timing so that each lookup finds a row: key 5 holds 5, and turn 69 reads it
    // again.
    for (int k = 0; k < kKeys; ++k) db.Put(keys[k], k);
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(db.Get(keys[i++ % kKeys]));
}
BENCHMARK(BM_RawSqliteRead);

}  // namespace
