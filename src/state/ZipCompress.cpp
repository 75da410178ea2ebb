/*
 * Turns a zip archive held in memory into one string. The resource and stream entry points only
 * gather the bytes and pass them to UnzipBytes, which opens them with libzip, sets the password
 * and walks the entries in index order. The output string is assigned only from an entry that
 * yields data, so an archive with none returns true and leaves it as it was.
 */
#include "state/ZipCompress.h"

#include <zip.h>

#include <iterator>
#include <memory>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

namespace state {
namespace {

// Discarding closes the archive without trying to write anything back, which suits one opened
// read-only.
struct ArchiveClose {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileClose {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

bool ZipCompress::UnzipFile(const std::string& filePathName, std::string& backStr) {
    if (filePathName.empty()) return false;
    auto bytes = engine::Resources::Get().LoadBytes(filePathName);
    if (!bytes) {
        engine::LogError("[ZipUtility.UnzipFile]: cannot load " + filePathName);
        return false;
    }
    return UnzipBytes(*bytes, backStr);
}

bool ZipCompress::UnzipStream(std::istream& in, std::string& backStr) {
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        engine::LogError("[ZipUtility.UnzipFile]: cannot read the stream");
        return false;
    }
    return UnzipBytes(bytes, backStr);
}

bool ZipCompress::UnzipBytes(const std::vector<std::uint8_t>& bytes, std::string& backStr) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer ours: libzip reads from `bytes` in place, so it must outlive the
    // archive.
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!src) {
        engine::LogError(std::string("[ZipUtility.UnzipFile]: ") + zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    std::unique_ptr<zip_t, ArchiveClose> archive(zip_open_from_source(src, ZIP_RDONLY, &error));
    if (!archive) {
        engine::LogError(std::string("[ZipUtility.UnzipFile]: ") + zip_error_strerror(&error));
        // The archive takes over the source only when opening succeeds; on failure it is still
        // ours to free.
        zip_source_free(src);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    std::string password = engine::Settings::Get().GetString("archive_password");
    zip_set_default_password(archive.get(), password.empty() ? nullptr : password.c_str());

    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0) {
            engine::LogError("get file faild");
            return false;
        }
        if (!(st.valid & ZIP_STAT_NAME) || !st.name || !*st.name) continue;
        std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive.get(), zip_uint64_t(i), 0));
        if (!file) {
            engine::LogError("get file faild");
            return false;
        }
        std::string data(std::size_t(st.size), '\0');
        zip_int64_t got = data.empty() ? 0 : zip_fread(file.get(), data.data(), data.size());
        if (got < 0) {
            engine::LogError("get file faild");
            return false;
        }
        data.resize(std::size_t(got));
        // An entry without data, such as a directory, must not wipe text already read: entries of
        // 0, 10 and 0 bytes give the 10-byte one.
        if (data.empty()) continue;
        backStr = std::move(data);
    }
    return true;
}

}  // namespace state
