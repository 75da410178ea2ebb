// HTTP GET through the browser's fetch (emscripten's fetch API). The browser
// answers between frames; its callbacks only note what happened, and Poll
// finishes the requests on the frame loop as the desktop client does, with
// the same limits: a body or announced length over the cap, a deadline, a
// stall. Redirects are the browser's (http and https only).
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <unordered_map>

#include "engine/Http.h"
#include "engine/Log.h"

namespace engine {
namespace {

enum class State { Running, Answered, Failed };

// What the browser said about one transfer; keyed by the fetch.
struct Transfer {
    State state = State::Running;
    double started = 0, lastMoved = 0;  // ms
    double timeoutMs = 0, stallMs = 0;
    std::uint64_t received = 0, announced = 0;
};

std::unordered_map<emscripten_fetch_t*, Transfer>& Transfers() {
    static std::unordered_map<emscripten_fetch_t*, Transfer> transfers;
    return transfers;
}

Transfer* Find(emscripten_fetch_t* f) {
    auto it = Transfers().find(f);
    return it == Transfers().end() ? nullptr : &it->second;
}

void OnProgress(emscripten_fetch_t* f) {
    if (Transfer* t = Find(f)) {
        std::uint64_t got = f->dataOffset + f->numBytes;
        if (got != t->received) t->lastMoved = emscripten_get_now();
        t->received = got;
        t->announced = f->totalBytes;
    }
}

void OnSuccess(emscripten_fetch_t* f) {
    if (Transfer* t = Find(f)) t->state = State::Answered;
}

// Called for statuses outside 2xx too (with the status), and with status 0
// when no answer came at all.
void OnError(emscripten_fetch_t* f) {
    if (Transfer* t = Find(f)) t->state = f->status > 0 ? State::Answered : State::Failed;
}

}  // namespace

// ---- HttpRequest ----

HttpRequest::HttpRequest(Key, std::string url) : url_(std::move(url)) {}

HttpRequest::~HttpRequest() {
    if (client_) client_->Detach(*this);
}

void HttpRequest::Complete(CURLcode code, const std::string& message) {
    done_ = true;
    result_ = code;
    if (code != CURLE_OK) {
        responseCode_ = 0;
        error_ = !message.empty() ? message
                 : tooLarge_      ? "body larger than " + std::to_string(maxBodyBytes_) + " bytes"
                                  : "cannot reach " + url_;
    } else if (responseCode_ >= 400) {
        error_ = !statusLine_.empty() ? statusLine_ : "HTTP " + std::to_string(responseCode_);
    }
}

// ---- HttpClient ----

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    while (!active_.empty()) {
        HttpRequest* r = active_.begin()->second;
        Detach(*r);
        r->Complete(CURLE_ABORTED_BY_CALLBACK, "Request aborted");
    }
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, const HttpLimits& limits) {
    auto r = std::make_shared<HttpRequest>(HttpRequest::Key{}, url);
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
        r->Complete(CURLE_FAILED_INIT, "only http and https addresses are fetched: " + url);
        Deliver(*r);
        return r;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    attr.onprogress = OnProgress;
    // The deadline and the stall are watched in Poll, where they end the
    // transfer the way the desktop client does.
    emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
    if (!f) {
        r->Complete(CURLE_FAILED_INIT, "cannot start request");
        Deliver(*r);
        return r;
    }
    Transfer& t = Transfers()[f];
    t.started = t.lastMoved = emscripten_get_now();
    t.timeoutMs = limits.timeoutSeconds > 0 ? limits.timeoutSeconds * 1000.0 : 0;
    t.stallMs = limits.stallSeconds > 0 ? double(limits.stallSeconds) * 1000.0 : 0;
    r->maxBodyBytes_ = limits.maxBodyBytes;
    r->easy_ = f;
    r->client_ = this;
    active_[f] = r.get();
    return r;
}

void HttpClient::Detach(HttpRequest& r) {
    if (r.client_ != this) return;
    emscripten_fetch_t* f = static_cast<emscripten_fetch_t*>(r.easy_);
    active_.erase(r.easy_);
    Transfers().erase(f);
    r.client_ = nullptr;
    r.easy_ = nullptr;
    // Aborts a transfer still running; frees the fetch and its data.
    emscripten_fetch_close(f);
}

void HttpClient::Deliver(HttpRequest& r) { completed_.push_back(r.weak_from_this()); }

void HttpClient::Poll() {
    double now = emscripten_get_now();
    std::vector<HttpRequest*> running;
    running.reserve(active_.size());
    for (auto& [easy, r] : active_) running.push_back(r);
    for (HttpRequest* r : running) {
        emscripten_fetch_t* f = static_cast<emscripten_fetch_t*>(r->easy_);
        Transfer* t = Find(f);
        if (!t) continue;
        if (t->announced > 0) r->contentLength_ = (long long)t->announced;
        CURLcode code = CURLE_OK;
        std::string message;
        bool finished = true;
        if (r->OverLimit((long long)t->announced) || r->OverLimit((long long)t->received)) {
            code = CURLE_WRITE_ERROR;
        } else if (t->state == State::Answered) {
            r->responseCode_ = f->status;
            r->statusLine_ = "HTTP " + std::to_string(f->status) + (f->statusText[0] ? std::string(" ") + f->statusText : "");
            if (r->OverLimit((long long)f->numBytes)) code = CURLE_WRITE_ERROR;
            else if (f->data && f->numBytes > 0)
                r->body_.assign(reinterpret_cast<const std::uint8_t*>(f->data),
                                reinterpret_cast<const std::uint8_t*>(f->data) + f->numBytes);
            r->contentLength_ = (long long)f->numBytes;
        } else if (t->state == State::Failed) {
            code = CURLE_COULDNT_CONNECT;
        } else if (t->timeoutMs > 0 && now - t->started > t->timeoutMs) {
            code = CURLE_OPERATION_TIMEDOUT;
            message = "Operation timed out after " + std::to_string(long(now - t->started)) + " milliseconds";
        } else if (t->stallMs > 0 && now - t->lastMoved > t->stallMs) {
            code = CURLE_OPERATION_TIMEDOUT;
            message = "Transfer stalled for " + std::to_string(long(now - t->lastMoved)) + " milliseconds";
        } else {
            finished = false;
        }
        if (!finished) continue;
        Detach(*r);
        r->Complete(code, message);
        Deliver(*r);
    }
    RunCallbacks();
}

// The browser answers between frames only; there is nothing to wait on here.
void HttpClient::Wait(int) {}

void HttpClient::CancelAll() {
    std::vector<HttpRequest*> all;
    all.reserve(active_.size());
    for (auto& [easy, r] : active_) all.push_back(r);
    for (HttpRequest* r : all) r->Abort();
}

}  // namespace engine
