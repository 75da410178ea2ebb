/*
 * Requests the update-prompt text with a capped body size and passes it to UpdatePanel; a failed
 * request is only logged and leaves the panel's text as it was.
 */
#include "content/GetUpdateJson.h"

#include "content/ContentServer.h"
#include "content/UpdatePanel.h"
#include "content/WebUtil.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "state/ContentCheck.h"

namespace content {

void GetUpdateJson::OnStart() {
    engine::HttpLimits limits;
    limits.maxBodyBytes = state::ContentLimits::FromSettings().maxTextBytes;
    auto request = engine::HttpClient::Get().Get(ContentUrl(ServerPath::UpdatePromptUrl), limits);
    StartRoutine(WebUtil::DoServerRequest(
        request,
        [request](bool ok) {
            if (!ok) {
                engine::Log("error");
                return;
            }
            // The text must be stored before ManifestArrived is called, because that returns at
            // once when updatejson is empty.
            UpdatePanel::updatejson = request->text();
            engine::Log("update manifest: " + std::to_string(UpdatePanel::updatejson.size()) + " bytes");
            UpdatePanel::ManifestArrived();
        },
        1.0f));
}

}  // namespace content
