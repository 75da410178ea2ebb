/*
 * Answers one request per connection, each on its own detached thread. Start has to come before
 * Run, because it sets the canonical root and the listening socket that the rest relies on. Run
 * accepts connections and hands each to Handle, which reads the request head, lets Resolve turn
 * the target into a file and sends the answer. The atomic counters are shared by the threads:
 * active_ lets Run and the destructor wait for handlers that still use the object, and requests_
 * numbers the connections for the test faults.
 */
#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tools {
namespace fs = std::filesystem;

namespace {

// Checked before each read, so the head can pass this limit by just under one 4096-byte buffer.
constexpr std::size_t kMaxHead = 16 * 1024;

// One send may take only part of the data, hence the loop. MSG_NOSIGNAL turns writing to a closed
// connection into an error return; otherwise SIGPIPE could end the whole process.
bool SendAll(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::send(fd, data, n, MSG_NOSIGNAL);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string Reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    default: return "Error";
    }
}

// The comparison is case-sensitive: ".PNG" falls through to the generic type.
std::string ContentType(const fs::path& p) {
    std::string ext = p.extension().string();
    if (ext == ".webp") return "image/webp";
    if (ext == ".json") return "application/json";
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".png") return "image/png";
    return "application/octet-stream";
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decoding; false for a malformed escape or a NUL.
bool Decode(const std::string& in, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%') {
            // Both digits must exist: in "a%2" i is 1 and 1 + 2 reaches the size 3, so it is
            // refused. "%41" gives 4 * 16 + 1 = 65, the letter A.
            if (i + 2 >= in.size()) return false;
            int h = Hex(in[i + 1]), l = Hex(in[i + 2]);
            if (h < 0 || l < 0) return false;
            char c = static_cast<char>(h * 16 + l);
            if (c == '\0') return false;
            out += c;
            i += 2;
        } else {
            out += in[i];
        }
    }
    return true;
}

}  // namespace

HttpServer::HttpServer(ServerOptions opt) : opt_(std::move(opt)) {}

// Handler threads hold a pointer to this object, so they must finish first. Run is not counted in
// active_ and has to have returned already.
HttpServer::~HttpServer() {
    stop_ = true;
    while (active_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (listenFd_ >= 0) ::close(listenFd_);
}

// The root must be canonical, since the resolved path is compared with it by text. Decoding comes
// before splitting so that an escaped slash or dot pair is judged like a plain one.
// "/a//./b.txt?x=1" becomes a/b.txt.
fs::path HttpServer::Resolve(const fs::path& root, const std::string& target) {
    std::string path = target.substr(0, target.find_first_of("?#"));
    std::string decoded;
    if (path.empty() || path[0] != '/' || !Decode(path, decoded)) return {};
    if (decoded.find('\\') != std::string::npos) return {};
    // Walk the segments; ".." never climbs (it is refused outright).
    fs::path rel;
    std::size_t start = 1;
    // For "/a/" the second round starts at 3, the size, and yields an empty segment, which is
    // skipped; a trailing slash therefore changes nothing.
    while (start <= decoded.size()) {
        std::size_t end = decoded.find('/', start);
        if (end == std::string::npos) end = decoded.size();
        std::string seg = decoded.substr(start, end - start);
        if (seg == "..") return {};
        if (!seg.empty() && seg != ".") rel /= seg;
        start = end + 1;
    }
    if (rel.empty()) return {};
    std::error_code ec;
    // Resolves links in the part that exists and accepts a missing tail; a missing file is refused
    // by the regular-file test below.
    fs::path full = fs::weakly_canonical(root / rel, ec);
    if (ec) return {};
    // Symbolic links may not lead out of the root either.
    auto r = full.lexically_relative(root);
    if (r.empty() || *r.begin() == "..") return {};
    if (!fs::is_regular_file(full, ec)) return {};
    return full;
}

int HttpServer::Start() {
    std::error_code ec;
    canonicalRoot_ = fs::canonical(opt_.root, ec);
    if (ec || !fs::is_directory(canonicalRoot_)) throw std::runtime_error("root is not a folder: " + opt_.root.string());
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(opt_.port));
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) < 0)
        throw std::runtime_error("cannot bind 127.0.0.1:" + std::to_string(opt_.port) + ": " + std::strerror(errno));
    if (::listen(listenFd_, 64) < 0) throw std::runtime_error("listen failed");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    // With port 0 the system picks the port at bind, so the real number is read back from the
    // socket.
    port_ = ntohs(addr.sin_port);
    return port_;
}

