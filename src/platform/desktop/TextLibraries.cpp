/*
 * Fills one table with entry points of SDL2_ttf, HarfBuzz and FriBidi, looked up by name at run
 * time. Load does the binding and is handed to a LibraryLoad; TextLibraries gives out the table
 * only once that object reports itself ready. The result is all or nothing: a single library or
 * function that cannot be found leaves callers with null, which they must check for.
 */
#include "platform/TextLibraries.h"

#include <atomic>

#include "engine/Log.h"
#include "engine/desktop/SharedLibrary.h"

namespace platform {
namespace {

// Written in place as Load goes along, so a failed load can leave it partly filled; TextLibraries
// is the one way to it from outside, and only after success.
TextApi api{};

bool Load(std::string& why) {
    engine::desktop::SharedLibrary ttf, hb, bidi;
    auto& t = api.ttf;
    auto& h = api.hb;
    auto& b = api.bidi;
    // The chain stops at the first open or bind that fails, and the error is read right after it.
    // A function added to the table needs its own link here, or it is never bound.
    bool ok =
        ttf.Open("libSDL2_ttf-2.0.so.0") && ttf.Bind(t.Init, "TTF_Init") && ttf.Bind(t.WasInit, "TTF_WasInit") &&
        ttf.Bind(t.Quit, "TTF_Quit") && ttf.Bind(t.OpenFontIndex, "TTF_OpenFontIndex") &&
        ttf.Bind(t.CloseFont, "TTF_CloseFont") && ttf.Bind(t.GlyphIsProvided32, "TTF_GlyphIsProvided32") &&
        ttf.Bind(t.SetFontSize, "TTF_SetFontSize") && ttf.Bind(t.SetFontOutline, "TTF_SetFontOutline") &&
        ttf.Bind(t.SetFontScriptName, "TTF_SetFontScriptName") &&
        ttf.Bind(t.SetFontDirection, "TTF_SetFontDirection") && ttf.Bind(t.SizeUTF8, "TTF_SizeUTF8") &&
        ttf.Bind(t.FontLineSkip, "TTF_FontLineSkip") && ttf.Bind(t.FontAscent, "TTF_FontAscent") &&
        ttf.Bind(t.FontHeight, "TTF_FontHeight") && ttf.Bind(t.RenderUTF8_Blended, "TTF_RenderUTF8_Blended");
    if (!ok) {
        why = ttf.error();
        return false;
    }
    ok = hb.Open("libharfbuzz.so.0") &&
         hb.Bind(h.blob_create_from_file_or_fail, "hb_blob_create_from_file_or_fail") &&
         hb.Bind(h.blob_destroy, "hb_blob_destroy") && hb.Bind(h.face_create, "hb_face_create") &&
         hb.Bind(h.face_destroy, "hb_face_destroy") && hb.Bind(h.font_create, "hb_font_create") &&
         hb.Bind(h.font_destroy, "hb_font_destroy") && hb.Bind(h.buffer_create, "hb_buffer_create") &&
         hb.Bind(h.buffer_destroy, "hb_buffer_destroy") && hb.Bind(h.buffer_add_utf32, "hb_buffer_add_utf32") &&
         hb.Bind(h.buffer_set_direction, "hb_buffer_set_direction") &&
         hb.Bind(h.buffer_set_script, "hb_buffer_set_script") &&
         hb.Bind(h.buffer_guess_segment_properties, "hb_buffer_guess_segment_properties") &&
         hb.Bind(h.buffer_get_glyph_infos, "hb_buffer_get_glyph_infos") &&
         hb.Bind(h.script_from_string, "hb_script_from_string") && hb.Bind(h.shape, "hb_shape");
    if (!ok) {
        why = hb.error();
        return false;
    }
    // Reached only with the other two fully bound: when HarfBuzz fails, FriBidi is not tried and
    // the reason given is HarfBuzz's.
    ok = bidi.Open("libfribidi.so.0") && bidi.Bind(b.get_bidi_types, "fribidi_get_bidi_types") &&
         bidi.Bind(b.get_bracket_types, "fribidi_get_bracket_types") &&
         bidi.Bind(b.get_par_embedding_levels_ex, "fribidi_get_par_embedding_levels_ex") &&
         bidi.Bind(b.get_joining_types, "fribidi_get_joining_types") &&
         bidi.Bind(b.join_arabic, "fribidi_join_arabic") && bidi.Bind(b.shape, "fribidi_shape") &&
         bidi.Bind(b.reorder_line, "fribidi_reorder_line");
    if (!ok) why = bidi.error();
    return ok;
}

// Built before main, so it outlives a load still running at exit.
engine::desktop::LibraryLoad loading("load the text libraries", Load);

}  // namespace

const TextApi* TextLibraries() {
    std::string why;
    if (loading.Ready(&why)) return &api;
    // exchange hands back the earlier value, so among calls from several threads just one logs the
    // failure; the rest return null quietly.
    static std::atomic<bool> reported = false;
    if (!reported.exchange(true))
        engine::LogError("text: the text libraries cannot be loaded, texts are not drawn: " + why);
    return nullptr;
}

void LoadTextLibrariesAhead() { loading.LoadAhead(); }

}  // namespace platform
