/*
 * Fetches one plain http URL over a non-blocking socket, a step at a time, so a frame loop can
 * drive it. Advance works through name lookup, connect, send and receive, going on to the next
 * phase as soon as one ends, and feeds what arrives to ResponseParser, which takes the framing off
 * and appends the body. Between calls, Interest and MillisecondsToDeadline tell the caller what to
 * poll and for how long. A redirect starts the same object again, or ends in Step::ToCurl when the
 * new address is https, goes through a proxy or cannot be parsed here. Names are looked up on a
 * detached thread that shares just a Lookup with the transfer.
 */
#include "engine/desktop/PlainHttp.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace engine::desktop {
namespace {

// The result is a view into the caller's bytes, so it lives no longer than they do. A trailing
// '\r' goes too, but a leading one stays.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast matters: tolower is undefined for a negative char, which bytes above
               // 0x7f are where char is signed.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool StartsNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && SameNoCase(s.substr(0, prefix.size()), prefix);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A peer's bytes quoted in a message: printable, and not too many of them.
std::string Printable(std::string_view s) {
    std::string out;
    // Line ends and control bytes become '?', so a quoted peer cannot break a message into several
    // lines.
    for (char c : s.substr(0, 80)) out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    if (s.size() > 80) out += "...";
    return out;
}

// '@' and ':' are left out, which is what makes ParseHttpUrl refuse a host with a user name in
// front.
bool HostChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_'; }

// 300 and 304 are not followed; a 304 ends as an ordinary answer without a body.
bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

}  // namespace

// ---- URLs ----

std::optional<HttpUrl> ParseHttpUrl(std::string_view url) {
    HttpUrl u;
    if (StartsNoCase(url, "https://")) {
        u.https = true;
        u.port = 443;
        url.remove_prefix(8);
    } else if (StartsNoCase(url, "http://")) {
        url.remove_prefix(7);
    } else {
        return std::nullopt;
    }
    std::string_view authority = url.substr(0, url.find_first_of("/?#"));
    std::string_view rest = url.substr(authority.size());
    std::string_view port;
    if (authority.starts_with('[')) {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // The brackets come off here and Begin puts them back for the Host header. "[::1]:8080"
        // gives the host "::1" and the port "8080".
        u.host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty() && !after.starts_with(':')) return std::nullopt;
        if (!after.empty()) port = after.substr(1);
        in6_addr a6;
        // Checking the literal here also means that a host containing ':' is an IPv6 address,
        // which Begin relies on.
        if (inet_pton(AF_INET6, u.host.c_str(), &a6) != 1) return std::nullopt;
    } else {
        auto colon = authority.find(':');
        u.host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
        // "user:pw@h" splits into the host "user" and the port "pw@h", which passes this test but
        // is refused as a number below.
        if (u.host.empty() || !std::all_of(u.host.begin(), u.host.end(), HostChar)) return std::nullopt;
    }
    if (!port.empty()) {
        int p = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        // The end check refuses trailing characters, so "80x" fails instead of being read as 80.
        if (ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535) return std::nullopt;
        u.port = p;
    }
    // The fragment is cut off before the character check, as it is not sent to the server.
    rest = rest.substr(0, rest.find('#'));
    // What goes on the request line: no room for another line or header.
    if (std::any_of(rest.begin(), rest.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
        return std::nullopt;
    // A request target must start with '/': an empty rest becomes "/", and "?q=1" becomes "/?q=1".
    u.target = rest.starts_with('/') ? std::string(rest) : "/" + std::string(rest);
    return u;
}

std::string ResolveLocation(const std::string& base, std::string_view location) {
    location = Trim(location);
    auto colon = location.find(':');
    // A colon alone does not make a scheme: in "c?u=a:b" the '?' before it rules that out, so the
    // value is taken as relative.
    bool hasScheme = colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(location[0])) &&
                     std::all_of(location.begin(), location.begin() + colon, [](char c) {
                         return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                     });
    if (hasScheme) return std::string(location);
    auto schemeEnd = base.find("://");
    if (schemeEnd == std::string::npos) return std::string(location);
    // schemeEnd + 1 keeps the colon but not the slashes, which the location brings itself.
    if (location.starts_with("//")) return base.substr(0, schemeEnd + 1) + std::string(location);
    auto pathStart = base.find_first_of("/?#", schemeEnd + 3);
    std::string origin = base.substr(0, pathStart);
    std::string path = pathStart == std::string::npos ? "/" : base.substr(pathStart);
    // The base's query must go before the last '/' is looked for, since a query may contain
    // slashes too.
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path[0] != '/') path = "/" + path;
    if (location.starts_with('/')) return origin + std::string(location);
    if (location.starts_with('?')) return origin + path + std::string(location);
    return origin + path.substr(0, path.rfind('/') + 1) + std::string(location);
}

