/*
 * Checks a key-value store that keeps ints, floats and strings in a SQLite file. The fixture gives
 * a test its own temporary folder and gathers error-level log messages, so assertions can cover
 * the values, the files left behind and what was reported. The usual path is to write through one
 * session, end it, and open the same file again, because a value still readable in the same
 * session does not prove it reached the disk. Some tests go round the store with raw file writes
 * or sqlite3 calls, to plant damage or to look at the table directly.
 */
#include "engine/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace fs = std::filesystem;
using engine::PreferenceStore;
using engine::PrefValue;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an empty
// string, so a caller that needs real content has to check for that first.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins prefix and number, so ("key", 7) gives "key7". Writer and checker both build their names
// here and so agree on them.
std::string Numbered(const char* prefix, int i) {
    std::string s = prefix;
    s += std::to_string(i);
    return s;
}

// Replaces the whole file. The stream closes on return, so a store opened next sees all the data.
void WriteAll(const fs::path& p, const std::string& data) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << data;
}

// Keys and values meant to trip up anything that builds SQL from text.
const std::vector<std::pair<std::string, PrefValue>> kSamples = {
    {"Level", 42},
    {"Total Coin", INT_MIN},
    {"it's", INT_MAX},
    {"Robert'); DROP TABLE prefs;--", 7},
    {"%_*\"\\", 1.5f},
    {"", -0.25f},
    {"tiny", 1e-30f},
    {"ключ", std::string("значение")},
    {std::string("nul\0key", 7), std::string("a\0b", 3)},
    {"empty", std::string()},
    {"LoginDay", std::string("2024/01/15 10:00:00")},
};

class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/prefs-test-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so tmpl must be a writable array and
        // not a pointer to a literal.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        path_ = dir_ / PreferenceStore::kDefaultFileName;
        // The hook captures this and appends to errors_, so TearDown has to remove it before the
        // fixture is destroyed.
        hook_ = engine::AddLogHook([this](engine::LogType t, const std::string& m) {
            if (t == engine::LogType::Error) errors_.push_back(m);
        });
    }
    void TearDown() override {
        engine::RemoveLogHook(hook_);
        fs::remove_all(dir_);
    }

    // Moved-aside files; `stores` leaves out their -wal and -shm companions.
    std::vector<fs::path> BrokenFiles(bool stores = false) const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            // rfind with position 0 can match only at the start, which makes this a prefix test:
            // the live prefs.sqlite and its own journal are passed over.
            if (name.rfind("prefs.sqlite.broken-", 0) != 0) continue;
            if (stores && (name.ends_with("-wal") || name.ends_with("-shm"))) continue;
            out.push_back(e.path());
        }
        return out;
    }

    fs::path dir_, path_;
    int hook_ = 0;
    std::vector<std::string> errors_;
};

// Picks the setter from the type the variant holds. The last branch assumes a string, so a further
// alternative in PrefValue would make std::get throw here.
void Store(PreferenceStore& s, const std::string& key, const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) s.SetInt(key, *i);
    else if (auto* f = std::get_if<float>(&v)) s.SetFloat(key, *f);
    else s.SetString(key, std::get<std::string>(v));
}

// The fallbacks -1 and "?" differ from every sample value, so a lost or mistyped entry cannot pass
// by accident. A failed ASSERT returns from this helper only, and the caller goes on to its next
// key.
void ExpectStored(const PreferenceStore& s, const std::string& key, const PrefValue& v) {
    SCOPED_TRACE("key " + key);
    ASSERT_TRUE(s.HasKey(key));
    if (auto* i = std::get_if<int>(&v)) EXPECT_EQ(s.GetInt(key, -1), *i);
    else if (auto* f = std::get_if<float>(&v)) {
        EXPECT_EQ(s.GetFloat(key, -1), *f);
        // Equality treats 0.0 and -0.0 as the same number, so the sign is compared separately.
        EXPECT_EQ(std::signbit(s.GetFloat(key, -1)), std::signbit(*f));
    } else EXPECT_EQ(s.GetString(key, "?"), std::get<std::string>(v));
}

