// Whole-file writes into the download cache.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

#include "engine/AtomicFile.h"
#include "support/ContentTestKit.h"

namespace fs = std::filesystem;
using engine::IsTemporaryName;
using engine::RemoveStaleTemporaries;
using engine::WriteFileAtomically;

namespace {

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Sorted because a directory is listed in no particular order. Hidden names are included, so a
// leftover temporary would appear in the comparison.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Caps the size of any file this process writes, as a full disk would.
class FileSizeLimit {
public:
    // Lowers the soft limit and leaves the hard one, which is what lets the destructor raise it
    // again without privileges. The limit holds for the whole process, so keep the object's scope
    // small.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        // By default this signal ends the process.
        old_ = signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
        rlimit r = saved_;
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so there is no moment when the small
        // limit meets the default action.
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    sighandler_t old_;
};

}  // namespace

TEST(AtomicFile, WritesCreatesTheFolderAndReplacesWholeFiles) {
    testkit::TempDir tmp("cache");
    fs::path dir = tmp.path() / "Webp";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(dir, "a.webp", Bytes("first version"), error)) << error;
    EXPECT_EQ(testkit::ReadAll(dir / "a.webp"), "first version");
    // The new text is shorter than the old one, so remains of "first version" would show if the
    // file were overwritten in place.
    ASSERT_TRUE(WriteFileAtomically(dir, "a.webp", Bytes("2nd"), error)) << error;
    EXPECT_EQ(testkit::ReadAll(dir / "a.webp"), "2nd");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"a.webp"});
}

// Only a write that landed is announced as lasting (the browser saves then).
TEST(AtomicFile, AFullDiskLeavesTheOldFileAndNoTemporary) {
    testkit::TempDir tmp("cache");
    fs::path dir = tmp.path();
    std::string error;
    int announced = 0;
    // The hook refers to a local variable and is kept outside this test, so it is taken out again
    // below.
    engine::SetDurableWriteHook([&] { ++announced; });
    ASSERT_TRUE(WriteFileAtomically(dir, "b.txt", Bytes("old and whole"), error));
    EXPECT_EQ(announced, 1);
    std::string big(64 * 1024, 'x');
    {
        FileSizeLimit limit(4096);
        // 65536 bytes against a limit of 4096. b.txt has an older version that must survive; c.txt
        // has none and must not appear at all.
        EXPECT_FALSE(WriteFileAtomically(dir, "b.txt", Bytes(big), error));
        EXPECT_FALSE(WriteFileAtomically(dir, "c.txt", Bytes(big), error));
    }
    engine::SetDurableWriteHook(nullptr);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testkit::ReadAll(dir / "b.txt"), "old and whole");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"b.txt"});
}

TEST(AtomicFile, AFolderThatCannotBeMadeIsAFailure) {
    testkit::TempDir tmp("cache");
    testkit::WriteAll(tmp.path() / "file", "x");
    std::string error;
    // "file" is a regular file, so no folder can be made beneath it.
    EXPECT_FALSE(WriteFileAtomically(tmp.path() / "file" / "sub", "a.webp", Bytes("x"), error));
    EXPECT_FALSE(error.empty());
}

TEST(AtomicFile, StaleTemporariesAreRemovedAndOnlyThey) {
    testkit::TempDir tmp("cache");
    fs::path dir = tmp.path();
    // A temporary is named by a dot, the target name, six characters and ".part". "keep.part"
    // lacks the dot and the six characters, and ".hidden" lacks the ending, so both stay.
    for (const char* name : {".a.webp.Xy12Ab.part", ".lvl.txt.000000.part", "a.webp", "keep.part", ".hidden"})
        testkit::WriteAll(dir / name, "x");
    EXPECT_TRUE(IsTemporaryName(".a.webp.Xy12Ab.part"));
    EXPECT_FALSE(IsTemporaryName("keep.part"));
    EXPECT_FALSE(IsTemporaryName(".part"));
    EXPECT_EQ(RemoveStaleTemporaries(dir), 2);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{".hidden", "a.webp", "keep.part"}));
    // A folder that does not exist yet counts as having nothing to remove.
    EXPECT_EQ(RemoveStaleTemporaries(tmp.path() / "missing"), 0);
}
