#pragma once
// Font slots: each slot name the texts use maps, through the fonts manifest, to
// a chain of font faces. For every run of text the first face in the chain that
// has the run's glyphs draws it, so every language's script is covered.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

typedef struct _TTF_Font TTF_Font;

namespace platform {

// A piece of text drawn with one face of a slot's chain.
struct TextRun {
    int face = 0;          // index into the slot's chain
    std::u32string text;
    const char* script = "Zyyy";  // ISO 15924 tag for the shaper
    bool rtl = false;      // unshaped Arabic letters: let the shaper join and reverse them
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    static FontLibrary& Get();

    // Reads a manifest file; on failure the previous manifest stays (logged).
    bool LoadManifest(const std::string& path);
    bool LoadManifestJson(const nlohmann::json& manifest);
    // Finds and reads the manifest once: the "fonts_manifest" setting, then
    // fonts.json under the assets root, then config/fonts.json.
    bool EnsureManifest();

    // Opens the faces of a slot; false (logged) when none of them can be used.
    bool LoadSlot(const std::string& slot);
    bool HasSlot(const std::string& slot) const;
    std::vector<std::string> SlotNames() const;
    // The slot used for names the manifest does not know.
    const std::string& defaultSlot() const { return defaultSlot_; }
    // The resolved file of each usable face of the slot's chain.
    std::vector<std::string> ChainFiles(const std::string& slot);

    // Chain index of the first face with a glyph for cp, or -1.
    int FaceFor(const std::string& slot, char32_t cp);
    // Splits text into runs of one face and one script.
    std::vector<TextRun> Segment(const std::string& slot, std::u32string_view text);
    // The face at a pixel size (and outline width), or null. One font serves
    // every size of a face and outline width: it keeps the size of the last call.
    TTF_Font* Font(const std::string& slot, int face, int px, int outline = 0);
    // Shapes each run of the text with HarfBuzz and counts the glyphs that come
    // out as .notdef; -1 when the slot has no usable face.
    int MissingGlyphs(const std::string& slot, std::string_view utf8);
    // Lets go of the shaper's faces MissingGlyphs made: each maps its whole
    // font file, and the pages it read stay resident while it lives.
    void ReleaseShapers();

    // Open faces and open fonts of them (one for each outline width), for the memory report.
    int openFaces() const;
    int openSizes() const;
    // The open faces' files, by name and face index ("x.ttc#1"), sorted.
    std::vector<std::string> openFaceFiles() const;

    // Drops every open font (sizes and faces); the manifest stays.
    void CloseAll();
    // The renderer's frame count, which stamps each face as it draws.
    void SetFrame(std::uint64_t frame) { frame_ = frame; }
    // Closes the faces no text was drawn with for more than `idleFrames`
    // frames, past each slot's first: they are opened again when a character
    // needs them. A face of a script's fallback holds its tables (a CJK one
    // over 2 MB) while texts are kept as textures anyway. True when any went.
    bool ReleaseIdle(std::uint64_t idleFrames);
    // Closes the faces past each slot's first that no text was drawn with:
    // those only searched for a character (a dump counting missing glyphs).
    bool ReleaseUndrawn();

private:
    struct Face;
    struct FaceSpec {
        std::string file;
        int index = 0;
    };
    // A slot opens the faces of its chain as characters need them: most
    // texts need only the first, and every face opened costs its file.
    struct Slot {
        std::vector<Face*> faces;    // usable faces opened so far, chain order
        std::vector<size_t> at;      // each one's place in `chain`
        std::vector<FaceSpec> chain;
        size_t next = 0;             // the first of `chain` not tried yet
        bool loaded = false;
    };

    Slot* ResolveSlot(const std::string& slot);
    // Opens the chain's next usable face; false when none is left.
    bool OpenNext(Slot& slot);
    // The first face of the slot that draws cp, opening further ones; -1 if none.
    int FindFace(Slot& slot, char32_t cp);
    Face* OpenFace(const FaceSpec& want);
    // Closes the faces past each slot's first that `idle` picks.
    template <typename Idle>
    bool Release(Idle idle);
    std::string FindFontFile(const std::string& name);
    bool Provides(Face* face, char32_t cp);

    std::map<std::string, std::vector<FaceSpec>> specs_;
    std::vector<FaceSpec> fallback_;
    std::vector<std::string> search_;
    std::string defaultSlot_ = "ARLRDBD";
    std::map<std::string, Slot> slots_;
    std::map<std::string, std::unique_ptr<Face>> faces_;  // by path#index
    std::unordered_map<std::string, std::string> fileIndex_;  // file name -> path
    bool indexed_ = false;
    bool manifestTried_ = false;
    bool manifestLoaded_ = false;
    bool ttfReady_ = false;
    std::map<char32_t, bool> reportedMissing_;
    std::uint64_t frame_ = 0;
};

// True for marks that draw on the letter before them.
bool IsCombiningMark(char32_t cp);

}  // namespace platform
