/*
 * Runs HTTP GETs without blocking the frame, over two routes: unproxied http goes through a
 * PlainTransfer, https and proxied http through libcurl's multi interface. A request sits in
 * waiting_ (until libcurl is loaded), plain_ or active_, and its client_ is set just as long. Poll
 * moves transfers on; a finished one is detached, completed, then queued in completed_, and
 * RunCallbacks comes last. The lists hold bare pointers, so a request must detach before it dies.
 */
#include "engine/Http.h"

#include <poll.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <exception>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/desktop/Curl.h"
#include "engine/desktop/PlainHttp.h"

namespace engine {
namespace {

using desktop::Curl;

// libcurl, loaded by the first request; without it every request fails as a
// network error, as when offline.
const desktop::CurlApi* Network() {
    std::string why;
    const desktop::CurlApi* api = Curl(&why);
    static bool reported = false;
    if (!api && !reported) {
        reported = true;
        LogWarning("http: libcurl cannot be loaded, playing without network: " + why);
    }
    return api;
}

// Also takes the line break off a header line. The casts matter: std::isspace is undefined for a
// negative char.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

}  // namespace

// ---- HttpRequest ----

HttpRequest::HttpRequest(Key, std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
    // Detach comes first: libcurl wants an easy handle out of its multi handle before it is
    // cleaned up.
    if (client_) client_->Detach(*this);
    if (easy_) Curl()->easy_cleanup(easy_);
}

size_t HttpRequest::OnBody(char* data, size_t size, size_t n, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    // Returning short makes curl stop the transfer with a write error.
    if (r->OverLimit((long long)(r->body_.size() + size * n))) return 0;
    r->body_.insert(r->body_.end(), data, data + size * n);
    return size * n;
}

size_t HttpRequest::OnHeader(char* data, size_t size, size_t n, void* self) {
    auto* r = static_cast<HttpRequest*>(self);
    std::string_view line(data, size * n);
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new response (after a redirect or a 100 Continue): forget the last one.
        r->statusLine_ = std::string(Trim(line));
        r->contentLength_.reset();
    } else if (StartsWithNoCase(line, "content-length:")) {
        auto value = Trim(line.substr(15));
        long long length = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        // The whole value must be a number from 0 up; "12abc" or "-1" leaves the length unknown
        // and the transfer goes on. A length over the limit stops it before the body arrives.
        if (ec == std::errc() && end == value.data() + value.size() && length >= 0) {
            r->contentLength_ = length;
            if (r->OverLimit(length)) return 0;
        }
    }
    return size * n;
}

void HttpRequest::Complete(CURLcode code, const std::string& message) {
    done_ = true;
    result_ = code;
    // A plain transfer has no easy_; PollPlain has stored its response code already.
    if (easy_ && code == CURLE_OK) Curl()->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    if (code != CURLE_OK) {
        responseCode_ = 0;
        // The most specific reason wins: the caller's message, the size limit, curl's own buffer,
        // then the general text for the code.
        error_ = !message.empty() ? message
                 : tooLarge_      ? "body larger than " + std::to_string(maxBodyBytes_) + " bytes"
                 : errorBuffer_[0] ? errorBuffer_
                 : Curl()          ? Curl()->easy_strerror(code)
                                   : "CURL error " + std::to_string(int(code));
    } else if (responseCode_ >= 400) {
        error_ = !statusLine_.empty() ? statusLine_ : "HTTP " + std::to_string(responseCode_);
    }
}

// ---- HttpClient ----

// The multi handle comes with the first request: a start that makes none
// never waits for libcurl.
HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // Requests may outlive the client (they are shared); cut them loose first.
    for (HttpRequest* r : std::exchange(waiting_, {})) {
        r->client_ = nullptr;
        r->Complete(CURLE_ABORTED_BY_CALLBACK, "Request aborted");
    }
    // A copy, because Detach erases from plain_. The loop over active_ takes begin() each time for
    // the same reason.
    for (HttpRequest* r : std::vector(plain_)) {
        Detach(*r);
        r->Complete(CURLE_ABORTED_BY_CALLBACK, "Request aborted");
    }
    while (!active_.empty()) {
        HttpRequest* r = active_.begin()->second;
        Detach(*r);
        r->Complete(CURLE_ABORTED_BY_CALLBACK, "Request aborted");
    }
    // Last, when no easy handle is left in it. Requests that live on free their own handles later.
    if (multi_) Curl()->multi_cleanup(multi_);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpLimits& limits) {
    auto r = std::make_shared<HttpRequest>(HttpRequest::Key{}, url);
    r->limits_ = limits;
    r->maxBodyBytes_ = limits.maxBodyBytes;
    auto parts = desktop::ParseHttpUrl(url);
    if (parts && !parts->https && !desktop::ProxiedHttp(parts->host)) {
        r->plain_ = std::make_unique<desktop::PlainTransfer>(url, limits, r->body_);
        r->client_ = this;
        // The returned shared_ptr is the owner: dropping the last one destroys the request, which
        // detaches itself and so ends the transfer.
        plain_.push_back(r.get());
    } else if (StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://")) {
        StartCurl(*r, url, 10);
    } else {
        // A redirect must not reach local files either: nothing but the web.
        r->Complete(CURLE_UNSUPPORTED_PROTOCOL, "Protocol \"" + url.substr(0, url.find(':')) + "\" not supported");
        // Only queues the failure, so Get returns the request before any callback for it runs.
        Deliver(*r);
    }
    return r;
}