// True when the environment names a proxy for this host; Redirect then leaves the request to
// libcurl. The first non-empty variable wins, and an unlisted host counts as proxied.
bool ProxiedHttp(const std::string& host) {
    auto env = [](const char* name) -> std::string_view {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    std::string_view proxy = env("http_proxy");
    for (const char* name : {"HTTP_PROXY", "all_proxy", "ALL_PROXY"})
        if (proxy.empty()) proxy = env(name);
    if (proxy.empty()) return false;
    std::string_view skip = env("no_proxy");
    if (skip.empty()) skip = env("NO_PROXY");
    std::string name = Lower(host);
    // Only plain names and domains are matched here; any other form of entry
    // leaves the request to libcurl, which reads the list in full.
    while (!skip.empty()) {
        auto comma = skip.find(',');
        std::string entry = Lower(Trim(skip.substr(0, comma)));
        skip = comma == std::string_view::npos ? "" : skip.substr(comma + 1);
        if (entry == "*") return false;
        // ".example.com" and "example.com" are treated alike: both match the domain itself and the
        // names under it.
        if (entry.starts_with('.')) entry.erase(0, 1);
        if (entry.empty()) continue;
        if (name == entry || (name.size() > entry.size() && name.ends_with("." + entry))) return false;
    }
    return true;
}

// ---- ResponseParser ----

ResponseParser::State ResponseParser::Fail(CURLcode code, std::string message) {
    // Failed is final: Feed's loop no longer runs in this state, and End returns it unchanged.
    state_ = State::Failed;
    failure_ = code;
    error_ = std::move(message);
    return state_;
}

// Input may be cut anywhere. A line without its '\n' waits in line_ for the next call, while body
// bytes go straight to body. Once the answer is Done, further bytes are ignored.
ResponseParser::State ResponseParser::Feed(const char* data, std::size_t n, std::vector<std::uint8_t>& body) {
    while (n > 0 && (state_ == State::Head || state_ == State::Body)) {
        if (state_ == State::Body && (framing_ != Framing::Chunked || chunk_ == Chunk::Data)) {
            BodyBytes(data, n, body);
            continue;
        }
        // A line of the head or of the chunk framing.
        const void* nl = std::memchr(data, '\n', n);
        std::size_t take = nl ? std::size_t(static_cast<const char*>(nl) - data) + 1 : n;
        // Counted before the line is stored, so line_ cannot grow past kMaxHead however long the
        // peer goes without a line end.
        headBytes_ += take;
        if (headBytes_ > kMaxHead)
            return Fail(CURLE_WEIRD_SERVER_REPLY, state_ == State::Head ? "response head larger than 64 KB"
                                                                         : "chunk framing line larger than 64 KB");
        line_.append(data, take);
        data += take;
        n -= take;
        if (!nl) break;
        std::string_view line(line_);
        // The '\n' is in line_ at this point; a '\r' before it is optional, so bare '\n' line ends
        // work as well.
        line.remove_suffix(1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        bool ok = state_ == State::Head ? HeadLine(line) : ChunkLine(line);
        line_.clear();
        if (!ok) break;
    }
    return state_;
}

// Takes one line without its line end: first the status line, then headers, then the empty line
// that fixes the framing. Returns false only after Fail has set the error.
bool ResponseParser::HeadLine(std::string_view line) {
    if (!sawStatus_) {
        // "HTTP/1.1 200 OK"; the reason may be missing.
        auto digit = [](char c) { return c >= '0' && c <= '9'; };
        // The length test comes first because the digits are read at fixed places up to index 11;
        // index 12 is looked at only in a longer line.
        bool ok = line.size() >= 12 && line.starts_with("HTTP/1.") && digit(line[7]) && line[8] == ' ' &&
                  digit(line[9]) && digit(line[10]) && digit(line[11]) && (line.size() == 12 || line[12] == ' ');
        if (!ok) {
            Fail(CURLE_WEIRD_SERVER_REPLY, "malformed status line: \"" + Printable(line) + "\"");
            return false;
        }
        sawStatus_ = true;
        status_ = (line[9] - '0') * 100 + (line[10] - '0') * 10 + (line[11] - '0');
        statusLine_ = std::string(Trim(line));
        // Header values are cleared with each status line, so those of an interim answer such as
        // 100 do not leak into the real one.
        contentLength_.reset();
        location_.clear();
        chunked_ = encoded_ = false;
        return true;
    }
    if (line.empty()) {
        if (status_ < 200) {
            // An interim answer: the real one follows.
            sawStatus_ = false;
            // Each answer gets the full head allowance again.
            headBytes_ = 0;
            return true;
        }
        headBytes_ = 0;
        if (encoded_) contentLength_.reset();  // a transfer coding overrides any length
        // Without chunks or a length, the body runs until the peer closes the connection, and End
        // is what completes it.
        framing_ = encoded_ ? (chunked_ ? Framing::Chunked : Framing::Close)
                   : contentLength_ ? Framing::Length
                                    : Framing::Close;
        left_ = framing_ == Framing::Length ? (unsigned long long)*contentLength_ : 0;
        // These answers must finish here. With nothing left to come, BodyBytes might not run
        // again, and End would report a Length body as cut short.
        bool empty = status_ == 204 || status_ == 304 || (framing_ == Framing::Length && left_ == 0);
        state_ = empty ? State::Done : State::Body;
        chunk_ = Chunk::Size;
        return true;
    }
    if (line[0] == ' ' || line[0] == '\t') return true;  // an old folded continuation: nothing we read
    auto colon = line.find(':');
    std::string_view name = colon == std::string_view::npos ? "" : Trim(line.substr(0, colon));
    // The size comparison refuses blanks between the name and the colon: "Location : x" trims to 8
    // characters while the colon is at 9.
    if (name.empty() || name.size() != colon) {
        Fail(CURLE_WEIRD_SERVER_REPLY, "malformed header line: \"" + Printable(line) + "\"");
        return false;
    }
    std::string_view value = Trim(line.substr(colon + 1));
    if (SameNoCase(name, "content-length")) {
        long long length = -1;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        // A repeated header is accepted if it gives the same number; two different lengths would
        // leave the body's end in doubt. from_chars accepts a minus sign, hence the test for a
        // negative value.
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || length < 0 ||
            (contentLength_ && *contentLength_ != length)) {
            Fail(CURLE_WEIRD_SERVER_REPLY, "bad Content-Length: \"" + Printable(value) + "\"");
            return false;
        }
        contentLength_ = length;
    } else if (SameNoCase(name, "transfer-encoding")) {
        // Chunked only counts as the last coding applied.
        encoded_ = true;
        auto comma = value.rfind(',');
        // "gzip, chunked" is read as chunks; "chunked, gzip" is not, and is read until close.
        chunked_ = SameNoCase(Trim(comma == std::string_view::npos ? value : value.substr(comma + 1)), "chunked");
    } else if (SameNoCase(name, "location")) {
        location_ = std::string(value);
    }
    return true;
}

// The states go Size, Data, DataEnd and back to Size; a zero size leads to Trailer instead. In
// "5\r\nhello\r\n0\r\n\r\n", "hello" goes through BodyBytes and the lines around it come here.
bool ResponseParser::ChunkLine(std::string_view line) {
    switch (chunk_) {
        case Chunk::Size: {
            // Anything after ';' is a chunk extension and is dropped: "1a;x=y" means 26 bytes.
            std::string_view digits = Trim(line.substr(0, line.find(';')));
            unsigned long long size = 0;
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), size, 16);
            // Fifteen hex digits are at most 60 bits, so left_ cannot overflow. Leading zeros
            // count towards the fifteen.
            if (digits.empty() || digits.size() > 15 || ec != std::errc() || end != digits.data() + digits.size()) {
                Fail(CURLE_RECV_ERROR, "malformed chunk size: \"" + Printable(line) + "\"");
                return false;
            }
            left_ = size;
            chunk_ = size == 0 ? Chunk::Trailer : Chunk::Data;
            // The count starts again with each data chunk, so a long body does not run into the
            // head limit. After a zero size it goes on, which bounds all the trailer lines
            // together.
            if (size > 0) headBytes_ = 0;
            return true;
        }
        case Chunk::DataEnd:
            if (!line.empty()) {
                Fail(CURLE_RECV_ERROR, "chunk not followed by its line end");
                return false;
            }
            chunk_ = Chunk::Size;
            return true;
        case Chunk::Trailer:
            // Trailer headers are read past without being stored; the empty line ends the answer.
            if (line.empty()) state_ = State::Done;
            return true;
        case Chunk::Data:
            break;
    }
    return true;
}