TEST_F(PreferenceStoreTest, ValuesOfEveryTypeSurviveReopen) {
    {
        // This store is never closed explicitly; leaving the scope must be enough to keep the
        // values.
        PreferenceStore s;
        ASSERT_TRUE(s.Open(path_));
        for (auto& [k, v] : kSamples) Store(s, k, v);
        // NaN is unequal to itself and would fail the equality check in ExpectStored, so it is
        // written here and checked with isnan.
        s.SetFloat("nan", std::nanf(""));
        s.SetInt("gone", 1);
        s.DeleteKey("gone");
    }
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    // The samples include a key and a value with a NUL inside. Code that stopped at the NUL would
    // store "nul" for the seven-byte key, and the lookup would fail.
    for (auto& [k, v] : kSamples) ExpectStored(s, k, v);
    EXPECT_TRUE(std::isnan(s.GetFloat("nan")));
    EXPECT_FALSE(s.HasKey("gone"));
    // Eleven samples and "nan" make 12; "gone" was deleted before the reopen.
    EXPECT_EQ(s.Keys().size(), kSamples.size() + 1);

    // The table the metacharacter key tried to drop is still there.
    s.Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), int(kSamples.size() + 1));
    sqlite3_finalize(st);
    sqlite3_close(db);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PreferenceStoreTest, UnchangedWritesAreSkipped) {
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetInt("k", 5);
    s.SetString("s", "x");
    ASSERT_EQ(s.writeCount(), 2u);
    s.SetInt("k", 5);
    s.SetString("s", "x");
    s.DeleteKey("missing");
    EXPECT_EQ(s.writeCount(), 2u);

    s.SetFloat("k", 5.0f);  // same number, new type: must be written
    // The skip must compare type as well as value: int 5 and float 5.0 are different entries, so
    // this is the third write.
    EXPECT_EQ(s.writeCount(), 3u);
    EXPECT_EQ(s.GetInt("k", -1), -1);

    // The cache is loaded at open, so the skip holds across runs too.
    s.Close();
    ASSERT_TRUE(s.Open(path_));
    // Taken after the reopen, so the checks below hold whether or not the counter restarts with a
    // new session.
    std::uint64_t before = s.writeCount();
    s.SetFloat("k", 5.0f);
    s.SetString("s", "x");
    EXPECT_EQ(s.writeCount(), before);
    s.SetString("s", "y");
    EXPECT_EQ(s.writeCount(), before + 1);
}

// The browser's file system has no shared memory for WAL; there the store
// keeps a rollback journal, and every change that reached the file is
// announced so the page can save the folder.
TEST_F(PreferenceStoreTest, RollbackJournalKeepsValuesAndAnnouncesEachWrite) {
    int announced = 0;
    // The hook is set for the whole process and refers to a local counter, so it is cleared below
    // before the counter goes out of scope.
    engine::SetDurableWriteHook([&] { ++announced; });
    {
        PreferenceStore s;
        // The mode is chosen before Open, which is when the database file is first set up.
        s.SetJournalMode(PreferenceStore::JournalMode::Rollback);
        ASSERT_TRUE(s.Open(path_));
        for (auto& [k, v] : kSamples) Store(s, k, v);
        EXPECT_EQ(announced, int(kSamples.size()));
        s.SetInt("Level", 42);  // unchanged: nothing written, nothing to save
        s.DeleteKey("missing");
        EXPECT_EQ(announced, int(kSamples.size()));
        s.DeleteKey("Level");
        EXPECT_EQ(announced, int(kSamples.size()) + 1);
        // Checked while the store is still open, because SQLite removes these files on a clean
        // close and a later check would prove nothing.
        EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-wal"));
        EXPECT_FALSE(fs::exists(dir_ / "prefs.sqlite-shm"));
    }
    engine::SetDurableWriteHook(nullptr);
    // A store written that way reads back whole, in either mode.
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    for (auto& [k, v] : kSamples)
        if (k != "Level") ExpectStored(s, k, v);
    EXPECT_FALSE(s.HasKey("Level"));
    EXPECT_TRUE(errors_.empty());
}