void HttpServer::Run() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 100 ms limit bounds how long a set stop flag goes unnoticed while no client
        // connects.
        int r = ::poll(&p, 1, 100);
        if (r <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Counted before the thread starts; counting inside it would let the wait below see zero
        // too early.
        ++active_;
        std::thread([this, fd] {
            Handle(fd);
            --active_;
        }).detach();
    }
    while (active_.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void HttpServer::Handle(int fd) {
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHead) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        head.append(buf, static_cast<std::size_t>(n));
    }
    // Each accepted connection takes a number, even one with a malformed request. With k = 3 the
    // faults hit numbers 3, 6, 9; k = 0 switches them off.
    std::uint64_t number = ++requests_;
    auto every = [number](int k) { return k > 0 && number % static_cast<std::uint64_t>(k) == 0; };

    auto respond = [&](int status, const std::string& method, const fs::path& file) {
        if (opt_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(opt_.delayMs));
        if (status == 200 && every(opt_.failEvery)) status = 500;
        std::string body;
        if (status == 200) {
            std::ifstream in(file, std::ios::binary);
            body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // The iterators bypass the stream's state flags, so this catches a file that could not
            // be opened.
            if (!in && !in.eof()) status = 500, body.clear();
        }
        if (status != 200) body = std::to_string(status) + " " + Reason(status) + "\n";
        std::string h = "HTTP/1.1 " + std::to_string(status) + " " + Reason(status) + "\r\n";
        h += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        h += "Content-Type: " + (status == 200 ? ContentType(file) : std::string("text/plain; charset=utf-8")) + "\r\n";
        if (status == 405) h += "Allow: GET, HEAD\r\n";
        h += "Connection: close\r\n\r\n";
        if (!SendAll(fd, h.data(), h.size())) return;
        if (method == "HEAD") return;
        std::size_t n = body.size();
        // A 10-byte body stops after 5 while the header already sent still says 10.
        if (status == 200 && every(opt_.cutEvery)) n /= 2;
        SendAll(fd, body.data(), n);
    };

    std::string method, target, version;
    int status = 400;
    fs::path file;
    std::size_t eol = head.find("\r\n");
    if (eol != std::string::npos) {
        std::string line = head.substr(0, eol);
        // First and last space delimit the target, so it may itself contain spaces. With a single
        // space both positions coincide, version stays empty and the answer is 400.
        std::size_t a = line.find(' '), b = line.rfind(' ');
        if (a != std::string::npos && b != a) {
            method = line.substr(0, a);
            target = line.substr(a + 1, b - a - 1);
            version = line.substr(b + 1);
        }
        if (version.rfind("HTTP/1.", 0) != 0) status = 400;
        else if (method != "GET" && method != "HEAD") status = 405;
        else {
            file = Resolve(canonicalRoot_, target);
            status = file.empty() ? 404 : 200;
        }
    }
    // This is the status before failEvery is applied, so an injected 500 is logged as 200.
    if (opt_.verbose) {
        std::lock_guard<std::mutex> lock(logLock_);
        std::fprintf(stderr, "serve: %s %s -> %d\n", method.c_str(), target.c_str(), status);
    }
    if (every(opt_.resetEvery)) {
        if (opt_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(opt_.delayMs));
        linger l{1, 0};  // close with a reset, not an orderly end
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        ::close(fd);
        return;
    }
    respond(status, method, file);
    ::shutdown(fd, SHUT_WR);
    // Drain what the client still sends so the close does not turn into a reset.
    timeval shortWait{0, 200000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &shortWait, sizeof shortWait);
    // Ends when the client closes, on an error, or after 200 ms of silence.
    while (::recv(fd, buf, sizeof buf, 0) > 0) {
    }
    ::close(fd);
}

}  // namespace tools
