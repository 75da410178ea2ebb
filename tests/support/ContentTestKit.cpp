/*
 * Starts programs with posix_spawn and talks to loopback servers over plain sockets. Run waits for
 * a program to end and returns its output by way of temporary files, while Child keeps one running
 * and reads its output through a pipe. ContentServer builds on Child and learns its port from the
 * first line the tool prints, so once constructed its port can go straight to RawHttp or HttpGet.
 * SharedSmallTree uses the same tool to build a content tree that later calls and other processes
 * find again on disk.
 */
#include "support/ContentTestKit.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testkit {
namespace fs = std::filesystem;

fs::path ContentTool() { return fs::path(QUIBBLY_BINARY_DIR) / "tools" / "quibbly-content"; }
fs::path SourceDir() { return fs::path(QUIBBLY_SOURCE_DIR); }

namespace {

// The pointers lead into the caller's strings, so those must outlive the spawn call; the closing
// null marks the end of the list for posix_spawn.
std::vector<char*> Argv(const std::vector<std::string>& argv) {
    std::vector<char*> v;
    for (auto& a : argv) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

}  // namespace

// A file that cannot be opened reads as an empty string, not as an error.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

TempDir::TempDir(const std::string& tag) {
    std::random_device rd;
    // The process id and a random number keep test processes that run at the same time apart.
    path_ = fs::temp_directory_path() / ("quibbly-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing from a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

RunResult Run(const std::vector<std::string>& argv, const fs::path& cwd) {
    // Output goes to files rather than pipes, so a talkative program cannot block on a full pipe
    // while this process sits in waitpid. The folder is deleted on return, after both files have
    // been read.
    TempDir tmp("run");
    fs::path outPath = tmp.path() / "out", errPath = tmp.path() / "err";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    fs::path dir = cwd.empty() ? SourceDir() : cwd;
    // Takes effect in the new process only; the test's own working folder stays as it is.
    posix_spawn_file_actions_addchdir_np(&fa, dir.c_str());
    pid_t pid = -1;
    auto args = Argv(argv);
    RunResult r;
    // posix_spawn does not search PATH, so argv[0] must be a path. On failure exitCode keeps its
    // -1 and err says what could not be started.
    if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&fa);
        r.err = "cannot start " + argv[0];
        return r;
    }
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal is reported the way shells do it: SIGTERM, 15, gives 143.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadAll(outPath);
    r.err = ReadAll(errPath);
    return r;
}

RunResult RunContentTool(const std::vector<std::string>& args, const fs::path& cwd) {
    std::vector<std::string> argv{ContentTool().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    return Run(argv, cwd);
}

Child::Child(const std::vector<std::string>& argv, bool captureStdout) {
    int fds[2] = {-1, -1};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (captureStdout) {
        if (pipe(fds) != 0) throw std::runtime_error("pipe");
        // The write end becomes standard output first; only then can the new process close both
        // original descriptors.
        posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
        posix_spawn_file_actions_addclose(&fa, fds[0]);
        posix_spawn_file_actions_addclose(&fa, fds[1]);
    }
    posix_spawn_file_actions_addchdir_np(&fa, SourceDir().c_str());
    auto args = Argv(argv);
    int rc = posix_spawn(&pid_, args[0], &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent must drop its copy of the write end, or ReadLine would never see the end of the
    // output.
    if (captureStdout) {
        ::close(fds[1]);
        outFd_ = fds[0];
    }
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

Child::~Child() {
    // The check matters because kill with -1 would signal every process the user is allowed to
    // signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (outFd_ >= 0) ::close(outFd_);
}

// Bytes read past a newline wait in buffer_ for the next call: after reading "ab\ncd" it returns
// "ab" and keeps "cd".
std::string Child::ReadLine() {
    while (true) {
        auto nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        char buf[256];
        ssize_t n = ::read(outFd_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // At the end, or on a read error, leftover text without a newline is returned once, and
        // later calls return "".
        if (n <= 0) {
            std::string rest = buffer_;
            buffer_.clear();
            return rest;
        }
        buffer_.append(buf, static_cast<std::size_t>(n));
    }
}

ContentServer::ContentServer(const fs::path& root, const std::vector<std::string>& extra)
    : child_([&] {
          std::vector<std::string> argv{ContentTool().string(), "serve", "--root", root.string(), "--port", "0"};
          argv.insert(argv.end(), extra.begin(), extra.end());
          return argv;
      }(), true) {
    std::string line = child_.ReadLine();
    const std::string prefix = "listening 127.0.0.1:";
    if (line.rfind(prefix, 0) != 0) throw std::runtime_error("unexpected first line from serve: " + line);
    port_ = std::stoi(line.substr(prefix.size()));
}

fs::path SharedSmallTree() {
    // Named after the tool's size and time, so a rebuilt tool builds afresh.
    std::error_code ec;
    auto stamp = std::to_string(fs::file_size(ContentTool(), ec)) + "-" +
                 std::to_string(fs::last_write_time(ContentTool(), ec).time_since_epoch().count());
    fs::path shared = fs::path(QUIBBLY_BINARY_DIR) / "test-content" / ("small-" + stamp);
    // The marker is written last, before the rename, so a tree that has it was built to the end.
    if (fs::is_regular_file(shared / "complete")) return shared;
    // Build beside it and move it in place; a process that loses the race
    // keeps the winner's tree.
    fs::create_directories(shared.parent_path());
    fs::path mine = shared.parent_path() / ("building-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left behind.
    fs::remove_all(mine, ec);
    RunResult r = RunContentTool({"build", "--out", mine.string(), "--seed", "1", "--small"});
    if (r.exitCode != 0) throw std::runtime_error("content build failed: " + r.err);
    WriteAll(mine / "complete", "");
    // Renaming onto a folder that already has content fails, which is how the loser of a race
    // finds out; it then deletes its own build.
    fs::rename(mine, shared, ec);
    if (ec) fs::remove_all(mine, ec);
    if (!fs::is_regular_file(shared / "complete")) throw std::runtime_error("no shared content tree");
    return shared;
}

// Connection failures and replies that are not HTTP do not throw; they leave answered false.
HttpResponse RawHttp(int port, const std::string& request) {
    HttpResponse r;
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // After ten seconds of silence recv fails, the loop ends, and whatever has arrived is parsed.
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return r;
    }
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string data;
    char buf[8192];
    while (true) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == ECONNRESET) r.reset = true;
        if (n <= 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    auto end = data.find("\r\n\r\n");
    if (data.rfind("HTTP/1.", 0) != 0 || end == std::string::npos) return r;
    r.answered = true;
    // In "HTTP/1.1 404 Not Found" the first space is at index 8, so the number is read from index
    // 9.
    r.status = std::atoi(data.c_str() + data.find(' ') + 1);
    std::istringstream head(data.substr(0, end));
    std::string line;
    std::getline(head, line);
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        // A repeated header keeps only its last value.
        r.headers[name] = value;
    }
    // The body is left as it came over the wire; chunked encoding is not undone.
    r.body = data.substr(end + 4);
    return r;
}

HttpResponse HttpGet(int port, const std::string& path, const std::string& method) {
    // RawHttp reads until the peer closes, so without "Connection: close" a server that keeps
    // connections open would hold it until its receive time-out.
    return RawHttp(port, method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

bool WaitForPort(int port) {
    // 200 tries with 25 ms between them make about 5 s; each try uses a fresh socket.
    for (int i = 0; i < 200; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    return false;
}

int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    // Binding with port 0 made the system pick a port, and getsockname reads it back. The socket
    // is closed before returning, so nothing reserves the port for the caller.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace testkit
