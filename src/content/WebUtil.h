#pragma once
// A request with a time limit counted in frame time: the routine reports
// success (done, no error) or failure to the callback, which reads the body.
// Start it on the behaviour that waits:
//   StartRoutine(WebUtil::DoServerRequest(HttpClient::Get().Get(url), cb, 1.0f));
#include <functional>
#include <memory>

#include "engine/Http.h"
#include "engine/Routine.h"

namespace content {

class WebUtil {
public:
    // A request still running once more than timeOut seconds of frame time
    // have passed is a failure; it is aborted and released after the callback.
    static engine::Routine DoServerRequest(std::shared_ptr<engine::HttpRequest> request,
                                           std::function<void(bool)> callback, float timeOut);
};

}  // namespace content
