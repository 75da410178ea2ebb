/*
 * Writes bytes to a hidden temporary file beside the target, syncs it, and renames it into place,
 * removing it if a step fails. The temporary's name pattern is shared with the cleanup, which
 * recognises leftovers by it. After a successful write the registered hook runs.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTempSuffix = ".part";

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool WriteAll(int fd, const std::uint8_t* data, size_t size, std::string& error) {
    while (size > 0) {
        // write may take just part of the data, so the loop goes on from where it stopped; a call
        // interrupted by a signal is repeated.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Errno("write");
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::function<void()>& DurableWriteHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetDurableWriteHook(std::function<void()> hook) { DurableWriteHook() = std::move(hook); }

void NotifyDurableWrite() {
    if (DurableWriteHook()) DurableWriteHook()();
}

bool IsTemporaryName(const std::string& name) {
    size_t n = std::strlen(kTempSuffix);
    // The name needs at least one character between the leading dot and the suffix: ".a.part"
    // matches, ".part" does not.
    return name.size() > n + 1 && name.front() == '.' && name.compare(name.size() - n, n, kTempSuffix) == 0;
}

bool WriteFileAtomically(const fs::path& dir, const std::string& fileName, const std::vector<std::uint8_t>& bytes,
                         std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    // The temporary sits in the target folder because rename cannot cross file systems.
    std::string tmpl = (dir / ("." + fileName + ".XXXXXX" + kTempSuffix)).string();
    // The six X must stand right before the suffix, whose length is passed along. The chosen name
    // is written back into tmpl, which the rename and unlink below use.
    int fd = ::mkostemps(tmpl.data(), int(std::strlen(kTempSuffix)), O_CLOEXEC);
    if (fd < 0) {
        error = Errno("cannot create temporary file");
        return false;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), error);
    // Data first, then the name: fdatasync is enough, the size is data.
    if (ok && ::fdatasync(fd) != 0) {
        error = Errno("fdatasync");
        ok = false;
    }
    // The descriptor is closed even after a failure, but an earlier error keeps its message.
    if (::close(fd) != 0 && ok) {
        error = Errno("close");
        ok = false;
    }
    if (ok && ::rename(tmpl.c_str(), (dir / fileName).c_str()) != 0) {
        error = Errno("rename");
        ok = false;
    }
    if (!ok) {
        ::unlink(tmpl.c_str());
        return false;
    }
    // The folder is not synced: a crash may lose the rename, never half a file.
    NotifyDurableWrite();
    return true;
}

// Call this while no write into dir is under way, as a temporary still in use matches too.
int RemoveStaleTemporaries(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!IsTemporaryName(name)) continue;
        std::error_code rec;
        if (fs::remove(it->path(), rec)) ++removed;
    }
    return removed;
}

}  // namespace engine