// data and n are references: they are moved past the bytes taken, which is how Feed finds the
// start of the next framing line.
void ResponseParser::BodyBytes(const char*& data, std::size_t& n, std::vector<std::uint8_t>& body) {
    // The minimum is taken in unsigned long long, because left_ may be larger than size_t can
    // hold.
    std::size_t take = framing_ == Framing::Close ? n : std::size_t(std::min<unsigned long long>(n, left_));
    body.insert(body.end(), data, data + take);
    data += take;
    n -= take;
    if (framing_ == Framing::Close) return;
    left_ -= take;
    if (left_ > 0) return;
    if (framing_ == Framing::Length) {
        state_ = State::Done;
        n = 0;  // anything past the announced length is not ours
    } else {
        chunk_ = Chunk::DataEnd;
        headBytes_ = 0;
    }
}

// Called when the peer has closed. That is a proper end only for a body framed by the close;
// elsewhere it means the answer was cut short. A finished or failed parser keeps its state.
ResponseParser::State ResponseParser::End() {
    if (state_ == State::Head)
        return sawStatus_ || headBytes_ > 0 ? Fail(CURLE_RECV_ERROR, "connection closed inside the response head")
                                            : Fail(CURLE_GOT_NOTHING, "Empty reply from server");
    if (state_ != State::Body) return state_;
    if (framing_ == Framing::Close) return state_ = State::Done;
    if (framing_ == Framing::Length)
        return Fail(CURLE_PARTIAL_FILE, "transfer closed with " + std::to_string(left_) + " bytes remaining to read");
    return Fail(CURLE_PARTIAL_FILE, "transfer closed with outstanding read data remaining");
}

