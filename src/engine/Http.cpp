// What the desktop (libcurl) and browser (fetch) clients share; each keeps
// its own transfers in desktop/Http.cpp or web/Http.cpp.
#include "engine/Http.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace engine {

float HttpRequest::progress() const {
    if (done_) return 1.0f;
    if (!contentLength_ || *contentLength_ <= 0) return 0.0f;
    return std::min(1.0f, float(double(body_.size()) / double(*contentLength_)));
}

bool HttpRequest::OverLimit(long long bytes) {
    if (maxBodyBytes_ == 0 || bytes <= (long long)maxBodyBytes_) return false;
    tooLarge_ = true;
    return true;
}

void HttpRequest::Abort() {
    if (done_) return;
    HttpClient* client = client_;
    if (client) client->Detach(*this);
    Complete(CURLE_ABORTED_BY_CALLBACK, "Request aborted");
    if (client) client->Deliver(*this);
}

HttpClient& HttpClient::Get() {
    static HttpClient client;
    return client;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, double timeoutSeconds) {
    HttpLimits limits;
    limits.timeoutSeconds = timeoutSeconds;
    return Get(url, limits);
}

void HttpClient::RunCallbacks() {
    // Callbacks last, so one that starts, aborts or drops requests sees a settled
    // client; whatever it completes is delivered at the next Poll.
    auto ready = std::move(completed_);
    completed_.clear();
    for (auto& weak : ready) {
        auto r = weak.lock();
        if (!r || !r->onDone) continue;
        auto callback = std::move(r->onDone);
        r->onDone = nullptr;
        try {
            callback(*r);
        } catch (const std::exception& e) {
            LogError(std::string("http: callback for ") + r->url() + " threw: " + e.what());
        }
    }
}

}  // namespace engine
