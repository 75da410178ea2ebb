// preview: renders one composed scene to a PNG, for working on the art.
#include <cairo.h>

#include <cstdio>
#include <stdexcept>

#include "Registry.h"
#include "common/Image.h"
#include "common/Rng.h"
#include "levels/Themes.h"

namespace tools {
namespace {

// Options are read as name and value pairs, and an unknown name throws. Each scene is drawn at
// full size on its own surface and then painted onto a shared sheet.
int Preview(const std::vector<std::string>& args) {
    std::string theme = "meadow", out = "preview.png";
    std::uint64_t seed = 1;
    int count = 1;
    double ramp = 0;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--theme") theme = args[i + 1];
        else if (args[i] == "--seed") seed = std::stoull(args[i + 1]);
        else if (args[i] == "--out") out = args[i + 1];
        else if (args[i] == "--count") count = std::stoi(args[i + 1]);
        else if (args[i] == "--ramp") ramp = std::stod(args[i + 1]);
        else throw std::runtime_error("unknown option " + args[i]);
    }
    // A grid of `count` scenes, two across, at half size.
    int cols = count > 1 ? 2 : 1, rows = (count + cols - 1) / cols;
    // Three scenes give two columns and two rows at half size. A cell is 460 by 307, since 460.5
    // is cut down, and the sheet is 920 by 614.
    double scale = count > 1 ? 0.5 : 1.0;
    int cw = static_cast<int>(921 * scale), ch = static_cast<int>(614 * scale);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw * cols, ch * rows);
    for (int i = 0; i < count; ++i) {
        // Each scene has its own generator, seeded by its position, so scene i of a grid can be
        // made alone by passing the seed plus i with the same theme and ramp.
        Rng rng(seed + static_cast<std::uint64_t>(i), theme);
        pict::Scene s = pict::ComposeTheme(theme, rng, ramp);
        cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 921, 614);
        cairo_t* cr = cairo_create(one);
        pict::DrawScene(cr, s);
        cairo_destroy(cr);
        cairo_t* sc = cairo_create(sheet);
        cairo_translate(sc, (i % cols) * cw, (i / cols) * ch);
        cairo_scale(sc, scale, scale);
        // The source is set after the translate and scale, so its origin lands on the corner of
        // the cell and it shrinks with it.
        cairo_set_source_surface(sc, one, 0, 0);
        cairo_paint(sc);
        cairo_destroy(sc);
        cairo_surface_destroy(one);
    }
    cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    std::printf("%s\n", out.c_str());
    return 0;
}

RegisterCommand previewCmd("preview", "preview [--theme NAME] [--seed N] [--count N] [--ramp 0..1] [--out FILE.png]", Preview);

}  // namespace
}  // namespace tools
