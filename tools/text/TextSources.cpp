/*
 * Finds the localisation sources, reads one flat JSON file into ordered key and text pairs, and
 * extracts the numbered markers of a text. ParseTextFile runs a FlatObjectReader through
 * nlohmann's SAX parser; a callback that returns false stops the parse, and the first reason
 * recorded becomes the caller's error.
 */
#include "TextSources.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <nlohmann/json.hpp>

namespace tools::text {

// These strings double as folder names: BuildTexts appends them to the source root and to the
// output folder, and picks out "English" by its spelling.
const std::vector<std::string>& Languages() {
    static const std::vector<std::string> list = {
        "English", "German", "French", "Spanish", "Portuguese", "Italian", "Dutch", "Danish",
        "Norwegian", "Swedish", "Finnish", "Hungarian", "Czech", "Arabic", "Indonesian",
        "Turkish", "Japanese", "Korean", "Hindi", "Polish", "Russian", "Thai", "Vietnamese"};
    return list;
}

std::filesystem::path LocalizationRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* root = std::getenv("QUIBBLY_SOURCE_DIR"); root && *root)
        return std::filesystem::path(root) / "tools" / "text" / "Localization";
    return std::filesystem::path(__FILE__).parent_path() / "Localization";
}

namespace {

// A SAX reader: nlohmann's DOM keeps only the last of two equal keys, and the
// game warns about repeats, so the file order and every key must be seen.
class FlatObjectReader : public nlohmann::json_sax<nlohmann::json> {
public:
    Entries entries;
    std::string error;

    bool null() override { return Value("null"); }
    bool boolean(bool) override { return Value("a boolean"); }
    bool number_integer(number_integer_t) override { return Value("a number"); }
    bool number_unsigned(number_unsigned_t) override { return Value("a number"); }
    bool number_float(number_float_t, const string_t&) override { return Value("a number"); }
    bool string(string_t& s) override {
        if (depth_ != 1) return Fail("the file must hold one JSON object");
        // key() has already added the pair with an empty text; this fills it in.
        entries.back().second = s;
        return true;
    }
    bool binary(binary_t&) override { return Value("binary data"); }
    bool start_object(std::size_t) override {
        // Only the outermost object is accepted, so depth_ is 0 outside it and 1 inside.
        if (depth_ != 0) return Fail("member " + Current() + " is an object, not a text");
        ++depth_;
        return true;
    }
    bool key(string_t& k) override {
        if (!seen_.insert(k).second) return Fail("duplicate key \"" + k + "\"");
        entries.emplace_back(k, std::string());
        return true;
    }
    bool end_object() override {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override { return Value("an array"); }
    // Not reached in a parse, because start_array has already refused the array.
    bool end_array() override { return false; }
    bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& e) override {
        return Fail("JSON error at byte " + std::to_string(pos) + ": " + e.what());
    }

private:
    int depth_ = 0;
    std::set<std::string> seen_;

    std::string Current() const { return entries.empty() ? "?" : "\"" + entries.back().first + "\""; }
    // Refuses whatever is not a string. A bare 42 fails as not being an object, while {"a": 42}
    // gives: member "a" is a number, not a text.
    bool Value(const char* what) {
        if (depth_ != 1) return Fail("the file must hold one JSON object");
        return Fail("member " + Current() + " is " + what + ", not a text");
    }
    bool Fail(std::string why) {
        if (error.empty()) error = std::move(why);
        return false;
    }
};

}  // namespace

bool ParseTextFile(const std::string& json, Entries& out, std::string& error) {
    FlatObjectReader reader;
    bool ok = nlohmann::json::sax_parse(json, &reader);
    if (!ok) {
        error = reader.error.empty() ? "not a JSON object" : reader.error;
        return false;
    }
    // `out` is replaced on success only; after a failure it keeps its former content.
    out = std::move(reader.entries);
    return true;
}

// A marker needs at least one digit and a closing brace: "{12} {x} {} {0}" yields "{0}" and
// "{12}". The order is that of strings, so "{10}" comes before "{2}".
std::vector<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        size_t j = i + 1;
        while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
        if (j > i + 1 && j < text.size() && text[j] == '}') found.insert(text.substr(i, j - i + 1));
    }
    return {found.begin(), found.end()};
}

}  // namespace tools::text
