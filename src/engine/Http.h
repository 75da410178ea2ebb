#pragma once
// HTTP GET: on the desktop plain http:// over sockets of our own and libcurl's
// multi interface for the rest (https, a proxy), loaded on first need; the
// browser build: the browser's fetch, behind the same interface and results.
// Nothing runs in the background: the frame loop calls HttpClient::Poll once
// per frame, which moves every transfer on and completes the finished ones,
// so completion callbacks run on the main thread. Several requests may be in
// flight at once. Main thread only.
//
// A request lives as long as someone holds its shared_ptr; dropping the last
// one aborts the transfer (no callback). Redirects are followed, to http and
// https only.
#ifdef __EMSCRIPTEN__
#include "engine/web/FetchCodes.h"
#else
#include <curl/curl.h>
#endif

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class HttpClient;
namespace desktop {
class PlainTransfer;
}

// Limits of one transfer; 0 means none.
struct HttpLimits {
    double timeoutSeconds = 0;
    // A body (or an announced Content-Length) past this many bytes stops the
    // transfer as a network error.
    std::size_t maxBodyBytes = 0;
    // Slower than 1 byte/s for this long stops the transfer.
    long stallSeconds = 0;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
    struct Key {};

public:
    HttpRequest(Key, std::string url);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    const std::string& url() const { return url_; }
    bool done() const { return done_; }
    // 0 until a response arrived (and for network errors).
    long responseCode() const { return responseCode_; }
    // Empty on success; curl's message for network errors, the status line for
    // HTTP errors.
    std::string error() const { return error_; }
    CURLcode result() const { return result_; }
    const std::vector<std::uint8_t>& body() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // The Content-Length header of the response, when the server sent one.
    std::optional<long long> contentLength() const { return contentLength_; }
    std::size_t bytesReceived() const { return body_.size(); }
    // 0..1 of the announced length; 1 once done.
    float progress() const;
    // Done without a complete response: refused, timed out, aborted, ...
    bool isNetworkError() const { return done_ && result_ != CURLE_OK; }
    // Done with a response whose status is 400 or above.
    bool isHttpError() const { return done_ && result_ == CURLE_OK && responseCode_ >= 400; }

    // Stops the transfer; the request completes as a network error and its
    // callback runs at the next Poll.
    void Abort();

    // Runs once, from Poll on the main thread, when the request is done; it is
    // cleared after the call, so it may hold the request's own shared_ptr.
    std::function<void(HttpRequest&)> onDone;

private:
    friend class HttpClient;
    static size_t OnBody(char* data, size_t size, size_t n, void* self);
    static size_t OnHeader(char* data, size_t size, size_t n, void* self);
    void Complete(CURLcode code, const std::string& message = "");
    bool OverLimit(long long bytes);

    std::string url_;
    CURL* easy_ = nullptr;
    HttpClient* client_ = nullptr;  // set while the transfer is in the client's multi handle
    bool done_ = false;
    CURLcode result_ = CURLE_OK;
    long responseCode_ = 0;
    std::string error_;
    std::string statusLine_;
    std::vector<std::uint8_t> body_;
    std::optional<long long> contentLength_;
    std::size_t maxBodyBytes_ = 0;
    HttpLimits limits_;  // kept while the request waits to start
    bool tooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
#ifndef __EMSCRIPTEN__
    std::unique_ptr<desktop::PlainTransfer> plain_;  // while our own client has it
    // Where libcurl takes it up (it may come from a redirect), and the
    // redirects it has left.
    std::string curlUrl_;
    long curlRedirects_ = 10;
#endif
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The client the frame loop polls.
    static HttpClient& Get();

    // Starts a GET; timeoutSeconds 0 means no limit.
    std::shared_ptr<HttpRequest> Get(const std::string& url, double timeoutSeconds = 0);
    std::shared_ptr<HttpRequest> Get(const std::string& url, const HttpLimits& limits);
    // Once per frame: moves transfers on, completes finished ones and runs their
    // callbacks. Never blocks.
    void Poll();
    // Blocks up to `ms` milliseconds until a transfer has something to do (for
    // headless runs and tests that spin on Poll).
    void Wait(int ms);
    std::size_t InFlight() const { return active_.size() + waiting_.size() + plain_.size(); }
    void CancelAll();

private:
    friend class HttpRequest;
    void Detach(HttpRequest& request);
    // The desktop's requests made while libcurl was still loading.
    void Start(HttpRequest& request);
    void StartCurl(HttpRequest& request, std::string url, long redirects);
    void PollPlain();
    void StartWaiting();
    void Deliver(HttpRequest& request);
    // The completed requests' callbacks, at the end of Poll.
    void RunCallbacks();

    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, HttpRequest*> active_;
    std::vector<HttpRequest*> waiting_;
    std::vector<HttpRequest*> plain_;  // the desktop's own http:// transfers
    std::vector<std::weak_ptr<HttpRequest>> completed_;
};

}  // namespace engine
