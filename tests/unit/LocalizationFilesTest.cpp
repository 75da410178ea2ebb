// The localisation files: every language carries exactly English's keys, in the
// same files, with the same placeholders, and the content build copies them to
// the folder layout the game reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every check below walks this list, so a new language must be added here to be covered; a name
// without a folder fails the first test.
const std::vector<std::string> kLanguages = {
    "English", "German", "French", "Spanish", "Portuguese", "Italian", "Dutch", "Danish",
    "Norwegian", "Swedish", "Finnish", "Hungarian", "Czech", "Arabic", "Indonesian",
    "Turkish", "Japanese", "Korean", "Hindi", "Polish", "Russian", "Thai", "Vietnamese"};

const fs::path kSources = fs::path(QUIBBLY_SOURCE_DIR) / "tools" / "text" / "Localization";

// Reads in binary so that the build's copies can be compared byte for byte. A file that cannot be
// opened gives an empty string, which Load then reports as not being JSON.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One file's members in order; duplicate keys are reported, which a plain DOM would hide.
struct FileTexts {
    std::vector<std::string> keys;
    std::map<std::string, std::string> text;
    std::vector<std::string> problems;
};

// Never throws on bad content: what is wrong goes into `problems`, so the caller can name the
// language and file and carry on. Keys are gathered while parsing, because the finished document
// holds each key only once; the texts are filled in afterwards.
FileTexts Load(const fs::path& p) {
    FileTexts out;
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(Read(p), [&](int depth, nlohmann::ordered_json::parse_event_t ev, nlohmann::ordered_json& v) {
            // Depth 1 is the outermost object, so keys of nested objects are left alone.
            if (depth == 1 && ev == nlohmann::ordered_json::parse_event_t::key) {
                std::string k = v.get<std::string>();
                if (out.text.count(k)) out.problems.push_back("duplicate key " + k);
                // The empty entry marks the key as seen, which is how a repeat is noticed.
                out.text[k];
                out.keys.push_back(k);
            }
            // Returning false would drop the element from the document.
            return true;
        });
    } catch (const std::exception& e) {
        out.problems.push_back(std::string("not JSON: ") + e.what());
        return out;
    }
    if (!doc.is_object()) {
        out.problems.push_back("not a JSON object");
        return out;
    }
    for (auto& [k, v] : doc.items()) {
        if (!v.is_string()) out.problems.push_back("member " + k + " is not a string");
        else out.text[k] = v.get<std::string>();
    }
    return out;
}

// A set ignores order and repetition, so a translation may turn "{0} of {1}" into "{1}: {0}" and
// still match, but may not lose or invent a number.
std::set<std::string> Placeholders(const std::string& s) {
    static const std::regex re(R"(\{[0-9]+\})");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) out.insert(it->str());
    return out;
}

// Files are keyed by name without extension, "Common" for Common.json. The directory iterator
// throws when the folder is missing, so callers check an uncertain folder first.
std::map<std::string, FileTexts> LoadLanguage(const std::string& lang) {
    std::map<std::string, FileTexts> files;
    for (auto& e : fs::directory_iterator(kSources / lang))
        if (e.path().extension() == ".json") files[e.path().stem().string()] = Load(e.path());
    return files;
}

TEST(LocalizationFiles, EveryLanguageHasEnglishsFilesKeysAndPlaceholders) {
    auto english = LoadLanguage("English");
    // Without this, an empty English folder would let the comparisons pass with nothing compared.
    ASSERT_FALSE(english.empty());
    // Keys must be unique across files as well, since the tests below merge all files of a
    // language into one set or map.
    std::set<std::string> seenAcrossFiles;
    for (auto& [file, t] : english)
        for (auto& k : t.keys) EXPECT_TRUE(seenAcrossFiles.insert(k).second) << "English key in two files: " << k;

    for (auto& lang : kLanguages) {
        ASSERT_TRUE(fs::is_directory(kSources / lang)) << lang;
        auto files = LoadLanguage(lang);
        std::set<std::string> names, englishNames;
        for (auto& [f, t] : files) names.insert(f);
        for (auto& [f, t] : english) englishNames.insert(f);
        EXPECT_EQ(names, englishNames) << lang;
        for (auto& [file, en] : english) {
            auto it = files.find(file);
            // Already reported by the comparison of file names above.
            if (it == files.end()) continue;
            const FileTexts& t = it->second;
            EXPECT_TRUE(t.problems.empty()) << lang << "/" << file << ": " << (t.problems.empty() ? "" : t.problems[0]);
            // Compares lists, so order and repeats count as well as the keys themselves.
            EXPECT_EQ(t.keys, en.keys) << lang << "/" << file << " keys (or their order) differ from English";
            for (auto& k : en.keys) {
                auto tt = t.text.find(k);
                // A missing key has already failed the comparison of the key lists.
                if (tt == t.text.end()) continue;
                EXPECT_FALSE(tt->second.empty()) << lang << ": empty text for " << k;
                EXPECT_EQ(Placeholders(tt->second), Placeholders(en.text.at(k))) << lang << ": placeholders of " << k;
            }
        }
    }
}

