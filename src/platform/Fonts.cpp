/*
 * Picks fonts for text from a manifest that gives each slot a chain of font files, and splits text
 * into runs of one face and one script. Chains are opened lazily: a further file is opened only
 * when the faces so far lack a character. faces_ owns the open faces and slots_ refers to them by
 * bare pointer, so several slots can share one. The face numbers in runs are positions in a slot's
 * list, so they hold only until a release or a new manifest shortens that list. Fonts are handed
 * out as shared pointers to be used at once, since a later request may resize or close them.
 */
#include "platform/Fonts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unordered_set>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/StartupTrace.h"
#include "platform/TextLibraries.h"
#include "platform/Utf8.h"

namespace fs = std::filesystem;

namespace platform {

// One font file and index, with all that was opened from it. The probe is also the entry for
// outline 0 in `fonts`, so the destructor closes it through the map and must not close it a second
// time. The hb members stay null until MissingGlyphs needs them.
struct FontLibrary::Face {
    std::string path;
    int index = 0;
    TTF_Font* probe = nullptr;  // coverage queries (any size); also the unoutlined font
    // One open font for each outline width, set to each size as it is asked
    // for: every open font holds a whole face of its own (its tables and the
    // shaper's copies of them), while texts rasterise once and are kept.
    struct Sized {
        TTF_Font* font = nullptr;
        int px = 0;
    };
    std::map<int, Sized> fonts;  // by outline width
    std::unordered_map<char32_t, bool> coverage;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    std::uint64_t lastUse = 0;  // frame of the last text drawn with it; 0: none

