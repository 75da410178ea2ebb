#pragma once
// Plain http:// GETs over our own non-blocking sockets, instead of libcurl's
// multi interface: the content server speaks plain HTTP, and libcurl with the
// TLS, Kerberos and LDAP stack it pulls in costs about 9 MB of resident
// memory once loaded; so it is loaded only for what this does not do (https,
// a proxy). One connection per request ("Connection: close"); advanced by
// the frame loop's Poll, never blocking.
#include <curl/curl.h>
#include <poll.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Http.h"

namespace engine::desktop {

// The parts of an http:// or https:// URL a request needs.
struct HttpUrl {
    bool https = false;
    std::string host;  // without the brackets of an IPv6 literal
    int port = 80;
    std::string target;  // path and query, "/" at least; no fragment
};
// Nothing when it is not an http(s) URL of a form we can send.
std::optional<HttpUrl> ParseHttpUrl(std::string_view url);
// Where a Location header points, seen from `base`.
std::string ResolveLocation(const std::string& base, std::string_view location);
// Whether the environment sends http:// requests to `host` through a proxy
// (http_proxy, all_proxy, less the hosts of no_proxy): libcurl then does them.
bool ProxiedHttp(const std::string& host);

// Reads one response from the bytes of a connection, as they come: the head
// (1xx answers skipped), then the body by length, by chunks or until close.
class ResponseParser {
public:
    enum class State { Head, Body, Done, Failed };
    // Heads larger than this are refused.
    static constexpr std::size_t kMaxHead = 64 * 1024;

    // Takes the next bytes; the body's bytes are appended to `body`.
    State Feed(const char* data, std::size_t n, std::vector<std::uint8_t>& body);
    // The peer closed the connection.
    State End();

    State state() const { return state_; }
    CURLcode failure() const { return failure_; }
    const std::string& error() const { return error_; }
    int status() const { return status_; }
    const std::string& statusLine() const { return statusLine_; }
    std::optional<long long> contentLength() const { return contentLength_; }
    const std::string& location() const { return location_; }

private:
    State Fail(CURLcode code, std::string message);
    bool HeadLine(std::string_view line);
    void BodyBytes(const char*& data, std::size_t& n, std::vector<std::uint8_t>& body);
    bool ChunkLine(std::string_view line);

    enum class Framing { Length, Chunked, Close };
    enum class Chunk { Size, Data, DataEnd, Trailer };
    State state_ = State::Head;
    CURLcode failure_ = CURLE_OK;
    std::string error_;
    std::string line_;  // an unfinished line of the head or of the chunk framing
    std::size_t headBytes_ = 0;
    bool sawStatus_ = false;
    int status_ = 0;
    std::string statusLine_;
    std::optional<long long> contentLength_;
    std::string location_;
    bool encoded_ = false;  // a Transfer-Encoding came
    bool chunked_ = false;
    Framing framing_ = Framing::Close;
    Chunk chunk_ = Chunk::Size;
    unsigned long long left_ = 0;  // of the length or of the chunk
};

// One GET and the redirects it follows, over http://.
class PlainTransfer {
public:
    enum class Step { Running, Done, Failed, ToCurl };
    // `url` must be what ParseHttpUrl accepts; the body goes into `body`.
    PlainTransfer(std::string url, const HttpLimits& limits, std::vector<std::uint8_t>& body);
    ~PlainTransfer();
    PlainTransfer(const PlainTransfer&) = delete;
    PlainTransfer& operator=(const PlainTransfer&) = delete;

    // Moves on as far as it can without blocking.
    Step Advance();
    // What to wait on in poll(2) (fd -1 when nothing), and for how long at most.
    pollfd Interest() const;
    int MillisecondsToDeadline() const;

    int status() const { return parser_.status(); }
    const std::string& statusLine() const { return parser_.statusLine(); }
    std::optional<long long> contentLength() const { return parser_.contentLength(); }
    CURLcode failure() const { return failure_; }
    const std::string& error() const { return error_; }
    bool tooLarge() const { return tooLarge_; }
    // Step::ToCurl: where libcurl goes on, and with how many redirects left.
    const std::string& url() const { return url_; }
    long redirectsLeft() const { return redirectsLeft_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Lookup;
    enum class Phase { Resolving, Connecting, Sending, Receiving };

    Step Begin();
    Step Fail(CURLcode code, std::string message);
    Step Connect();
    Step Receive();
    Step Redirect();
    Step TooLarge();
    void Close();

    std::string url_;
    HttpUrl parts_;
    HttpLimits limits_;
    std::vector<std::uint8_t>& body_;
    long redirectsLeft_ = 10;
    Phase phase_ = Phase::Resolving;
    std::shared_ptr<Lookup> lookup_;
    std::vector<std::vector<std::uint8_t>> addresses_;  // sockaddr bytes, tried in turn
    std::size_t next_ = 0;
    int fd_ = -1;
    std::string connectError_;
    std::string request_;
    std::size_t sent_ = 0;
    ResponseParser parser_;
    bool begun_ = false;
    bool checkedHead_ = false;  // the head's redirect and length looked at
    Clock::time_point started_, lastMoved_;
    CURLcode failure_ = CURLE_OK;
    std::string error_;
    bool tooLarge_ = false;
};

}  // namespace engine::desktop