// The keys the game's code asks for by name must exist (in English, hence everywhere).
TEST(LocalizationFiles, KeysLookedUpFromCodeExist) {
    std::set<std::string> all;
    for (auto& [file, t] : LoadLanguage("English"))
        for (auto& k : t.keys) all.insert(k);
    const char* required[] = {
        "ADNOTLOADED", "FREE", "LEVEL", "Special", "Level XXX", "SkipLevelText", "SpecialLevelSkipText",
        "UnlockAfterLevelXXX", "InternetTimeout", "DailyChestHint", "StarChestHint", "Guild10(Level1)",
        "Guild10(Level3)", "TimeoutGuild(15seconds)", "TimeoutGuild(INFINITY)",
        // album categories
        "Pet", "Birthday", "Nature", "Vector", "Sweets",
        // daily task titles, step by step
        "Logintothegame", "Complete3levels", "Complete10levels", "Complete30levels", "Use1hint", "Use3hints",
        "Use10hints", "Play5minutes", "Play15minutes", "Play45minutes", "Pass3levelin30s", "Pass10levelin30s",
        "Watch1video", "Watch3video"};
    for (const char* k : required) EXPECT_TRUE(all.count(k)) << k;
    // Both counted texts carry the number they are given.
    for (auto& lang : kLanguages) {
        std::map<std::string, std::string> texts;
        for (auto& [file, t] : LoadLanguage(lang)) texts.insert(t.text.begin(), t.text.end());
        // Indexing with a missing key gives an empty text, which fails the search for {0} too.
        for (const char* k : {"Level XXX", "UnlockAfterLevelXXX"})
            EXPECT_NE(texts[k].find("{0}"), std::string::npos) << lang << ": " << k;
    }
}

// Arabic is stored in logical order with plain letters; shaping happens when shown,
// so presentation forms in the files would be shaped twice.
TEST(LocalizationFiles, ArabicIsStoredUnshaped) {
    for (auto& [file, t] : LoadLanguage("Arabic")) {
        for (auto& [key, text] : t.text) {
            std::u32string u;
            // Decodes UTF-8 by hand. The lead byte gives the length n and, masked, the top bits;
            // each following byte adds six more. For the bytes D8 A7, n is 2, D8 & 1F is 18, and
            // (18 << 6) | 27 gives U+0627, an Arabic letter. Reading ahead stays inside the string
            // because the JSON parser accepts only well-formed UTF-8.
            for (size_t i = 0; i < text.size();) {
                unsigned char c = text[i];
                int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                char32_t cp = n == 1 ? c : (c & (0xFF >> (n + 1)));
                for (int j = 1; j < n; ++j) cp = (cp << 6) | (text[i + j] & 0x3F);
                u.push_back(cp);
                i += n;
            }
            bool arabicLetter = false;
            for (char32_t cp : u) {
                // These are the two blocks of Arabic presentation forms. The second range ends at
                // FEFF, so a stray byte order mark is refused as well.
                EXPECT_FALSE((cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF)) << file << ": " << key;
                if (cp >= 0x0600 && cp <= 0x06FF) arabicLetter = true;
            }
            // One Arabic letter is enough, as a text may also hold digits, placeholders or Latin
            // words.
            EXPECT_TRUE(arabicLetter) << "untranslated Arabic text for " << key;
        }
    }
}

// The content tool's command line for the texts step; `env` is put in front.
std::string TextsCommand(const fs::path& out, const std::string& env = "") {
    // `env` has to come before the program's path, where the shell reads it as a variable set for
    // this one command. The paths are quoted so that blanks in them survive the shell.
    std::string cmd = env;
    cmd += " \"";
    cmd += QUIBBLY_BINARY_DIR;
    cmd += "/tools/quibbly-content\" build --only texts --out \"";
    cmd += out.string();
    cmd += "\" --settings \"";
    cmd += QUIBBLY_SOURCE_DIR;
    cmd += "/config/settings.json\" 2>/dev/null";
    return cmd;
}

TEST(LocalizationFiles, BuildCopiesThemWhereTheGameReadsThem) {
    // The process id keeps test runs at the same time out of each other's folders.
    fs::path out = fs::temp_directory_path() / ("quibbly-texts-" + std::to_string(::getpid()));
    // Leftovers of an earlier run could otherwise stand in for files that this build did not
    // write.
    fs::remove_all(out);
    std::string cmd = TextsCommand(out);
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    for (auto& lang : kLanguages) {
        for (auto& e : fs::directory_iterator(kSources / lang)) {
            fs::path built = out / "assets" / "Localization" / lang / e.path().filename();
            ASSERT_TRUE(fs::exists(built)) << built;
            EXPECT_EQ(Read(built), Read(e.path())) << built;
        }
    }
    fs::remove_all(out);
}

// A broken source must stop the build rather than ship a language with missing texts.
TEST(LocalizationFiles, BuildRejectsAMissingKey) {
    fs::path base = fs::temp_directory_path() / ("quibbly-texts-bad-" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::path src = base / "tools" / "text" / "Localization";
    fs::create_directories(src);
    // All languages are copied whole, so that the key removed below is the only thing wrong with
    // the tree.
    for (auto& lang : kLanguages) fs::copy(kSources / lang, src / lang, fs::copy_options::recursive);
    // The ordered type keeps the remaining keys in their places; a plain json object would sort
    // them and add a second difference from English.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(Read(src / "German" / "Common.json"));
    doc.erase("FREE");
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // tool starts.
    std::ofstream(src / "German" / "Common.json") << doc.dump(2);
    // The variable points the tool at the damaged copy, while the settings file still comes from
    // the real source tree.
    std::string cmd = TextsCommand(base / "out", "QUIBBLY_SOURCE_DIR='" + base.string() + "'");
    EXPECT_NE(std::system(cmd.c_str()), 0);
    fs::remove_all(base);
}

}  // namespace
