/*
 * Checks that text is read out of password-protected archives, whether they come as a named asset,
 * a byte vector or a stream. MakeZip builds the archives in memory with libzip, and the tests pass
 * the bytes on directly or write them to the assets folder first. An archive opens only if
 * MakeZip's password equals the one the reader uses, so the failure test changes the
 * archive_password setting halfway and tries the same bytes again.
 */
#include <gtest/gtest.h>

#include <zip.h>

#include <fstream>
#include <sstream>

#include "engine/Settings.h"
#include "state/ZipCompress.h"
#include "support/StateFixture.h"

using state::ZipCompress;

namespace {

struct Entry {
    std::string name, text;
};

// An archive whose entries are encrypted with AES-256 under `password`.
std::vector<std::uint8_t> MakeZip(const std::vector<Entry>& entries, const char* password) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &err);
    // zip_close drops a reference to the source. This extra one keeps the buffer readable
    // afterwards and is released by zip_source_free below.
    zip_source_keep(buffer);
    for (auto& e : entries) {
        // libzip does not copy the text and reads it during zip_close, so the entries must live
        // until then.
        zip_source_t* s = zip_source_buffer(z, e.text.data(), e.text.size(), 0);
        zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_OVERWRITE);
        if (password) zip_file_set_encryption(z, zip_uint64_t(i), ZIP_EM_AES_256, password);
    }
    zip_close(z);
    zip_source_open(buffer);
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size));
    zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    zip_source_free(buffer);
    zip_error_fini(&err);
    return out;
}

}  // namespace

class ZipCompressTest : public testsupport::StateTest {};

TEST_F(ZipCompressTest, ReadsTheLastNonEmptyEntryWithTheSetPassword) {
    auto bytes = MakeZip({{"a.txt", "first"}, {"empty.txt", ""}, {"b.txt", "héllo\nsecond"}}, "lqnvs3958");
    WriteFile(assets / "Archive.bytes", std::string(bytes.begin(), bytes.end()));

    std::string out;
    EXPECT_TRUE(ZipCompress::UnzipFile("Archive", out));
    EXPECT_EQ(out, "héllo\nsecond");

    // Cleared so that the text of the previous call cannot make this check pass.
    out.clear();
    EXPECT_TRUE(ZipCompress::UnzipBytes(bytes, out));
    EXPECT_EQ(out, "héllo\nsecond");

    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    out.clear();
    EXPECT_TRUE(ZipCompress::UnzipStream(in, out));
    EXPECT_EQ(out, "héllo\nsecond");
}

TEST_F(ZipCompressTest, FailuresReturnFalse) {
    std::string out = "unchanged";
    EXPECT_FALSE(ZipCompress::UnzipFile("", out));
    EXPECT_FALSE(ZipCompress::UnzipFile("NoSuchArchive", out));
    EXPECT_FALSE(ZipCompress::UnzipBytes({'n', 'o', 't', 'z', 'i', 'p'}, out));

    // A well-formed archive under a different password also fails, and out keeps its old text.
    auto bytes = MakeZip({{"a.txt", "secret"}}, "other-password");
    EXPECT_FALSE(ZipCompress::UnzipBytes(bytes, out));
    EXPECT_EQ(out, "unchanged");

    // The same bytes now open, so the password is looked up at the call and not fixed earlier.
    engine::Settings::Get().Set("archive_password", "other-password");
    EXPECT_TRUE(ZipCompress::UnzipBytes(bytes, out));
    EXPECT_EQ(out, "secret");
}
