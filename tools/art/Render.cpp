#include "Render.h"

#include <librsvg/rsvg.h>

namespace tools::art {

cairo_surface_t* RenderSvg(const std::string& svg, int w, int h, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!handle) {
        error = err ? err->message : "cannot parse SVG";
        if (err) g_error_free(err);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(w), double(h)};
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        error = err ? err->message : "cannot render SVG";
        if (err) g_error_free(err);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace tools::art

// Fontconfig (reached through librsvg's text layout) keeps its caches for the
// life of the process; the leak checker of the sanitizer build would report
// them at exit and fail every content build, so they are suppressed here.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
