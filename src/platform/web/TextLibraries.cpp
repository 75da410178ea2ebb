/*
 * Gathers the SDL_ttf, HarfBuzz and FriBidi functions into one static table, built on the first
 * call and shared by later ones. The entries are positional, so each must keep the place TextApi
 * gives it.
 */
#include "platform/TextLibraries.h"

namespace platform {

const TextApi* TextLibraries() {
    static const TextApi api{
        {&TTF_Init, &TTF_WasInit, &TTF_Quit, &TTF_OpenFontIndex, &TTF_CloseFont, &TTF_GlyphIsProvided32,
         &TTF_SetFontSize, &TTF_SetFontOutline, &TTF_SetFontScriptName, &TTF_SetFontDirection, &TTF_SizeUTF8,
         &TTF_FontLineSkip, &TTF_FontAscent, &TTF_FontHeight, &TTF_RenderUTF8_Blended},
        {&hb_blob_create_from_file_or_fail, &hb_blob_destroy, &hb_face_create, &hb_face_destroy, &hb_font_create,
         &hb_font_destroy, &hb_buffer_create, &hb_buffer_destroy, &hb_buffer_add_utf32, &hb_buffer_set_direction,
         &hb_buffer_set_script, &hb_buffer_guess_segment_properties, &hb_buffer_get_glyph_infos,
         &hb_script_from_string, &hb_shape},
        {&fribidi_get_bidi_types, &fribidi_get_bracket_types, &fribidi_get_par_embedding_levels_ex,
         &fribidi_get_joining_types, &fribidi_join_arabic, &fribidi_shape, &fribidi_reorder_line}};
    return &api;
}

// Does nothing because the functions are linked in and no library has to be opened first.
void LoadTextLibrariesAhead() {}

}  // namespace platform