// Reads never convert between types: the string "7" read as an int gives the caller's default 9,
// not 7. Without an explicit default the fallbacks are 0, 0.0 and the empty string.
TEST_F(PreferenceStoreTest, WrongTypeReadsGiveTheDefault) {
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetInt("i", 3);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "7");
    EXPECT_EQ(s.GetFloat("i", 9.f), 9.f);
    EXPECT_EQ(s.GetString("i", "d"), "d");
    EXPECT_EQ(s.GetInt("f", 9), 9);
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("s", 9), 9);
    EXPECT_EQ(s.GetFloat("s", 9.f), 9.f);
    EXPECT_EQ(s.GetInt("none"), 0);
    EXPECT_EQ(s.GetFloat("none"), 0.f);
    EXPECT_EQ(s.GetString("none"), "");
    EXPECT_TRUE(s.HasKey("s"));
}

// No file is opened here, so the dump has to work from the values in memory alone.
TEST_F(PreferenceStoreTest, DumpListsEveryEntryWithItsType) {
    PreferenceStore s;
    s.SetInt("Level", 3);
    s.SetFloat("f", 0.5f);
    s.SetString("Language", "English");
    // These two bytes are not valid UTF-8. The JSON library's dump() throws on such strings, so
    // ToJson must already have replaced them for the check below to pass.
    s.SetString("bad", std::string("\xff\xfe", 2));
    auto j = s.ToJson();
    EXPECT_EQ(j["Level"], (nlohmann::json{{"type", "int"}, {"value", 3}}));
    EXPECT_EQ(j["f"], (nlohmann::json{{"type", "float"}, {"value", 0.5}}));
    EXPECT_EQ(j["Language"], (nlohmann::json{{"type", "string"}, {"value", "English"}}));
    EXPECT_NO_THROW((void)j.dump());
    auto keys = s.Keys();
    ASSERT_EQ(keys.size(), 4u);
    // The order is by byte value, capitals first: Language, Level, bad, f. An order that ignored
    // case would put "bad" in front.
    EXPECT_EQ(keys.front().key, "Language");  // sorted
}

TEST_F(PreferenceStoreTest, DeleteAllPersists) {
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    s.SetInt("a", 1);
    s.SetString("b", "2");
    // HasKey afterwards shows only the state in this session; the reopen shows that the rows left
    // the file too.
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("a"));
    s.Close();
    ASSERT_TRUE(s.Open(path_));
    EXPECT_TRUE(s.Keys().empty());
}

TEST_F(PreferenceStoreTest, WorksInMemoryUntilOpened) {
    PreferenceStore s;
    EXPECT_FALSE(s.isOpen());
    s.SetInt("Level", 4);
    EXPECT_EQ(s.GetInt("Level"), 4);
    // The counter covers writes to the file only, so a change made before Open leaves it at 0.
    EXPECT_EQ(s.writeCount(), 0u);
    // Opening switches to the file's contents.
    ASSERT_TRUE(s.Open(path_));
    EXPECT_FALSE(s.HasKey("Level"));
    s.SetInt("Level", 5);
    s.Close();
    // Closing forgets the loaded values, although Level = 5 is still in the file.
    EXPECT_FALSE(s.HasKey("Level"));
    // The shared store is the same object every time.
    EXPECT_EQ(&PreferenceStore::Default(), &PreferenceStore::Default());
}

