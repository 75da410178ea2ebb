#pragma once
// The demo screen: a title, a pulsing button that counts its taps in the
// preference "DemoTaps", and one sample sentence in each of the 23 languages.
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
}

namespace scenes {

void BuildDemoScene(engine::Node& root);

// (language code, sample sentence) for the 23 languages, in the language list's order.
const std::vector<std::pair<std::string, std::string>>& DemoSentences();

}  // namespace scenes