    // Leaves the pointers null, so it can be called repeatedly and MissingGlyphs, which tests
    // hbFont, builds the shaper again when next asked.
    void ReleaseShaper() {
        if (hbFont) Text().hb.font_destroy(hbFont);
        if (hbFace) Text().hb.face_destroy(hbFace);
        if (blob) Text().hb.blob_destroy(blob);
        hbFont = nullptr;
        hbFace = nullptr;
        blob = nullptr;
    }
    ~Face() {
        for (auto& [k, f] : fonts) Text().ttf.CloseFont(f.font);
        ReleaseShaper();
    }
};

namespace {

enum class Script { Neutral, Mark, Latin, Arabic, ArabicForms, Devanagari, Thai, Hangul, Han };

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// Marks are tested first because some lie inside the script ranges below: U+064E falls in the
// Arabic block but must come out as Mark, so that it follows its base letter. The signs U+00D7 and
// U+00F7 sit among the Latin letters yet count as neutral.
Script Classify(char32_t c) {
    if (IsCombiningMark(c)) return Script::Mark;
    if (In(c, 'A', 'Z') || In(c, 'a', 'z') || In(c, 0xC0, 0x24F) || In(c, 0x370, 0x3FF) || In(c, 0x400, 0x52F) ||
        In(c, 0x1E00, 0x1EFF))
        return c == 0xD7 || c == 0xF7 ? Script::Neutral : Script::Latin;
    if (In(c, 0x600, 0x6FF) || In(c, 0x750, 0x77F) || In(c, 0x8A0, 0x8FF)) {
        // Arabic digits and punctuation take the direction of their neighbours.
        if (In(c, 0x660, 0x66D) || c == 0x60C || c == 0x61B || c == 0x61F) return Script::Neutral;
        return Script::Arabic;
    }
    // Presentation forms are a class apart from Arabic: Segment marks only Arabic as
    // right-to-left, so text already in these forms keeps its stored order. The range stops before
    // U+FEFF, the byte order mark, which stays neutral.
    if (In(c, 0xFB50, 0xFDFF) || In(c, 0xFE70, 0xFEFE)) return Script::ArabicForms;
    if (In(c, 0x900, 0x97F) || In(c, 0xA8E0, 0xA8FF)) return Script::Devanagari;
    if (In(c, 0xE00, 0xE7F)) return Script::Thai;
    if (In(c, 0x1100, 0x11FF) || In(c, 0x3130, 0x318F) || In(c, 0xAC00, 0xD7AF)) return Script::Hangul;
    // Kana and Han ideographs share one class, so mixed Japanese text is not broken into a run at
    // each change between them.
    if (In(c, 0x3040, 0x30FF) || In(c, 0x3400, 0x4DBF) || In(c, 0x4E00, 0x9FFF) || In(c, 0xF900, 0xFAFF) ||
        In(c, 0x31F0, 0x31FF))
        return Script::Han;
    return Script::Neutral;
}

// Four-letter script tags as HarfBuzz reads them. They are string literals, so a run can hold the
// pointer for as long as it likes. ArabicForms takes the default, the tag for common characters.
const char* ScriptTag(Script s) {
    switch (s) {
        case Script::Latin: return "Latn";
        case Script::Arabic: return "Arab";
        case Script::Devanagari: return "Deva";
        case Script::Thai: return "Thai";
        case Script::Hangul: return "Hang";
        case Script::Han: return "Hani";
        default: return "Zyyy";
    }
}

// Only a leading "~/" is expanded: with HOME=/home/u, "~/fonts" gives "/home/u/fonts". Without
// HOME the result is empty, and FindFontFile skips that folder.
std::string ExpandHome(const std::string& dir) {
    if (dir.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return {};
        return std::string(home) + dir.substr(1);
    }
    return dir;
}

}  // namespace

// Besides true marks this covers the zero-width joiners (U+200C, U+200D) and the variation
// selectors, which affect neighbouring characters and so should stay in the same run.
bool IsCombiningMark(char32_t c) {
    return In(c, 0x300, 0x36F) || In(c, 0x483, 0x489) || In(c, 0x610, 0x61A) || In(c, 0x64B, 0x65F) || c == 0x670 ||
           In(c, 0x6D6, 0x6DC) || In(c, 0x6DF, 0x6E4) || In(c, 0x6E7, 0x6E8) || In(c, 0x6EA, 0x6ED) ||
           In(c, 0x900, 0x903) || In(c, 0x93A, 0x93C) || In(c, 0x93E, 0x94F) || In(c, 0x951, 0x957) ||
           In(c, 0x962, 0x963) || c == 0xE31 || In(c, 0xE34, 0xE3A) || In(c, 0xE47, 0xE4E) ||
           In(c, 0x1AB0, 0x1AFF) || In(c, 0x1DC0, 0x1DFF) || In(c, 0x20D0, 0x20FF) || In(c, 0xFE20, 0xFE2F) ||
           c == 0x200C || c == 0x200D || In(c, 0xFE00, 0xFE0F);
}

FontLibrary::FontLibrary() = default;

// The fonts must be closed before SDL_ttf shuts down. Left to the members' own destructors, they
// would be closed after Quit.
FontLibrary::~FontLibrary() {
    CloseAll();
    if (ttfReady_) Text().ttf.Quit();
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library;
    return library;
}

int FontLibrary::openFaces() const {
    int n = 0;
    for (auto& [key, face] : faces_) n += face ? 1 : 0;
    return n;
}

std::vector<std::string> FontLibrary::openFaceFiles() const {
    std::vector<std::string> names;
    for (auto& [key, face] : faces_)
        if (face) names.push_back(fs::path(face->path).filename().string() + "#" + std::to_string(face->index));
    std::sort(names.begin(), names.end());
    return names;
}

// Counts open fonts by outline width, not by pixel size: a face drawn without outline at five
// sizes still counts as one, since its font is resized in place.
int FontLibrary::openSizes() const {
    int n = 0;
    for (auto& [key, face] : faces_)
        if (face) n += int(face->fonts.size());
    return n;
}

// Both maps go together because slots hold bare pointers into faces_. Fonts handed out earlier and
// remembered failures are gone afterwards too.
void FontLibrary::CloseAll() {
    slots_.clear();
    faces_.clear();
}

bool FontLibrary::LoadManifest(const std::string& path) {
    auto text = engine::ReadTextFile(path);
    if (!text) {
        engine::LogWarning("fonts: cannot read manifest " + path);
        return false;
    }
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::LogWarning("fonts: manifest " + path + " is not a JSON object");
        return false;
    }
    return LoadManifestJson(json);
}