// ---- PlainTransfer ----

// A name looked up on a thread of its own; the transfer may be gone when it ends.
struct PlainTransfer::Lookup {
    std::mutex mutex;
    // done and addresses are written by the lookup thread and read by Advance, both under mutex.
    bool done = false;
    std::vector<std::vector<std::uint8_t>> addresses;
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);  // readable once done
    ~Lookup() {
        // Runs when the last holder lets go, so the thread cannot write to a descriptor that the
        // transfer has already closed.
        if (wake >= 0) ::close(wake);
    }
};

namespace {

// Keeps a socket address as raw bytes with its exact size, so IPv4 and IPv6 fit one list; Connect
// casts them back to sockaddr.
std::vector<std::uint8_t> AddressBytes(const void* addr, std::size_t size) {
    auto* p = static_cast<const std::uint8_t*>(addr);
    return {p, p + size};
}

// An IP literal or "localhost": no lookup needed.
bool LiteralAddresses(const std::string& host, int port, std::vector<std::vector<std::uint8_t>>& out) {
    sockaddr_in v4{};
    v4.sin_family = AF_INET;
    v4.sin_port = htons(std::uint16_t(port));
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    v6.sin6_port = htons(std::uint16_t(port));
    if (inet_pton(AF_INET, host.c_str(), &v4.sin_addr) == 1) {
        out.push_back(AddressBytes(&v4, sizeof v4));
    } else if (inet_pton(AF_INET6, host.c_str(), &v6.sin6_addr) == 1) {
        out.push_back(AddressBytes(&v6, sizeof v6));
    } else if (SameNoCase(host, "localhost")) {
        // Both loopback addresses are listed, IPv4 first. Connect tries them in order, so a server
        // listening only on ::1 is still reached.
        v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v6.sin6_addr = in6addr_loopback;
        out.push_back(AddressBytes(&v4, sizeof v4));
        out.push_back(AddressBytes(&v6, sizeof v6));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The clock for the total timeout starts here, not at the first Advance, and redirects do not set
// it back.
PlainTransfer::PlainTransfer(std::string url, const HttpLimits& limits, std::vector<std::uint8_t>& body)
    : url_(std::move(url)), limits_(limits), body_(body), started_(Clock::now()) {}

PlainTransfer::~PlainTransfer() { Close(); }

void PlainTransfer::Close() {
    if (fd_ >= 0) ::close(fd_);
    // -1 stands for "no socket": it makes a second Close harmless and tells Connect to open a new
    // one.
    fd_ = -1;
}

PlainTransfer::Step PlainTransfer::Fail(CURLcode code, std::string message) {
    Close();
    // Only the transfer's share is dropped. A lookup still running keeps its own and finishes
    // unnoticed.
    lookup_.reset();
    failure_ = code;
    error_ = std::move(message);
    return Step::Failed;
}

// Sets up a fresh request for url_, for the first address and again for each redirect followed
// here. started_ and redirectsLeft_ are left alone, so the limits cover the whole chain.
PlainTransfer::Step PlainTransfer::Begin() {
    Close();
    auto parts = ParseHttpUrl(url_);
    if (!parts || parts->https) return Fail(CURLE_URL_MALFORMAT, "not a plain http URL: " + Printable(url_));
    parts_ = *parts;
    bool v6 = parts_.host.find(':') != std::string::npos;
    std::string host = v6 ? "[" + parts_.host + "]" : parts_.host;
    // The port is named only when it is not 80: "::1" with port 8080 gives "[::1]:8080".
    if (parts_.port != 80) host += ":" + std::to_string(parts_.port);
    // "identity" asks for an uncompressed body, as nothing here decodes one. "Connection: close"
    // fits the one request per socket and lets a body without a length end.
    request_ = "GET " + parts_.target + " HTTP/1.1\r\nHost: " + host +
               "\r\nUser-Agent: Quibbly/1.0\r\nAccept: */*\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
    sent_ = 0;
    parser_ = ResponseParser();
    checkedHead_ = false;
    // Feed may already have appended the redirect page's own body; it must not end up in front of
    // the real one.
    body_.clear();
    addresses_.clear();
    next_ = 0;
    connectError_.clear();
    lastMoved_ = Clock::now();
    if (LiteralAddresses(parts_.host, parts_.port, addresses_)) {
        phase_ = Phase::Connecting;
        return Step::Running;
    }
    phase_ = Phase::Resolving;
    auto lookup = std::make_shared<Lookup>();
    try {
        // The thread holds copies of the host and port and a share of lookup, and nothing of the
        // transfer itself, which may be destroyed while getaddrinfo still blocks.
        std::thread([lookup, host = parts_.host, port = std::to_string(parts_.port)] {
            addrinfo hints{};
            hints.ai_family = AF_UNSPEC;
            hints.ai_socktype = SOCK_STREAM;
            addrinfo* found = nullptr;
            std::vector<std::vector<std::uint8_t>> addresses;
            if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) == 0) {
                for (addrinfo* a = found; a; a = a->ai_next) addresses.push_back(AddressBytes(a->ai_addr, a->ai_addrlen));
                freeaddrinfo(found);
            }
            // The lock is taken only after the slow lookup, so Advance does not wait for the
            // resolver when it checks done.
            std::lock_guard lock(lookup->mutex);
            lookup->addresses = std::move(addresses);
            lookup->done = true;
            std::uint64_t one = 1;
            if (lookup->wake >= 0 && ::write(lookup->wake, &one, sizeof one) < 0) {
                // Poll looks again on its next frame all the same.
            }
        }).detach();
    } catch (const std::system_error&) {
        return Fail(CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: " + parts_.host + " (no thread to look it up)");
    }
    lookup_ = std::move(lookup);
    return Step::Running;
}

PlainTransfer::Step PlainTransfer::Connect() {
    // The next address, or the answer of the socket being connected.
    if (fd_ >= 0) {
        pollfd p{fd_, POLLOUT, 0};
        // A zero timeout makes this a mere look: the connect has not settled yet, so try again on
        // the next call.
        if (::poll(&p, 1, 0) <= 0) return Step::Running;
        int err = 0;
        socklen_t len = sizeof err;
        // Writable only means that the attempt is over; SO_ERROR tells whether it succeeded.
        if (::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
        if (err == 0) {
            phase_ = Phase::Sending;
            lastMoved_ = Clock::now();
            return Step::Running;
        }
        connectError_ = std::strerror(err);
        Close();
        // Moves past the address that failed, so the loop below starts with the one after it.
        ++next_;
    }
    for (; next_ < addresses_.size(); ++next_) {
        auto* addr = reinterpret_cast<const sockaddr*>(addresses_[next_].data());
        fd_ = ::socket(addr->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd_ < 0) {
            connectError_ = std::strerror(errno);
            continue;
        }
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(fd_, addr, socklen_t(addresses_[next_].size())) == 0) {
            phase_ = Phase::Sending;
            return Step::Running;
        }
        // The attempt goes on in the background. fd_ and next_ stay as they are, and the next call
        // asks this socket for its result.
        if (errno == EINPROGRESS) return Step::Running;
        connectError_ = std::strerror(errno);
        Close();
    }
    // Only the last address's error is reported.
    return Fail(CURLE_COULDNT_CONNECT, "Failed to connect to " + parts_.host + " port " + std::to_string(parts_.port) +
                                           ": " + (connectError_.empty() ? "no address" : connectError_));
}

PlainTransfer::Step PlainTransfer::Receive() {
    char buf[64 * 1024];
    // A megabyte a frame at most: a fast peer must not hold the frame up.
    for (int reads = 0; reads < 16; ++reads) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n < 0) {
            // An interrupted call uses up one of the sixteen turns but is otherwise just repeated.
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) return Step::Running;
            return Fail(CURLE_RECV_ERROR, std::string("Recv failure: ") + std::strerror(errno));
        }
        if (n > 0) lastMoved_ = Clock::now();
        // Zero bytes mean that the peer has closed, and the parser decides whether the answer was
        // complete.
        ResponseParser::State state = n > 0 ? parser_.Feed(buf, std::size_t(n), body_) : parser_.End();
        if (state == ResponseParser::State::Failed) return Fail(parser_.failure(), parser_.error());
        // Runs once per answer, as soon as the head is over. The state may already be Done here,
        // for instance for a redirect with an empty body.
        if (state != ResponseParser::State::Head && !checkedHead_) {
            checkedHead_ = true;
            // A redirect status without a Location falls through and is delivered like any other
            // answer.
            if (IsRedirect(parser_.status()) && !parser_.location().empty()) return Redirect();
            // An announced length over the limit ends the transfer before the rest is downloaded.
            // A limit of 0 means none.
            if (limits_.maxBodyBytes > 0 && parser_.contentLength() &&
                *parser_.contentLength() > (long long)limits_.maxBodyBytes)
                return TooLarge();
        }
        // Catches bodies that announce no length. The excess held is at most one buffer, as this
        // is checked after each read; a body of exactly the limit passes.
        if (limits_.maxBodyBytes > 0 && body_.size() > limits_.maxBodyBytes) return TooLarge();
        if (state == ResponseParser::State::Done) {
            Close();
            return Step::Done;
        }
        if (n == 0) return Fail(CURLE_RECV_ERROR, "connection closed");  // End settles it first
    }
    return Step::Running;
}

