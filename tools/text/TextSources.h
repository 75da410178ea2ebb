#pragma once
// Where the localisation sources live and how one text file is read.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tools::text {

// The 23 language codes, in the order of the game's language list.
const std::vector<std::string>& Languages();

// tools/text/Localization of the source tree: $QUIBBLY_SOURCE_DIR when set,
// otherwise the folder this file was compiled from.
std::filesystem::path LocalizationRoot();

using Entries = std::vector<std::pair<std::string, std::string>>;

// Parses one text file: a JSON object of string members, kept in file order.
// Returns false with a reason when the text is not such an object or repeats a key.
bool ParseTextFile(const std::string& json, Entries& out, std::string& error);

// The placeholders ("{0}", "{1}" ...) of a text, sorted, without repeats.
std::vector<std::string> Placeholders(const std::string& text);

}  // namespace tools::text