// Reads everything into locals first, so a manifest that names no fonts is refused with the
// current fonts untouched. Once accepted, it closes all faces, since the old chains and face
// numbers no longer apply. A chain entry is either a file name or an object such as {"file":
// "a.ttc", "index": 2}; entries of other kinds are skipped.
bool FontLibrary::LoadManifestJson(const nlohmann::json& m) {
    auto readChain = [](const nlohmann::json& list, std::vector<FaceSpec>& out) {
        if (!list.is_array()) return;
        for (auto& e : list) {
            if (e.is_string()) out.push_back({e.get<std::string>(), 0});
            else if (e.is_object() && e.contains("file") && e["file"].is_string())
                out.push_back({e["file"].get<std::string>(), e.value("index", 0)});
        }
    };
    std::map<std::string, std::vector<FaceSpec>> specs;
    std::vector<FaceSpec> fallback;
    std::vector<std::string> search;
    // specs[name] creates the slot even when its chain is not an array; such a slot then draws
    // with the fallback fonts alone.
    if (m.contains("slots") && m["slots"].is_object())
        for (auto& [name, chain] : m["slots"].items()) readChain(chain, specs[name]);
    if (m.contains("fallback")) readChain(m["fallback"], fallback);
    if (m.contains("search") && m["search"].is_array())
        for (auto& d : m["search"])
            if (d.is_string()) search.push_back(d.get<std::string>());
    if (specs.empty() && fallback.empty()) {
        engine::LogWarning("fonts: manifest names no fonts");
        return false;
    }
    CloseAll();
    specs_ = std::move(specs);
    fallback_ = std::move(fallback);
    search_ = std::move(search);
    if (search_.empty()) search_ = {"Fonts", "/usr/share/fonts", "/usr/local/share/fonts"};
    defaultSlot_ = m.contains("default") && m["default"].is_string() ? m["default"].get<std::string>() : "ARLRDBD";
    // The search folders may have changed, so the file index is dropped and built again at the
    // next lookup.
    fileIndex_.clear();
    indexed_ = false;
    // Marking it as tried as well keeps EnsureManifest from later replacing a manifest that was
    // loaded directly.
    manifestLoaded_ = manifestTried_ = true;
    return true;
}

// Searches once, on first need, and afterwards repeats the same answer. False does not mean that
// there are no fonts: the basic fallback list is then in place, and ResolveSlot works with it.
bool FontLibrary::EnsureManifest() {
    if (manifestTried_) return manifestLoaded_;
    manifestTried_ = true;
    engine::startup::Span span("fonts");
    std::vector<fs::path> candidates;
    std::string setting = engine::Settings::Get().GetString("fonts_manifest");
    if (!setting.empty()) {
        candidates.push_back(setting);
        candidates.push_back(engine::Resources::Get().resourcesRoot() / setting);
    }
    candidates.push_back(engine::Resources::Get().resourcesRoot() / "fonts.json");
    candidates.push_back("config/fonts.json");
    // An in-tree build: the binary sits one or two folders below the source tree.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        for (fs::path up = exe.parent_path(); !up.empty() && up != up.root_path(); up = up.parent_path()) {
            candidates.push_back(up / "config" / "fonts.json");
            // Checked after adding, so the list ends at nine at most: two fixed places and seven
            // parent folders, or four and five when the setting is given.
            if (candidates.size() > 8) break;
        }
    for (auto& c : candidates) {
        // A file that exists but is refused does not end the search; the next candidate gets its
        // turn.
        if (fs::is_regular_file(c, ec) && LoadManifest(c.string())) return true;
    }
    engine::LogWarning("fonts: no fonts manifest found; using the basic system fonts");
    nlohmann::json basic = {{"fallback", {"NotoSans-Bold.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf"}}};
    LoadManifestJson(basic);
    // LoadManifestJson has just set this to true, but the built-in list is not to be reported as a
    // manifest found.
    manifestLoaded_ = false;
    return false;
}

// Finds a font by its bare file name, with exact case. The first call walks all search folders and
// indexes them; files added later are not seen until another manifest is loaded. As emplace keeps
// an existing entry, the earlier folder in search_ wins when two hold the same name.
std::string FontLibrary::FindFontFile(const std::string& name) {
    if (name.empty()) return {};
    if (!indexed_) {
        indexed_ = true;
        for (auto& dirName : search_) {
            std::string d = ExpandHome(dirName);
            if (d.empty()) continue;
            fs::path dir = d;
            if (dir.is_relative()) dir = engine::Resources::Get().resourcesRoot() / dir;
            std::error_code ec;
            if (!fs::is_directory(dir, ec)) continue;
            // Errors are taken as codes, so an unreadable folder ends its own walk without an
            // exception and the files found so far stay indexed.
            for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
                 !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                fileIndex_.emplace(it->path().filename().string(), it->path().string());
            }
        }
    }
    auto it = fileIndex_.find(name);
    return it == fileIndex_.end() ? std::string() : it->second;
}

