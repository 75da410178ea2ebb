#pragma once
// The guide's speech bubble: its background widens with the text, and a text
// can be typed in over half a second.
#include <cstdint>
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/UI.h"

namespace guide {

class GuideText : public engine::Behaviour {
public:
    engine::Text* guideText = nullptr;
    engine::Image* panel = nullptr;  // the bubble, whose width follows the text

    static constexpr float kPadding = 150;      // bubble width beyond the text
    static constexpr float kMaxTextWidth = 820;  // longer texts wrap
    static constexpr float kTypeTime = 0.5f;

    void SetActive(bool active);
    // Shows the whole text at once.
    void SetGuideText(const std::string& str);
    void SetGuideTextSlow(const std::string& str) { ShowGuideText(str); }
    // Shows the bubble and types the text in.
    void ShowGuideText(const std::string& str);

    // The width the text control takes for its current string.
    float TextWidth() const;

private:
    void Apply(const std::string& shown);
    engine::Routine TypeIn(std::string str);
    std::uint64_t typing_ = 0;
};

}  // namespace guide
