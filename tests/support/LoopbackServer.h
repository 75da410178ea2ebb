#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread accepts, each
// connection is answered on its own thread from a table of routes, then closed.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct Route {
    int status = 200;
    std::string body;
    // Wait this long before answering (cut short when the server stops).
    double delaySeconds = 0;
    bool sendContentLength = true;
    std::string contentType = "application/octet-stream";
    // Hold each answer until this many requests for the path are waiting at
    // once (answers 503 if they never gather within 10 s): proves concurrency.
    int gather = 0;
    // Announce this Content-Length instead of the body's (when >= 0).
    long long announcedLength = -1;
    // After the body, keep sending this byte pattern until the client hangs up
    // or the server stops: a body without end.
    bool endless = false;
    // Send the body a byte at a time with this pause in between.
    double trickleSeconds = 0;
};

class LoopbackServer {
public:
    LoopbackServer();  // listens at once on an ephemeral port
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void SetRoute(const std::string& path, Route route);
    // The answer to every path without a route of its own (404 unless set).
    void SetFallback(Route route);
    int port() const { return port_; }
    std::string Url(const std::string& path) const;
    // Requests seen for a path so far.
    int Hits(const std::string& path) const;
    void Stop();

    // A port on 127.0.0.1 with nothing listening.
    static int UnusedPort();

private:
    void AcceptLoop();
    void Serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Route> routes_;
    Route fallback_{404, "not found"};
    std::map<std::string, int> hits_;
    std::map<std::string, int> waiting_;
    std::vector<std::thread> workers_;
};

}  // namespace testsupport
