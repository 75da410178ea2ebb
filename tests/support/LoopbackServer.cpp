/*
 * Answers HTTP requests from a route table, with optional delays, gathering, wrong lengths and
 * slow or endless bodies, to exercise clients. The accept thread starts one Serve thread per
 * connection; Serve reads the request head, copies the matching route under mutex_ and sends
 * without the lock. mutex_ guards the routes, counters and worker list, and changed_ wakes
 * handlers that are gathering or delaying. Stop sets stopping_, which the loops check, and then
 * joins the threads.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        // Clients act on the number, so other codes need only some text here.
        default: return "Status";
    }
}

int BoundSocket(sockaddr_in& addr) {
    // CLOEXEC keeps programs started by a test from inheriting the socket and holding the port
    // open.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free one; getsockname then writes the chosen port back into
    // addr for the caller.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return fd;
}

bool SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, so the loop goes on from what was sent.
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test program.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;  // the client went away
        sent += size_t(n);
    }
    return true;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    sockaddr_in addr;
    listenFd_ = BoundSocket(addr);
    port_ = ntohs(addr.sin_port);
    // Listening begins before the thread exists, so a client may connect as soon as the
    // constructor returns; it queues until accepted.
    if (::listen(listenFd_, 64) != 0) throw std::runtime_error("listen failed");
    acceptThread_ = std::thread([this] { AcceptLoop(); });
}

LoopbackServer::~LoopbackServer() { Stop(); }

int LoopbackServer::UnusedPort() {
    // Bound but never listening: connections to it are refused.
    sockaddr_in addr;
    int fd = BoundSocket(addr);
    int port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

void LoopbackServer::SetRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier route. Requests that have already copied the old one finish with it, and
    // the hit count carries on.
    routes_[path] = std::move(route);
}

void LoopbackServer::SetFallback(Route route) {
    std::lock_guard lock(mutex_);
    fallback_ = std::move(route);
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::Hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // The key is the whole request target, so a query string makes a separate entry.
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
}

void LoopbackServer::Stop() {
    // Only the first call does the work, so the destructor may follow an explicit Stop.
    if (stopping_.exchange(true)) return;
    changed_.notify_all();
    // The accept thread uses listenFd_ and adds to workers_, so it must end before the socket is
    // closed and the list is taken.
    if (acceptThread_.joinable()) acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(mutex_);
        // The threads are moved out under the lock but joined without it: Serve locks mutex_ too,
        // and joining while holding it would deadlock.
        workers.swap(workers_);
    }
    for (auto& t : workers) t.join();
}

void LoopbackServer::AcceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 50 ms limit lets the loop notice stopping_ without a new connection.
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        workers_.emplace_back([this, fd] { Serve(fd); });
    }
}

void LoopbackServer::Serve(int fd) {
    using Clock = std::chrono::steady_clock;
    std::string request;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    // The head may arrive in pieces, so reading goes on to the blank line, or until the client
    // closes, the server stops or 5 s pass.
    while (request.find("\r\n\r\n") == std::string::npos && !stopping_ && Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char buf[2048];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
    }
    // "GET /path HTTP/1.1"
    std::string path;
    auto sp1 = request.find(' ');
    // In "GET /a.txt HTTP/1.1" the spaces are at 3 and 10, giving the 6 characters "/a.txt".
    // Without two spaces path stays empty and the connection closes unanswered.
    auto sp2 = sp1 == std::string::npos ? sp1 : request.find(' ', sp1 + 1);
    if (sp2 != std::string::npos) path = request.substr(sp1 + 1, sp2 - sp1 - 1);

    Route route;
    bool stopped = false;
    {
        std::unique_lock lock(mutex_);
        ++hits_[path];
        route = fallback_;
        if (auto it = routes_.find(path); it != routes_.end()) route = it->second;
        if (route.gather > 0) {
            // The count is not lowered again: with gather 3, two requests wait, the third releases
            // them, and a fourth passes at once.
            ++waiting_[path];
            changed_.notify_all();
            // wait_for gives up mutex_ while waiting, which lets the other requests in to be
            // counted.
            bool gathered = changed_.wait_for(lock, std::chrono::seconds(10), [&] {
                return stopping_ || waiting_[path] >= route.gather;
            });
            if (!gathered || stopping_) route = Route{503, "did not gather"};
        }
        // Waits on changed_ rather than sleeping, so Stop can cut the delay short and other
        // requests can take the lock.
        if (route.delaySeconds > 0)
            changed_.wait_for(lock, std::chrono::duration<double>(route.delaySeconds), [&] { return bool(stopping_); });
        stopped = stopping_;
    }
    if (!stopped && !path.empty()) {
        std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + Reason(route.status) + "\r\n";
        head += "Content-Type: " + route.contentType + "\r\n";
        // Announcing 200 for a body of 100 bytes looks to the client like a broken transfer. 0 is
        // a valid announcement; only negative values mean unset.
        long long length = route.announcedLength >= 0 ? route.announcedLength : (long long)route.body.size();
        if (route.sendContentLength) head += "Content-Length: " + std::to_string(length) + "\r\n";
        head += "Connection: close\r\n\r\n";
        if (route.trickleSeconds > 0) {
            bool sent = SendAll(fd, head);
            // A 10-byte body with a 0.1 s pause takes about a second; stopping_ is checked before
            // each byte.
            for (size_t i = 0; sent && i < route.body.size() && !stopping_; ++i) {
                sent = SendAll(fd, route.body.substr(i, 1));
                std::this_thread::sleep_for(std::chrono::duration<double>(route.trickleSeconds));
            }
        } else {
            SendAll(fd, head + route.body);
        }
        if (route.endless) {
            // A client that stops reading ends the stream instead of blocking Stop.
            timeval limit{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
            const std::string chunk(64 * 1024, 'x');
            while (!stopping_ && SendAll(fd, chunk)) {
            }
        }
        ::shutdown(fd, SHUT_WR);
    }
    ::close(fd);
}

}  // namespace testsupport