void HttpClient::StartCurl(HttpRequest& r, std::string url, long redirects) {
    r.curlUrl_ = std::move(url);
    r.curlRedirects_ = redirects;
    // libcurl is loaded on another thread: the request starts at the first
    // Poll that finds it there, instead of the frame waiting for it.
    if (!desktop::CurlLoading()) desktop::LoadCurlAhead();
    // Asked again because LoadCurlAhead may just have begun a load. The address and redirect count
    // are kept in the request, since Start may run only in a later Poll.
    if (desktop::CurlLoading()) {
        r.client_ = this;
        waiting_.push_back(&r);
        return;
    }
    Start(r);
}

void HttpClient::Start(HttpRequest& request) {
    HttpRequest* r = &request;
    const HttpLimits& limits = r->limits_;
    const std::string& url = r->curlUrl_;
    const desktop::CurlApi* curl = Network();
    if (curl && !multi_) {
        multi_ = curl->multi_init();
        if (!multi_) LogError("http: curl_multi_init failed");
    }
    if (curl && multi_) r->easy_ = curl->easy_init();
    if (!r->easy_) {
        r->Complete(CURLE_FAILED_INIT, curl ? "cannot start request" : "no network library");
        Deliver(*r);
        return;
    }
    CURL* e = r->easy_;
    auto set = curl->easy_setopt;
    set(e, CURLOPT_URL, url.c_str());
    set(e, CURLOPT_HTTPGET, 1L);
    set(e, CURLOPT_NOSIGNAL, 1L);
    set(e, CURLOPT_ERRORBUFFER, r->errorBuffer_);
    set(e, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
    set(e, CURLOPT_WRITEDATA, r);
    set(e, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
    set(e, CURLOPT_HEADERDATA, r);
    set(e, CURLOPT_FOLLOWLOCATION, 1L);
    set(e, CURLOPT_MAXREDIRS, r->curlRedirects_);
    // URLs come from the content server; a redirect must not reach local files.
    set(e, CURLOPT_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_USERAGENT, "Quibbly/1.0");
    // Adding 0.5 rounds to the nearest millisecond: 0.0996 s becomes 100. Zero or less sets no
    // time limit.
    if (limits.timeoutSeconds > 0) set(e, CURLOPT_TIMEOUT_MS, long(limits.timeoutSeconds * 1000.0 + 0.5));
    // Gives up when less than a byte a second arrives for stallSeconds, so a slow download that
    // keeps moving goes on.
    if (limits.stallSeconds > 0) {
        set(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        set(e, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
    }

    CURLMcode mc = curl->multi_add_handle(multi_, e);
    // client_ is still null here, so the request's destructor skips Detach and just frees the easy
    // handle.
    if (mc != CURLM_OK) {
        r->Complete(CURLE_FAILED_INIT, curl->multi_strerror(mc));
        Deliver(*r);
        return;
    }
    r->client_ = this;
    active_[e] = r;
}

void HttpClient::Detach(HttpRequest& r) {
    // Takes a request out of whichever list holds it; a second call does nothing, as client_ is
    // null by then. The plain transfer is destroyed here, but easy_ is kept, because Complete
    // still reads the response code from it.
    if (r.client_ != this) return;
    if (r.plain_) {
        plain_.erase(std::find(plain_.begin(), plain_.end(), &r));
        r.plain_.reset();
        r.client_ = nullptr;
        return;
    }
    if (auto it = std::find(waiting_.begin(), waiting_.end(), &r); it != waiting_.end()) {
        waiting_.erase(it);
        r.client_ = nullptr;
        return;
    }
    Curl()->multi_remove_handle(multi_, r.easy_);
    active_.erase(r.easy_);
    r.client_ = nullptr;
}

// A weak reference, so the queue does not keep a dropped request alive.
void HttpClient::Deliver(HttpRequest& r) { completed_.push_back(r.weak_from_this()); }

void HttpClient::StartWaiting() {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (HttpRequest* r : waiting) {
        // It is in no list now. Start sets client_ again only once curl has accepted the handle.
        r->client_ = nullptr;
        Start(*r);
    }
}

void HttpClient::PollPlain() {
    for (HttpRequest* r : std::vector(plain_)) {
        desktop::PlainTransfer& t = *r->plain_;
        auto step = t.Advance();
        r->statusLine_ = t.statusLine();
        r->contentLength_ = t.contentLength();
        if (step == desktop::PlainTransfer::Step::Running) continue;
        CURLcode code = step == desktop::PlainTransfer::Step::Done ? CURLE_OK : t.failure();
        // Copied out with the status below, because Detach destroys the transfer that t refers to.
        std::string error = t.error(), next = t.url();
        long redirects = t.redirectsLeft();
        r->responseCode_ = t.status();
        r->tooLarge_ = t.tooLarge();
        Detach(*r);
        if (step == desktop::PlainTransfer::Step::ToCurl) {
            // A redirect to https: libcurl goes on from there.
            r->statusLine_.clear();
            r->contentLength_.reset();
            // Passes on the redirects left, so the count does not start afresh with libcurl.
            StartCurl(*r, next, redirects);
            continue;
        }
        r->Complete(code, error);
        Deliver(*r);
    }
}

void HttpClient::Poll() {
    // The order lets a request pass through in one call: a plain one redirected to https may join
    // waiting_, be started next and get its first multi_perform below.
    if (!plain_.empty()) PollPlain();
    if (!waiting_.empty() && !desktop::CurlLoading()) StartWaiting();
    if (multi_ && !active_.empty()) {
        const desktop::CurlApi* curl = Curl();
        int running = 0;
        CURLMcode mc = curl->multi_perform(multi_, &running);
        if (mc != CURLM_OK) LogError(std::string("http: ") + curl->multi_strerror(mc));
        // Collect first, finish after: the message pointers die with their handles.
        std::vector<std::pair<CURL*, CURLcode>> finished;
        int left = 0;
        while (CURLMsg* msg = curl->multi_info_read(multi_, &left))
            if (msg->msg == CURLMSG_DONE) finished.emplace_back(msg->easy_handle, msg->data.result);
        for (auto [easy, code] : finished) {
            auto it = active_.find(easy);
            if (it == active_.end()) continue;
            HttpRequest& r = *it->second;
            // Erases the map entry, so r is taken from the iterator beforehand.
            Detach(r);
            r.Complete(code);
            Deliver(r);
        }
    }
    RunCallbacks();
}

void HttpClient::Wait(int ms) {
    if (ms <= 0) return;
    // Curl() blocks until the load is done, however short ms is; the next Poll then starts the
    // waiting requests.
    if (!waiting_.empty()) {
        // Something to do once the library is there.
        Curl();
        return;
    }
    // Results are queued already, so the caller should get to Poll without sleeping.
    if (!completed_.empty()) return;
    std::vector<pollfd> fds;
    for (HttpRequest* r : plain_) {
        if (pollfd p = r->plain_->Interest(); p.fd >= 0) fds.push_back(p);
        // Sleeps no longer than the nearest deadline: 50 ms with 20 left on a transfer becomes 20.
        ms = std::min(ms, r->plain_->MillisecondsToDeadline());
    }
    if (multi_ && !active_.empty()) {
        // One wait covers both routes: multi_poll watches curl's own sockets and takes the plain
        // ones as extras, with their events translated to curl's flags.
        std::vector<curl_waitfd> extra;
        for (const pollfd& p : fds)
            extra.push_back({p.fd, short(((p.events & POLLIN) ? CURL_WAIT_POLLIN : 0) |
                                         ((p.events & POLLOUT) ? CURL_WAIT_POLLOUT : 0)),
                             0});
        Curl()->multi_poll(multi_, extra.data(), unsigned(extra.size()), ms, nullptr);
    } else if (!fds.empty()) {
        ::poll(fds.data(), fds.size(), ms);
    }
}

void HttpClient::CancelAll() {
    // Gathered first, so the loop does not depend on the three containers staying unchanged while
    // requests are aborted.
    std::vector<HttpRequest*> all(waiting_.begin(), waiting_.end());
    all.insert(all.end(), plain_.begin(), plain_.end());
    for (auto& [easy, r] : active_) all.push_back(r);
    for (HttpRequest* r : all) r->Abort();
}

}  // namespace engine
