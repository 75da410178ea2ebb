// contact-sheet: a PNG of built levels, each as the game shows it (first
// picture above the second) with every difference region outlined.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "Registry.h"
#include "common/Files.h"
#include "common/Image.h"
#include "common/Region.h"
#include "levels/ContentPaths.h"
#include "state/LevelFormat.h"

namespace tools {
namespace {

// Draws one region's outline over a picture shown at the given scale. The path is built in picture
// pixels under a scaled, moved and turned matrix, but stroked after that matrix is gone.
void Outline(cairo_t* cr, const Region& r, double scale) {
    cairo_save(cr);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, r.cx, r.cy);
    // Counter-clockwise on screen with y pointing down.
    cairo_rotate(cr, -r.angle * 3.14159265358979323846 / 180);
    // Type 0 is a rectangle with corners rounded by a fifth of its shorter side. Every other type
    // is drawn as the ellipse that fills w by h, whatever its real mark shape.
    if (r.type == 0) {
        double w = r.w, h = r.h, rad = std::min(w, h) * 0.2;
        // Without a fresh sub-path the first arc would be joined by a line to any current point
        // left by earlier drawing.
        cairo_new_sub_path(cr);
        cairo_arc(cr, w / 2 - rad, -h / 2 + rad, rad, -M_PI / 2, 0);
        cairo_arc(cr, w / 2 - rad, h / 2 - rad, rad, 0, M_PI / 2);
        cairo_arc(cr, -w / 2 + rad, h / 2 - rad, rad, M_PI / 2, M_PI);
        cairo_arc(cr, -w / 2 + rad, -h / 2 + rad, rad, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
    } else {
        cairo_scale(cr, r.w / 2, r.h / 2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_close_path(cr);
    }
    // Cairo keeps the path across a restore, so the outline stays in place while the pen returns
    // to sheet pixels. Stroking before this would thin the line with the scale and distort it on
    // stretched ellipses.
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_line_width(cr, 4.5);
    // The path is kept for the second, narrower stroke. A 4.5 wide dark line under a 2.5 wide red
    // one leaves a dark rim of 1 pixel on each side.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgb(cr, 1.0, 0.25, 0.35);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
}

// Empty pieces are dropped, so "a,,b," gives just a and b.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, sep))
        if (!item.empty()) out.push_back(item);
    return out;
}

// The first argument is the build folder and the rest are read as option and value pairs. Levels
// come from --ids or, when that gives none, from a sample of the server lists.
int ContactSheet(const std::vector<std::string>& args) {
    if (args.empty()) throw std::runtime_error("usage: contact-sheet DIR --out FILE.png [--ids a,b,...]");
    ContentPaths paths(args[0]);
    std::string out = "contact_sheet.png";
    std::vector<std::string> ids;
    int columns = 4;
    double scale = 0.34;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") out = args[i + 1];
        else if (args[i] == "--ids") ids = Split(args[i + 1], ',');
        else if (args[i] == "--columns") columns = std::stoi(args[i + 1]);
        else if (args[i] == "--scale") scale = std::stod(args[i + 1]);
        else throw std::runtime_error("unknown option " + args[i]);
    }
    if (ids.empty()) {
        // Twelve levels across the content: main levels, special levels, albums.
        auto main = state::ParsePictureList(ReadFile(paths.ServerList("Main.txt")));
        auto special = state::ParsePictureList(ReadFile(paths.ServerList("Special.txt")));
        // Picks are spread evenly over the list: 300 entries give indices 0, 37, 75 and so on up
        // to 262. A list shorter than eight repeats some entries.
        for (std::size_t k = 0; k < 8 && !main.empty(); ++k) ids.push_back(main[(k * main.size()) / 8]);
        for (std::size_t k = 0; k < 2 && k < special.size(); ++k) ids.push_back(special[k]);
        for (const char* album : {"pet_01", "vector_01"})
            if (std::filesystem::exists(paths.ServerConfig(album))) ids.push_back(album);
    }
    // At the default scale of 0.34 a picture takes 313 by 208 pixels, so a tile with its label and
    // two pictures is 22 + 416 + 6 = 444 high.
    const int pw = static_cast<int>(921 * scale), ph = static_cast<int>(614 * scale);
    const int gap = 14, label = 22;
    const int tileW = pw, tileH = label + 2 * ph + 6;
    // Rounds up, so 12 levels in 4 columns need 3 rows and 13 need 4.
    int rows = (static_cast<int>(ids.size()) + columns - 1) / columns;
    int sw = gap + columns * (tileW + gap), sh = gap + rows * (tileH + gap);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, sw, sh);
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.99);
    cairo_paint(cr);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string& id = ids[i];
        double x = gap + static_cast<double>(i % columns) * (tileW + gap);
        double y = gap + static_cast<double>(i / columns) * (tileH + gap);
        auto cfg = state::ParseLevelConfig(ReadFile(paths.ServerConfig(id)));
        cairo_set_source_rgb(cr, 0.25, 0.2, 0.3);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_set_font_size(cr, 13);
        cairo_move_to(cr, x + 2, y + 15);
        std::string caption = id + "  (" + std::to_string(cfg.rows.size()) + " differences)";
        cairo_show_text(cr, caption.c_str());
        for (int k = 0; k < 2; ++k) {
            Image img;
            std::string name = k == 0 ? id : id + "-Modified";
            if (!DecodeWebp(ReadFile(paths.ServerPicture(name)), img)) throw std::runtime_error("cannot decode " + name);
            cairo_surface_t* pic = ToSurface(img);
            double py = y + label + k * (ph + 6);
            cairo_save(cr);
            cairo_translate(cr, x, py);
            // The inner save confines the scale to the picture itself. Outline applies the scale
            // on its own, so leaving it on here would shrink the regions twice.
            cairo_save(cr);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, pic, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
            for (const auto& row : cfg.rows) Outline(cr, Region::FromRow(row), scale);
            cairo_restore(cr);
            cairo_surface_destroy(pic);
        }
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
    cairo_surface_destroy(sheet);
    // Checked after the surface is released, so a failed write does not leak it.
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + out);
    std::printf("%s\n", out.c_str());
    return 0;
}

RegisterCommand sheetCmd("contact-sheet", "contact-sheet DIR [--out FILE.png] [--ids a,b,...] [--columns N] [--scale S]", ContactSheet);

}  // namespace
}  // namespace tools
