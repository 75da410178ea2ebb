#pragma once
// A small static-file HTTP/1.1 server for the content tree, on 127.0.0.1 only.
// GET and HEAD of regular files under the root; 404 for anything else that is
// asked for (missing files, folders, paths that leave the root), never a
// listing. Test faults can be switched on: a delay, a 500 every k-th request,
// a body cut short, a connection reset.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>

namespace tools {

struct ServerOptions {
    std::filesystem::path root;
    int port = 0;             // 0: a free port
    int delayMs = 0;          // before every response
    int failEvery = 0;        // k: every k-th request answers 500
    int cutEvery = 0;         // k: every k-th body stops halfway (full Content-Length)
    int resetEvery = 0;       // k: every k-th connection is reset without an answer
    bool verbose = false;     // one line per request on stderr
};

class HttpServer {
public:
    explicit HttpServer(ServerOptions opt);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; returns the port (throws on failure).
    int Start();
    // Serves until Stop() (from another thread or a signal handler's flag).
    void Run();
    void Stop() { stop_ = true; }
    std::atomic<bool>& StopFlag() { return stop_; }

    // The file a request target names, or empty when it must be a 404.
    static std::filesystem::path Resolve(const std::filesystem::path& root, const std::string& target);

private:
    void Handle(int fd);

    ServerOptions opt_;
    std::filesystem::path canonicalRoot_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<std::uint64_t> requests_{0};
    std::atomic<int> active_{0};
    std::mutex logLock_;
};

}  // namespace tools