TEST_F(PreferenceStoreTest, UnusableLocationStaysInMemory) {
    WriteAll(dir_ / "file", "x");
    PreferenceStore s;
    // The parent in this path is a regular file, so nothing can be created below it. Open reports
    // failure, yet the setters and getters must go on working.
    EXPECT_FALSE(s.Open(dir_ / "file" / "prefs.sqlite"));
    s.SetInt("a", 1);
    EXPECT_EQ(s.GetInt("a"), 1);
    EXPECT_FALSE(errors_.empty());
    EXPECT_EQ(ReadAll(dir_ / "file"), "x");
}

// A store made by someone else, or damaged, in several ways.
struct Corruption {
    const char* name;
    void (*make)(const fs::path&);
};
// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const Corruption& c, std::ostream* os) { *os << c.name; }

// Gives 4110 bytes that do not start with SQLite's header text, so the file is no database at all.
void Garbage(const fs::path& p) { WriteAll(p, std::string(4096, '\x5a') + "not a database"); }

// A healthy database with the wrong table. An integrity check alone would accept it, so the store
// has to look at the schema as well.
void ForeignSchema(const fs::path& p) {
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void DamagedPages(const fs::path& p) {
    {
        PreferenceStore s;
        s.Open(p);
        // 400 values of 200 bytes are 80,000 bytes, enough to spread the table over many pages.
        // The scope ends before the file is read, so that the close can fold the journal into it.
        for (int i = 0; i < 400; ++i) s.SetString(Numbered("key", i), std::string(200, char('a' + i % 26)));
    }
    std::string bytes = ReadAll(p);
    ASSERT_GT(bytes.size(), 8192u);
    // Keep the header so it still looks like a database; trash the tree pages.
    for (size_t i = 4096 + 16; i < bytes.size(); i += 97) bytes[i] = char(0xA5 ^ bytes[i]);
    WriteAll(p, bytes);
}

class CorruptStoreTest : public PreferenceStoreTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(CorruptStoreTest, IsMovedAsideAndAFreshStoreWorks) {
    GetParam().make(path_);
    const std::string original = ReadAll(path_);
    // A failed ASSERT inside make does not stop this test, and ReadAll gives an empty string for
    // an absent file; both would otherwise go unnoticed.
    ASSERT_FALSE(original.empty());

    PreferenceStore s;
    // Open succeeds in spite of the bad file, because a new empty store takes its place; the error
    // log is the only sign to the caller.
    EXPECT_TRUE(s.Open(path_));
    EXPECT_FALSE(errors_.empty());
    EXPECT_TRUE(s.Keys().empty());

    auto broken = BrokenFiles(true);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(ReadAll(broken[0]) == original);  // kept byte for byte, untouched

    s.SetInt("Level", 9);
    s.Close();
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetInt("Level"), 9);
    // Still one: reopening the replacement must not move it aside as well.
    EXPECT_EQ(BrokenFiles(true).size(), 1u);
}

// The last argument turns each struct's name into the test suffix, which may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, CorruptStoreTest,
                         ::testing::Values(Corruption{"Garbage", Garbage}, Corruption{"ForeignSchema", ForeignSchema},
                                           Corruption{"DamagedPages", DamagedPages}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceStoreTest, StaleJournalMovesAsideWithTheStore) {
    Garbage(path_);
    WriteAll(fs::path(path_.string() + "-wal"), "old journal");
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    // The journal sits beside the moved store, under the same name.
    auto broken = BrokenFiles();
    ASSERT_FALSE(broken.empty());
    bool journalKept = false;
    for (auto& p : broken)
        if (p.string().ends_with("-wal")) journalKept = ReadAll(p) == "old journal";
    EXPECT_TRUE(journalKept);
    // The new store may have a -wal of its own, so finding the file is no failure; finding the old
    // content in it is.
    EXPECT_FALSE(fs::exists(path_.string() + "-wal") && ReadAll(path_.string() + "-wal") == "old journal");
    s.SetInt("a", 1);
    s.Close();
    ASSERT_TRUE(s.Open(path_));
    EXPECT_EQ(s.GetInt("a"), 1);
}

