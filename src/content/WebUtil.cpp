/*
 * Waits frame by frame for a request to finish or run out of time, then reports the outcome once
 * to the callback.
 */
#include "content/WebUtil.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace content {

engine::Routine WebUtil::DoServerRequest(std::shared_ptr<engine::HttpRequest> request,
                                         std::function<void(bool)> callback, float timeOut) {
    float waited = 0;
    while (request && !request->done()) {
        // With timeOut 0 the first check, 0 > 0, is false, so an unfinished request still gets a
        // frame.
        if (waited > timeOut) break;
        engine::Engine* e = engine::Engine::current();
        waited += e ? e->time.deltaTime : 0.f;
        co_await engine::NextFrame();
    }
    bool ok = request && request->done() && request->error().empty();
    if (callback) {
        try {
            callback(ok);
        } catch (const std::exception& ex) {
            engine::LogError(std::string("request callback threw: ") + ex.what());
        }
    }
    // Aborting only after the callback lets it still look at the unfinished request.
    if (request && !request->done()) request->Abort();
    request.reset();
}

}  // namespace content
