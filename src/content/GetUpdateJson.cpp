#include "content/GetUpdateJson.h"

#include "content/ContentServer.h"
#include "content/UpdatePanel.h"
#include "content/WebUtil.h"
#include "engine/Http.h"
#include "engine/Log.h"

namespace content {

void GetUpdateJson::OnStart() {
    auto request = engine::HttpClient::Get().Get(ContentUrl(ServerPath::UpdatePromptUrl));
    StartRoutine(WebUtil::DoServerRequest(
        request,
        [request](bool ok) {
            if (!ok) {
                engine::Log("error");
                return;
            }
            UpdatePanel::updatejson = request->text();
            engine::Log(UpdatePanel::updatejson);
            UpdatePanel::ManifestArrived();
        },
        1.0f));
}

}  // namespace content