// Opens a file once and shares it: the key is path and index, such as "/usr/share/fonts/a.ttf#0",
// so slots naming the same font get the same Face. Failures are stored as null, which keeps them
// from being retried and warned about on each lookup; CloseAll clears them.
FontLibrary::Face* FontLibrary::OpenFace(const FaceSpec& want) {
    std::string path = FindFontFile(want.file);
    std::string key = (path.empty() ? want.file : path) + "#" + std::to_string(want.index);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second.get();
    if (!ttfReady_) {
        if (!TextLibraries()) {
            faces_[key] = nullptr;
            return nullptr;
        }
        if (!Text().ttf.WasInit() && Text().ttf.Init() != 0) {
            engine::LogError(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
            faces_[key] = nullptr;
            return nullptr;
        }
        ttfReady_ = true;
    }
    if (path.empty()) {
        engine::LogWarning("fonts: font file not found: " + want.file);
        faces_[key] = nullptr;
        return nullptr;
    }
    TTF_Font* probe = Text().ttf.OpenFontIndex(path.c_str(), 24, want.index);
    if (!probe) {
        engine::LogWarning("fonts: cannot open " + path + ": " + TTF_GetError());
        faces_[key] = nullptr;
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->path = path;
    face->index = want.index;
    face->probe = probe;
    // Registering the probe under outline 0 hands it to the map for closing and lets Font use it
    // for plain text. Font may resize it, which does not matter to coverage queries.
    face->fonts[0] = {probe, 24};
    Face* raw = face.get();
    faces_[key] = std::move(face);
    return raw;
}

// Unknown names share the default slot's entry, so their face numbers agree with it. If the
// default is not in the manifest either, its chain is just the fallback list. `loaded` is set
// before opening, so a slot without usable fonts logs its error once and then returns null. A
// returned slot has at least one face.
FontLibrary::Slot* FontLibrary::ResolveSlot(const std::string& name) {
    EnsureManifest();
    std::string slotName = specs_.count(name) ? name : defaultSlot_;
    auto& slot = slots_[slotName];
    if (!slot.loaded) {
        slot.loaded = true;
        engine::startup::Span span("fonts");
        if (auto it = specs_.find(slotName); it != specs_.end()) slot.chain = it->second;
        slot.chain.insert(slot.chain.end(), fallback_.begin(), fallback_.end());
        if (!OpenNext(slot)) engine::LogError("fonts: slot " + slotName + " has no usable font");
    }
    return slot.faces.empty() ? nullptr : &slot;
}

// Moves along the chain until one new face opens, passing over failures and fonts the slot already
// holds, as when a file is both in the slot and in the fallback. faces and at run in parallel,
// at[i] being the chain position of faces[i]: for a chain a, missing, b they end as a, b and 0, 2,
// with next at 3.
bool FontLibrary::OpenNext(Slot& slot) {
    while (slot.next < slot.chain.size()) {
        Face* f = OpenFace(slot.chain[slot.next++]);
        if (f && std::find(slot.faces.begin(), slot.faces.end(), f) == slot.faces.end()) {
            slot.faces.push_back(f);
            slot.at.push_back(slot.next - 1);
            return true;
        }
    }
    return false;
}

// The loop has no bound of its own: it ends at the first face with the character, or with -1 when
// the chain has run out. A character that no font has therefore opens the whole chain.
int FontLibrary::FindFace(Slot& slot, char32_t cp) {
    for (size_t i = 0;; ++i) {
        if (i == slot.faces.size() && !OpenNext(slot)) return -1;
        if (Provides(slot.faces[i], cp)) return int(i);
    }
}

bool FontLibrary::LoadSlot(const std::string& slot) {
    EnsureManifest();
    if (!specs_.count(slot)) engine::LogWarning("fonts: unknown font slot " + slot + ", using " + defaultSlot_);
    return ResolveSlot(slot) != nullptr;
}

// Does not load the manifest itself, so it knows no slots until another call has done so.
bool FontLibrary::HasSlot(const std::string& slot) const { return specs_.count(slot) != 0; }

std::vector<std::string> FontLibrary::SlotNames() const {
    std::vector<std::string> names;
    for (auto& [n, s] : specs_) names.push_back(n);
    return names;
}

// Opens the rest of the chain in order to list it, so it costs more than a lookup. ReleaseUndrawn
// can let go of faces opened this way that drew nothing.
std::vector<std::string> FontLibrary::ChainFiles(const std::string& slot) {
    std::vector<std::string> out;
    Slot* s = ResolveSlot(slot);
    if (s)
        while (OpenNext(*s)) {
        }
    if (s)
        for (Face* f : s->faces) {
            std::string name = f->path;
            if (f->index) name.append("#").append(std::to_string(f->index));
            out.push_back(std::move(name));
        }
    return out;
}

// The answer is kept per face and lives as long as the face does, so text that repeats its
// characters asks SDL_ttf once for each.
bool FontLibrary::Provides(Face* face, char32_t cp) {
    auto it = face->coverage.find(cp);
    if (it != face->coverage.end()) return it->second;
    bool has = Text().ttf.GlyphIsProvided32(face->probe, Uint32(cp)) != 0;
    face->coverage.emplace(cp, has);
    return has;
}

int FontLibrary::FaceFor(const std::string& slot, char32_t cp) {
    Slot* s = ResolveSlot(slot);
    return s ? FindFace(*s, cp) : -1;
}

// Starts a new run when the face changes or when a second script appears, even if one face draws
// both, because shaping needs a single script and direction. A Latin word, a space and an Arabic
// word give two runs: the space stays with the Latin one, and the second is right-to-left. Runs
// keep the order of the text; nothing is reordered here.
std::vector<TextRun> FontLibrary::Segment(const std::string& slotName, std::u32string_view text) {
    std::vector<TextRun> runs;
    Slot* s = ResolveSlot(slotName);
    if (!s) return runs;
    Script runScript = Script::Neutral;
    for (char32_t cp : text) {
        Script cls = Classify(cp);
        bool hasRun = !runs.empty();
        int current = hasRun ? runs.back().face : -1;
        int face = -1;
        // Marks and neutral characters stay with the run they follow when its
        // face can draw them, so a word is not split between fonts.
        if ((cls == Script::Mark || cls == Script::Neutral) && hasRun && Provides(s->faces[size_t(current)], cp))
            face = current;
        if (face < 0) face = FindFace(*s, cp);
        if (face < 0) {
            // Control characters such as newlines are not reported. Others are reported once per
            // character, whichever slot met them first.
            if (cp >= 0x20 && !reportedMissing_[cp]) {
                reportedMissing_[cp] = true;
                char buf[16];
                std::snprintf(buf, sizeof buf, "U+%04X", unsigned(cp));
                engine::LogWarning(std::string("fonts: no font of slot ") + slotName + " draws " + buf);
            }
            // The character is kept rather than dropped, on the current face or the first one, so
            // the runs together still hold the whole text and their face numbers stay valid.
            face = hasRun ? current : 0;
        }
        bool strong = cls != Script::Mark && cls != Script::Neutral;
        bool newRun = !hasRun || face != current || (strong && runScript != Script::Neutral && cls != runScript);
        if (newRun) {
            runs.push_back({face, {}, "Zyyy", false});
            runScript = Script::Neutral;
        }
        // A run opened by neutral characters takes the script of its first strong one: "12a" in
        // one face is a single "Latn" run, not two.
        if (strong && runScript == Script::Neutral) {
            runScript = cls;
            runs.back().script = ScriptTag(cls);
            runs.back().rtl = cls == Script::Arabic;
        }
        runs.back().text.push_back(cp);
    }
    return runs;
}

// `face` must come from Segment or FaceFor for the same slot; a number out of range gives null.
// The font returned is shared by all callers with the same face and outline, and a later call with
// another px resizes it, so it should be used before the next request.
TTF_Font* FontLibrary::Font(const std::string& slot, int face, int px, int outline) {
    Slot* s = ResolveSlot(slot);
    if (!s || face < 0 || size_t(face) >= s->faces.size()) return nullptr;
    Face* f = s->faces[size_t(face)];
    f->lastUse = frame_;
    px = std::clamp(px, 1, 1024);
    outline = std::clamp(outline, 0, 255);
    if (auto it = f->fonts.find(outline); it != f->fonts.end()) {
        Face::Sized& sized = it->second;
        // Resizing only on a real change matters, since SDL_ttf discards its rendered glyphs when
        // the size is set. On failure px keeps its old value, so the next call tries again.
        if (sized.px != px) {
            if (Text().ttf.SetFontSize(sized.font, px) != 0) {
                engine::LogWarning("fonts: cannot size " + f->path + " to " + std::to_string(px) + ": " + TTF_GetError());
                return nullptr;
            }
            sized.px = px;
        }
        return sized.font;
    }
    engine::startup::Span span("fonts");
    TTF_Font* font = Text().ttf.OpenFontIndex(f->path.c_str(), px, f->index);
    if (!font) {
        engine::LogWarning("fonts: cannot open " + f->path + " at " + std::to_string(px) + ": " + TTF_GetError());
        return nullptr;
    }
    if (outline > 0) Text().ttf.SetFontOutline(font, outline);
    f->fonts[outline] = {font, px};
    return font;
}

// The face must be idle for more than idleFrames: at frame 1000 with a limit of 600, one last used
// at 300 goes and one used at 400 stays. A face not drawn yet has lastUse 0 and so counts as idle
// since frame 0.
bool FontLibrary::ReleaseIdle(std::uint64_t idleFrames) {
    return Release([&](const Face& f) { return frame_ - f.lastUse > idleFrames; });
}

bool FontLibrary::ReleaseUndrawn() {
    return Release([](const Face& f) { return f.lastUse == 0; });
}

// Lets faces go only from the end of a slot's list and keeps the first, so the numbers of the
// remaining faces do not shift; an idle face before a busy one stays. With at = 0, 2, 3 and the
// last two idle, one face is kept and next returns to 2. True means that some list became shorter,
// so runs and fonts obtained earlier may no longer be valid.
template <typename Idle>
bool FontLibrary::Release(Idle idle) {
    bool any = false;
    for (auto& [name, slot] : slots_) {
        size_t keep = slot.faces.size();
        while (keep > 1 && idle(*slot.faces[keep - 1])) --keep;
        if (keep == slot.faces.size()) continue;
        any = true;
        // The chain is tried again from the first face let go, in its order.
        slot.next = slot.at[keep];
        slot.faces.resize(keep);
        slot.at.resize(keep);
    }
    // A face dropped by one slot may still serve another, so it is closed only when no slot's list
    // contains it.
    std::unordered_set<const Face*> held;
    for (auto& [name, slot] : slots_) held.insert(slot.faces.begin(), slot.faces.end());
    for (auto it = faces_.begin(); it != faces_.end();) {
        // Files that could not be opened stay remembered.
        if (it->second && !held.count(it->second.get()))
            it = faces_.erase(it);
        else
            ++it;
    }
    return any;
}

// Frees only the HarfBuzz objects; the fonts for drawing stay open.
void FontLibrary::ReleaseShapers() {
    for (auto& [key, face] : faces_)
        if (face) face->ReleaseShaper();
}

// Shapes the text as it would be segmented for drawing and counts the glyphs the fonts lack.
// Returns -1 when the slot has no font or a font file cannot be loaded for shaping. The shaper is
// built at a face's first use and kept until ReleaseShapers or the face's closing.
int FontLibrary::MissingGlyphs(const std::string& slot, std::string_view utf8) {
    Slot* s = ResolveSlot(slot);
    if (!s) return -1;
    int missing = 0;
    for (auto& run : Segment(slot, DecodeUtf8(utf8))) {
        Face* f = s->faces[size_t(run.face)];
        if (!f->hbFont) {
            f->blob = Text().hb.blob_create_from_file_or_fail(f->path.c_str());
            if (!f->blob) return -1;
            f->hbFace = Text().hb.face_create(f->blob, unsigned(f->index));
            f->hbFont = Text().hb.font_create(f->hbFace);
        }
        hb_buffer_t* buf = Text().hb.buffer_create();
        Text().hb.buffer_add_utf32(buf, reinterpret_cast<const uint32_t*>(run.text.data()), int(run.text.size()), 0,
                            int(run.text.size()));
        Text().hb.buffer_set_direction(buf, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        Text().hb.buffer_set_script(buf, Text().hb.script_from_string(run.script, -1));
        // Fills in only what is still unset, such as the language; the direction and script given
        // above remain.
        Text().hb.buffer_guess_segment_properties(buf);
        Text().hb.shape(f->hbFont, buf, nullptr, 0);
        unsigned count = 0;
        hb_glyph_info_t* info = Text().hb.buffer_get_glyph_infos(buf, &count);
        // After shaping, `codepoint` holds a glyph index instead of a character, and index 0 is
        // the font's missing-glyph box.
        for (unsigned i = 0; i < count; ++i)
            if (info[i].codepoint == 0) ++missing;
        Text().hb.buffer_destroy(buf);
    }
    return missing;
}

}  // namespace platform