TEST_F(PreferenceStoreTest, WritesSurviveKillOfTheWriter) {
    constexpr int kCount = 300;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child must end by signal or _exit. Returning from here would run the remaining tests a
    // second time in the copied process.
    if (child == 0) {
        PreferenceStore s;
        // Exit codes 3 and 4 are not signals, so either one fails the WIFSIGNALED check in the
        // parent.
        if (!s.Open(path_)) _exit(3);
        for (int i = 0; i < kCount; ++i) {
            s.SetInt(Numbered("int", i), i * 7);
            s.SetString(Numbered("str", i), Numbered("v", i));
        }
        s.SetFloat("last", 0.75f);
        raise(SIGKILL);  // no close, no flush, no destructors
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
    ASSERT_TRUE(fs::exists(path_.string() + "-wal"));  // the writer really died mid-session

    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    for (int i = 0; i < kCount; ++i) {
        ASSERT_EQ(s.GetInt(Numbered("int", i), -1), i * 7) << i;
        ASSERT_EQ(s.GetString(Numbered("str", i)), Numbered("v", i)) << i;
    }
    EXPECT_EQ(s.GetFloat("last"), 0.75f);
    // A journal left by a dead writer must be recovered, not mistaken for damage.
    EXPECT_TRUE(BrokenFiles().empty());
}

}  // namespace

TEST_F(PreferenceStoreTest, TwoStoresOpeningOneNewFileAtOnceBothKeepIt) {
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        fs::path file = dir_ / Numbered("race", trial);
        PreferenceStore a, b;
        std::atomic<int> ready{0};
        bool openA = false, openB = false;
        auto open = [&](PreferenceStore& s, bool& ok) {
            // Each thread counts itself in and spins until both have arrived, so that the two Open
            // calls overlap as closely as possible.
            ++ready;
            while (ready < 2) {
            }
            ok = s.Open(file);
        };
        std::thread ta(open, std::ref(a), std::ref(openA)), tb(open, std::ref(b), std::ref(openB));
        ta.join();
        tb.join();
        ASSERT_TRUE(openA && openB);
        a.SetInt("a", 1);
        // b was opened before a wrote its key, so its write must add a row and leave a's row in
        // place.
        b.SetInt("b", 2);
        a.Close();
        b.Close();
        PreferenceStore check;
        ASSERT_TRUE(check.Open(file));
        EXPECT_EQ(check.GetInt("a"), 1);
        EXPECT_EQ(check.GetInt("b"), 2);
    }
    EXPECT_TRUE(BrokenFiles().empty());
}

TEST_F(PreferenceStoreTest, KeysThatAreNotUtf8AreRefusedAndOldOnesStillDump) {
    PreferenceStore s;
    ASSERT_TRUE(s.Open(path_));
    // Four kinds of bad UTF-8: a byte that never occurs, a sequence cut short, an overlong form of
    // "/", and an encoded surrogate.
    for (const std::string& bad : {std::string("\xff"), std::string("a\xc3"), std::string("\xc0\xaf"),
                                  std::string("\xed\xa0\x80")}) {
        s.SetInt(bad, 1);
        EXPECT_FALSE(s.HasKey(bad)) << bad.size();
    }
    s.SetInt("ключ", 2);
    EXPECT_TRUE(s.HasKey("ключ"));
    s.Close();
    // A key written before keys were checked.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    // Goes round the store's key check: the key is the byte ff followed by "A", with the value 5.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES (CAST(x'ff41' AS TEXT), 0, 5)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_TRUE(s.Open(path_));
    std::string text;
    ASSERT_NO_THROW(text = s.ToJson().dump());
    auto j = nlohmann::json::parse(text);
    // The bad byte comes out as U+FFFD, which is ef bf bd. The literal is split because "A" is a
    // hex digit and would otherwise be read as part of the last escape.
    EXPECT_EQ(j["\xef\xbf\xbd" "A"]["value"], 5);
    EXPECT_EQ(j["ключ"]["value"], 2);
}
