#pragma once
// The functions of SDL_ttf, HarfBuzz and FriBidi the texts call. The desktop
// build opens the three (and FreeType, GLib and the rest under them) at run
// time, ahead of need on another thread; the browser build links them and
// fills the same table with their functions.
#include <SDL2/SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <string>

namespace platform {

struct TextApi {
    struct {
        decltype(&TTF_Init) Init;
        decltype(&TTF_WasInit) WasInit;
        decltype(&TTF_Quit) Quit;
        decltype(&TTF_OpenFontIndex) OpenFontIndex;
        decltype(&TTF_CloseFont) CloseFont;
        decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32;
        decltype(&TTF_SetFontSize) SetFontSize;
        decltype(&TTF_SetFontOutline) SetFontOutline;
        decltype(&TTF_SetFontScriptName) SetFontScriptName;
        decltype(&TTF_SetFontDirection) SetFontDirection;
        decltype(&TTF_SizeUTF8) SizeUTF8;
        decltype(&TTF_FontLineSkip) FontLineSkip;
        decltype(&TTF_FontAscent) FontAscent;
        decltype(&TTF_FontHeight) FontHeight;
        decltype(&TTF_RenderUTF8_Blended) RenderUTF8_Blended;
    } ttf;
    struct {
        decltype(&hb_blob_create_from_file_or_fail) blob_create_from_file_or_fail;
        decltype(&hb_blob_destroy) blob_destroy;
        decltype(&hb_face_create) face_create;
        decltype(&hb_face_destroy) face_destroy;
        decltype(&hb_font_create) font_create;
        decltype(&hb_font_destroy) font_destroy;
        decltype(&hb_buffer_create) buffer_create;
        decltype(&hb_buffer_destroy) buffer_destroy;
        decltype(&hb_buffer_add_utf32) buffer_add_utf32;
        decltype(&hb_buffer_set_direction) buffer_set_direction;
        decltype(&hb_buffer_set_script) buffer_set_script;
        decltype(&hb_buffer_guess_segment_properties) buffer_guess_segment_properties;
        decltype(&hb_buffer_get_glyph_infos) buffer_get_glyph_infos;
        decltype(&hb_script_from_string) script_from_string;
        decltype(&hb_shape) shape;
    } hb;
    struct {
        decltype(&fribidi_get_bidi_types) get_bidi_types;
        decltype(&fribidi_get_bracket_types) get_bracket_types;
        decltype(&fribidi_get_par_embedding_levels_ex) get_par_embedding_levels_ex;
        decltype(&fribidi_get_joining_types) get_joining_types;
        decltype(&fribidi_join_arabic) join_arabic;
        decltype(&fribidi_shape) shape;
        decltype(&fribidi_reorder_line) reorder_line;
    } bidi;
};

// The libraries' functions, loaded once (waiting for a load started ahead);
// null when they cannot be loaded, the reason logged once. Any thread.
const TextApi* TextLibraries();
// Starts loading them on a thread of their own. Main thread only.
void LoadTextLibrariesAhead();
// For code holding a font or face: there are none unless the libraries loaded.
inline const TextApi& Text() { return *TextLibraries(); }

}  // namespace platform
