// Build step "texts": checks the localisation sources and copies them to
// assets/Localization/<language>/<file>.json, where the game reads them.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Registry.h"
#include "TextSources.h"

namespace tools::text {
namespace {

namespace fs = std::filesystem;

// LoadLanguage fills both maps together, so they hold the same keys; CompareWithEnglish relies on
// this when it calls at() on fileOfKey.
struct LanguageTexts {
    std::vector<fs::path> files;                       // sorted by name
    std::map<std::string, std::string> strings;        // key -> text over all files
    std::map<std::string, std::string> fileOfKey;      // key -> file name
};

bool ReadAll(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// The result of 1 serves two uses: callers return it as a failing status or add it to an error
// count.
int Fail(const std::string& msg) {
    std::fprintf(stderr, "texts: %s\n", msg.c_str());
    return 1;
}

// Reads and checks one language folder; every problem is printed, the count returned.
int LoadLanguage(const fs::path& dir, const std::string& lang, LanguageTexts& out) {
    int errors = 0;
    std::error_code ec;
    // With `ec` passed, a missing folder reads as false instead of throwing.
    if (!fs::is_directory(dir, ec)) return Fail("no folder for " + lang);
    for (auto& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ".json") out.files.push_back(e.path());
    }
    // Directory order is unspecified. Sorting fixes the order of the messages and which file
    // counts as the first owner of a repeated key.
    std::sort(out.files.begin(), out.files.end());
    if (out.files.empty()) return Fail("no text files for " + lang);
    for (auto& f : out.files) {
        std::string body, error;
        Entries entries;
        if (!ReadAll(f, body)) { errors += Fail("cannot read " + f.string()); continue; }
        if (!ParseTextFile(body, entries, error)) {
            errors += Fail(lang + "/" + f.filename().string() + ": " + error);
            continue;
        }
        std::string file = f.stem().string();
        for (auto& [key, value] : entries) {
            // ParseTextFile already refuses repeats within a file, so this catches repeats across
            // files. If a.json and b.json share a key, the text from a.json stays and one error is
            // counted.
            if (out.strings.count(key)) {
                errors += Fail(lang + ": key \"" + key + "\" in both " + out.fileOfKey[key] + " and " + file);
                continue;
            }
            if (value.empty()) errors += Fail(lang + "/" + file + ": empty text for \"" + key + "\"");
            out.strings[key] = value;
            out.fileOfKey[key] = file;
        }
    }
    return errors;
}

// Every language must have exactly English's keys, in the same files, with the same placeholders.
int CompareWithEnglish(const std::string& lang, const LanguageTexts& en, const LanguageTexts& t) {
    int errors = 0;
    for (auto& [key, text] : en.strings) {
        auto it = t.strings.find(key);
        if (it == t.strings.end()) { errors += Fail(lang + ": missing key \"" + key + "\""); continue; }
        // Both lookups are sure to succeed, since the key was just found in each language's
        // `strings`.
        if (t.fileOfKey.at(key) != en.fileOfKey.at(key))
            errors += Fail(lang + ": key \"" + key + "\" belongs in " + en.fileOfKey.at(key));
        // Placeholders returns a sorted list without repeats, so "{1} of {0}" matches "{0}/{1}",
        // while a text lacking {1} does not.
        if (Placeholders(it->second) != Placeholders(text))
            errors += Fail(lang + ": placeholders of \"" + key + "\" differ from English");
    }
    // The loop above walks English's keys and cannot see keys that exist in this language alone.
    for (auto& [key, text] : t.strings)
        if (!en.strings.count(key)) errors += Fail(lang + ": extra key \"" + key + "\"");
    return errors;
}

// Works in three stages: load all languages, compare them with English, then copy. Load errors end
// the step before the comparison, because a file that failed to parse would have all its keys
// reported as missing too. Nothing is written until every check has passed.
int BuildTexts(const BuildContext& ctx) {
    const fs::path root = LocalizationRoot();
    std::map<std::string, LanguageTexts> all;
    int errors = 0;
    for (auto& lang : Languages()) errors += LoadLanguage(root / lang, lang, all[lang]);
    if (errors) return 1;
    for (auto& lang : Languages())
        if (lang != "English") errors += CompareWithEnglish(lang, all["English"], all[lang]);
    if (errors) return 1;

    // The sources are copied byte for byte: they are already in the game's format.
    for (auto& lang : Languages()) {
        fs::path outDir = ctx.assets() / "Localization" / lang;
        fs::create_directories(outDir);
        for (auto& f : all[lang].files) {
            std::error_code ec;
            // The `ec` overload turns a failed copy into a message and status 1 rather than an
            // exception; files copied before it stay in place.
            fs::copy_file(f, outDir / f.filename(), fs::copy_options::overwrite_existing, ec);
            if (ec) return Fail("cannot write " + (outDir / f.filename()).string() + ": " + ec.message());
        }
    }
    return 0;
}

RegisterStep textsStep("texts", 50, BuildTexts);

}  // namespace
}  // namespace tools::text
