#pragma once
// GetUpdateJson: fetches the update-prompt manifest once when it starts, with
// a 1 s limit, and hands the text to UpdatePanel::updatejson.
#include "engine/Node.h"

namespace content {

class GetUpdateJson : public engine::Behaviour {
public:
    void OnStart() override;
};

}  // namespace content