PlainTransfer::Step PlainTransfer::TooLarge() {
    // Set apart from the error code so that this case can be told from other failures. The bytes
    // read so far stay in body_.
    tooLarge_ = true;
    return Fail(CURLE_WRITE_ERROR, "body larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
}

PlainTransfer::Step PlainTransfer::Redirect() {
    if (redirectsLeft_ == 0) return Fail(CURLE_TOO_MANY_REDIRECTS, "Maximum (10) redirects followed");
    --redirectsLeft_;
    // The location is relative to the address just fetched, not the first one, so url_ must still
    // be the old one here.
    std::string next = ResolveLocation(url_, parser_.location());
    auto parts = ParseHttpUrl(next);
    bool web = StartsNoCase(next, "http://") || StartsNoCase(next, "https://");
    if (!web) return Fail(CURLE_UNSUPPORTED_PROTOCOL, "redirect to an address that is not http: " + Printable(next));
    // Replaced before the hand-over too, so that after ToCurl url_ names the address still to be
    // fetched.
    url_ = std::move(next);
    // A web address that ParseHttpUrl refuses, such as one with a user name, is not an error here
    // but is left to libcurl.
    if (!parts || parts->https || ProxiedHttp(parts->host)) {
        Close();
        body_.clear();
        return Step::ToCurl;
    }
    return Begin();
}

PlainTransfer::Step PlainTransfer::Advance() {
    if (!begun_) {
        begun_ = true;
        if (Step s = Begin(); s != Step::Running) return s;
    }
    // Each phase goes as far as it can; the next one starts at once.
    Step step = Step::Running;
    // Goes round again only if the phase changed. An unchanged phase means waiting for the network
    // or the lookup, or that Receive has used up its turns.
    for (Phase before = phase_;; before = phase_) {
        switch (phase_) {
            case Phase::Resolving: {
                // This extra share keeps the mutex alive: lookup_ is reset below, in Fail as well,
                // while the lock is still held.
                std::shared_ptr<Lookup> lookup = lookup_;
                std::lock_guard lock(lookup->mutex);
                if (!lookup->done) break;
                addresses_ = std::move(lookup->addresses);
                lookup_.reset();
                if (addresses_.empty()) {
                    step = Fail(CURLE_COULDNT_RESOLVE_HOST, "Could not resolve host: " + parts_.host);
                    break;
                }
                phase_ = Phase::Connecting;
                break;
            }
            case Phase::Connecting:
                step = Connect();
                break;
            case Phase::Sending: {
                while (sent_ < request_.size()) {
                    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error;
                    // without it SIGPIPE could end the process.
                    ssize_t n = ::send(fd_, request_.data() + sent_, request_.size() - sent_, MSG_NOSIGNAL);
                    if (n < 0 && errno == EINTR) continue;
                    // Leaves only the inner loop. sent_ remembers how far the request got, and the
                    // phase stays at Sending until the socket takes more.
                    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
                    if (n < 0) {
                        step = Fail(CURLE_SEND_ERROR, std::string("Send failure: ") + std::strerror(errno));
                        break;
                    }
                    sent_ += std::size_t(n);
                }
                if (step == Step::Running && sent_ == request_.size()) phase_ = Phase::Receiving;
                break;
            }
            case Phase::Receiving:
                step = Receive();  // a redirect starts over in another phase
                break;
        }
        if (step != Step::Running || phase_ == before) break;
    }
    if (step != Step::Running) return step;
    // The deadlines are checked after the work, so an answer completed in this call counts even if
    // its time has just run out.
    auto now = Clock::now();
    auto ms = [](Clock::duration d) { return (long long)std::chrono::duration_cast<std::chrono::milliseconds>(d).count(); };
    if (limits_.timeoutSeconds > 0 && now - started_ >= std::chrono::duration<double>(limits_.timeoutSeconds))
        return Fail(CURLE_OPERATION_TIMEDOUT, "Operation timed out after " + std::to_string(ms(now - started_)) +
                                                  " milliseconds with " + std::to_string(body_.size()) +
                                                  " bytes received");
    // lastMoved_ is set by Begin, by a pending connect that succeeds and by received bytes, so a
    // slow lookup or connect can stall out too.
    if (limits_.stallSeconds > 0 && now - lastMoved_ >= std::chrono::seconds(limits_.stallSeconds))
        return Fail(CURLE_OPERATION_TIMEDOUT, "Operation too slow. Less than 1 bytes/sec transferred the last " +
                                                  std::to_string(limits_.stallSeconds) + " seconds");
    return Step::Running;
}

// Gives the caller one descriptor to poll until Advance is worth calling. An fd of -1 is ignored
// by poll, leaving just the timeout to wake it.
pollfd PlainTransfer::Interest() const {
    switch (phase_) {
        case Phase::Resolving: return {lookup_ ? lookup_->wake : -1, POLLIN, 0};
        case Phase::Connecting:
        // A pending connect shows its result as writability, so it waits for the same event as
        // sending.
        case Phase::Sending: return {fd_, POLLOUT, 0};
        case Phase::Receiving: return {fd_, POLLIN, 0};
    }
    return {-1, 0, 0};
}

// How long a poll may sleep before Advance has a timeout to report: the nearer of the two
// deadlines, INT_MAX if neither limit is set, and 0 if one has passed.
int PlainTransfer::MillisecondsToDeadline() const {
    using namespace std::chrono;
    auto now = Clock::now();
    // The cast cuts off fractions, so 1 is added: 2.4 ms left gives 3. Waking at 2 would find the
    // deadline not yet reached.
    auto left = [&](Clock::time_point end) -> long long { return duration_cast<milliseconds>(end - now).count() + 1; };
    long long best = INT_MAX;
    if (limits_.timeoutSeconds > 0)
        best = std::min(best, left(started_ + duration_cast<Clock::duration>(duration<double>(limits_.timeoutSeconds))));
    if (limits_.stallSeconds > 0) best = std::min(best, left(lastMoved_ + seconds(limits_.stallSeconds)));
    return int(std::max(0LL, best));
}

}  // namespace engine::desktop
