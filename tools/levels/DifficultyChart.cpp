// difficulty-chart: a PNG of the build report's difficulty figure against the
// level number (main levels, their running mean, and the special levels at
// the main level after which each opens).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "Registry.h"
#include "common/Files.h"

namespace tools {
namespace {

struct Point2 {
    double x, y;
};

// Reads the report's levels.csv and uses three of its fields: the level group (0), the position in
// that group (1) and the difficulty figure (4).
int DifficultyChart(const std::vector<std::string>& args) {
    if (args.empty()) throw std::runtime_error("usage: difficulty-chart DIR --out FILE.png");
    std::string out = "difficulty.png";
    for (std::size_t i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out") out = args[i + 1];
        else throw std::runtime_error("unknown option " + args[i]);
    }
    std::istringstream csv(ReadFile(std::filesystem::path(args[0]) / "report" / "levels.csv"));
    std::string line;
    std::getline(csv, line);  // header
    std::vector<Point2> main, special;
    while (std::getline(csv, line)) {
        std::vector<std::string> f;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, ',')) f.push_back(cell);
        // Blank and short rows are skipped before the fields are indexed. A field that is not a
        // number still makes std::stod throw.
        if (f.size() < 5) continue;
        double pos = std::stod(f[1]), figure = std::stod(f[4]);
        // Rows of any other group are left out of the chart. A special level is placed at ten
        // times its number, so special level 5 stands at main level 50.
        if (f[0] == "main") main.push_back({pos, figure});
        else if (f[0] == "special") special.push_back({pos * 10, figure});
    }
    if (main.empty()) throw std::runtime_error("no main levels in the report");
    const int w = 900, h = 420, left = 60, right = 20, top = 36, bottom = 50;
    // The last main row alone sets the right end of the axis, so the main rows have to come in
    // rising order.
    double maxX = main.back().x;
    // Level 1 falls on the left margin and maxX on the right one, at 880. The floor of 1 avoids a
    // division by zero when the report holds only level 1.
    auto X = [&](double v) { return left + (w - left - right) * (v - 1) / std::max(1.0, maxX - 1); };
    // Cairo's y points down, so the scale is turned over: figure 0 lies at 370, 50 at 203 and 100
    // at 36.
    auto Y = [&](double v) { return h - bottom - (h - top - bottom) * v / 100; };
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 12);
    cairo_set_line_width(cr, 1);
    for (int v = 0; v <= 100; v += 20) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.9);
        cairo_move_to(cr, left, Y(v));
        cairo_line_to(cr, w - right, Y(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
        cairo_move_to(cr, left - 28, Y(v) + 4);
        cairo_show_text(cr, std::to_string(v).c_str());
    }
    // The first step is 49 and the later ones 50, which puts the labels at 1, 50, 100, 150 and so
    // on.
    for (int n = 1; n <= maxX; n += n == 1 ? 49 : 50) {
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.35);
        cairo_move_to(cr, X(n) - 8, h - bottom + 18);
        cairo_show_text(cr, std::to_string(n).c_str());
    }
    cairo_move_to(cr, w / 2.0 - 40, h - 12);
    cairo_show_text(cr, "main level");
    cairo_set_font_size(cr, 14);
    cairo_move_to(cr, left, 22);
    cairo_show_text(cr, "Difficulty figure: main levels (dots), their mean over 15 levels (line), special levels (diamonds)");
    cairo_set_source_rgb(cr, 0.45, 0.6, 0.9);
    for (const Point2& p : main) {
        // Filling clears the path, so each dot starts afresh and no line joins it to the one
        // before.
        cairo_arc(cr, X(p.x), Y(p.y), 2.4, 0, 6.2832);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.12, 0.2, 0.55);
    cairo_set_line_width(cr, 2.5);
    for (std::size_t i = 0; i < main.size(); ++i) {
        // The window runs seven levels to each side, with b exclusive. It shrinks at the ends
        // instead of padding: the first mean covers eight levels, and the divisor b - a follows
        // that.
        std::size_t a = i >= 7 ? i - 7 : 0, b = std::min(main.size(), i + 8);
        double sum = 0;
        for (std::size_t k = a; k < b; ++k) sum += main[k].y;
        double mean = sum / static_cast<double>(b - a);
        // The whole curve is one path, stroked once after the loop, so only the first point may be
        // a move.
        if (i == 0) cairo_move_to(cr, X(main[i].x), Y(mean));
        else cairo_line_to(cr, X(main[i].x), Y(mean));
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.85, 0.3, 0.35);
    for (const Point2& p : special) {
        double x = X(p.x), y = Y(p.y);
        cairo_move_to(cr, x, y - 6);
        cairo_line_to(cr, x + 6, y);
        cairo_line_to(cr, x, y + 6);
        cairo_line_to(cr, x - 6, y);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    cairo_status_t st = cairo_surface_write_to_png(s, out.c_str());
    cairo_surface_destroy(s);
    // The status is kept while the surface is released, then turned into an error for the caller.
    if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + out);
    std::printf("%s\n", out.c_str());
    return 0;
}

RegisterCommand chartCmd("difficulty-chart", "difficulty-chart DIR [--out FILE.png]  (the build report's difficulty figure)",
                         DifficultyChart);

}  // namespace
}  // namespace tools
