// Build step "art" (UI/<theme>/<name>.png) and the "art-sheet" command, which
// draws every piece of a theme on one contact sheet for review.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "Catalog.h"
#include "Registry.h"
#include "Render.h"

namespace tools::art {
namespace {

namespace fs = std::filesystem;

// Renders every asset with a few workers; `done` receives each surface and must
// be safe to call from several threads at once.
template <typename Fn>
int RenderAll(const AssetList& assets, Fn done) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logLock;
    // hardware_concurrency may return 0 when it cannot tell, which becomes one worker; 16 threads
    // become 8.
    unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) {
        pool.emplace_back([&] {
            // The atomic increment hands each index to one worker. Each worker stops at its first
            // index past the end, so 10 assets and 4 workers leave next at 14.
            for (size_t i; (i = next++) < assets.size();) {
                std::string error;
                cairo_surface_t* s = RenderSvg(assets[i].svg, assets[i].w, assets[i].h, error);
                if (!s) {
                    // One failed piece is logged and counted, and the worker goes on with the
                    // next. The lock only keeps log lines apart; done must guard its own data.
                    std::lock_guard<std::mutex> g(logLock);
                    std::fprintf(stderr, "art: %s/%s: %s\n", assets[i].folder.c_str(), assets[i].name.c_str(), error.c_str());
                    ++failures;
                    continue;
                }
                if (!done(i, s)) ++failures;
                // The surface is released whatever done returned, so a callback that wants to keep
                // it must take its own reference.
                cairo_surface_destroy(s);
            }
        });
    }
    // The workers use this function's locals by reference, and failures is final only once they
    // have all ended.
    for (auto& t : pool) t.join();
    return failures ? 1 : 0;
}

int BuildArt(const BuildContext& ctx) {
    AssetList assets = Catalog();
    // Folders are made before the workers start, so the callback only has to write files.
    for (auto& a : assets) fs::create_directories(ctx.assets() / "UI" / a.folder);
    return RenderAll(assets, [&](size_t i, cairo_surface_t* s) {
        fs::path file = ctx.assets() / "UI" / assets[i].folder / (assets[i].name + ".png");
        if (cairo_surface_write_to_png(s, file.c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "art: cannot write %s\n", file.c_str());
            return false;
        }
        return true;
    });
}

// At order 70 the art is drawn before the settings step, which is at 90.
RegisterStep artStep("art", 70, BuildArt);

// Contact sheet: the theme's art (and the shared art) in labelled cells on the
// theme's own background colour, grouped as in docs/art.md.
int Sheet(const Palette& p, const fs::path& file, const std::string& onlyGroup) {
    AssetList all = Catalog(), mine;
    for (auto& a : all)
        if ((a.folder == p.folder || a.folder == "Common") && (onlyGroup.empty() || a.group == onlyGroup)) mine.push_back(a);
    const int cols = 8, cell = 230, label = 34, pad = 14, head = 110;
    // A vector, not a map, keeps the groups in the order they first appear. They hold indexes into
    // mine, which must not change from here on.
    std::vector<std::pair<std::string, std::vector<size_t>>> groups;
    for (size_t i = 0; i < mine.size(); ++i) {
        auto it = std::find_if(groups.begin(), groups.end(), [&](auto& g) { return g.first == mine[i].group; });
        if (it == groups.end()) groups.push_back({mine[i].group, {i}});
        else it->second.push_back(i);
    }
    int height = head;
    // Rows are rounded up: 9 pieces in 8 columns make (9 + 7) / 8 = 2 rows, so the group takes 40
    // + 2 * 264 = 568. The step of y at the end of the drawing loop must use the same sum, or the
    // sheet's height will not fit its content.
    for (auto& g : groups) height += 40 + int((g.second.size() + cols - 1) / cols) * (cell + label);
    const int width = cols * cell + 2 * pad;
    std::map<size_t, cairo_surface_t*> rendered;
    std::mutex lock;
    int rc = RenderAll(mine, [&](size_t i, cairo_surface_t* s) {
        std::lock_guard<std::mutex> g(lock);
        // RenderAll destroys its reference after this returns, so another is taken here. The lock
        // guards the map, as workers call this at the same time; the sheet itself is drawn later
        // on one thread.
        rendered[i] = cairo_surface_reference(s);
        return true;
    });
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height + pad);
    cairo_t* cr = cairo_create(sheet);
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, 0, height);
    cairo_pattern_add_color_stop_rgb(bg, 0, p.bgTop.r, p.bgTop.g, p.bgTop.b);
    cairo_pattern_add_color_stop_rgb(bg, 1, p.bgBottom.r, p.bgBottom.g, p.bgBottom.b);
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    Color ink = p.night ? Color::Hex("#ffffff") : Color::Hex("#3b2a33");
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
    cairo_set_font_size(cr, 44);
    cairo_move_to(cr, pad, 70);
    cairo_show_text(cr, ("Quibbly UI art: " + p.folder + " + Common").c_str());
    int y = head;
    for (auto& g : groups) {
        cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
        cairo_set_font_size(cr, 26);
        cairo_move_to(cr, pad, y + 28);
        cairo_show_text(cr, g.first.c_str());
        y += 40;
        for (size_t k = 0; k < g.second.size(); ++k) {
            size_t i = g.second[k];
            // The integer division gives the row before it becomes a double: k = 9 is column 1,
            // row 1, so x0 = 14 + 230 = 244 and y0 = y + 264.
            double x0 = pad + double(k % cols) * cell, y0 = y + double(k / cols) * (cell + label);
            cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, 0.07);
            cairo_rectangle(cr, x0 + 4, y0 + 4, cell - 8, cell - 8);
            cairo_fill(cr);
            // A piece that failed to render is not in the map. Its cell and label are still drawn,
            // and rc carries the failure.
            if (auto it = rendered.find(i); it != rendered.end()) {
                // Pieces are shrunk to fit but never enlarged: 420 x 210 gets min(210 / 420, 210 /
                // 210) = 0.5, while a small icon keeps its size.
                double sc = std::min(1.0, std::min((cell - 20.0) / mine[i].w, (cell - 20.0) / mine[i].h));
                // Save and restore stop the shift and scale from adding up from cell to cell.
                cairo_save(cr);
                cairo_translate(cr, x0 + (cell - mine[i].w * sc) / 2, y0 + (cell - mine[i].h * sc) / 2);
                cairo_scale(cr, sc, sc);
                cairo_set_source_surface(cr, it->second, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }
            // Back to full ink, since the cell's background was filled at 0.07 opacity.
            cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
            cairo_set_font_size(cr, 15);
            std::string text = (mine[i].folder == "Common" ? "C/" : "") + mine[i].name;
            cairo_text_extents_t ext;
            cairo_text_extents(cr, text.c_str(), &ext);
            cairo_move_to(cr, x0 + (cell - ext.x_advance) / 2, y0 + cell + 20);
            cairo_show_text(cr, text.c_str());
        }
        y += int((g.second.size() + cols - 1) / cols) * (cell + label);
    }
    // Releases the references taken in the RenderAll callback.
    for (auto& [i, s] : rendered) cairo_surface_destroy(s);
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) std::fprintf(stderr, "art-sheet: cannot write %s\n", file.c_str());
    // The sheet is written even when some pieces failed, so the caller then gets rc; a failed
    // write gives 1 in any case.
    return ok ? rc : 1;
}

int ArtSheet(const std::vector<std::string>& args) {
    fs::path dir = "docs";
    std::string group;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--group" && i + 1 < args.size()) group = args[++i];
        else dir = args[i];
    }
    fs::create_directories(dir);
    int rc = Sheet(Starlight(), dir / "art_starlight.png", group);
    // The second sheet is drawn even if the first failed, and |= keeps that failure in the exit
    // code.
    rc |= Sheet(Flower(), dir / "art_flower.png", group);
    return rc;
}

// Prints the asset table of docs/art.md: one row per name, with the folders that hold it.
int ArtTable(const std::vector<std::string>&) {
    // Rows point into all, so that list must stay unchanged while they are in use.
    struct Row { const Asset* a; bool star = false, flower = false, common = false; };
    AssetList all = Catalog();
    std::vector<std::string> groups;
    std::vector<Row> rows;
    for (auto& a : all) {
        if (std::find(groups.begin(), groups.end(), a.group) == groups.end()) groups.push_back(a.group);
        // Matching is by name alone, so a name found in both themes shares one row. Its size,
        // group and use are those of the asset met first.
        auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.a->name == a.name; });
        // insert may move the rows, so the iterator is taken from its result.
        if (it == rows.end()) it = rows.insert(rows.end(), Row{&a});
        (a.folder == "Common" ? it->common : a.folder == "Flower_Theme" ? it->flower : it->star) = true;
    }
    for (auto& g : groups) {
        std::printf("\n### %s\n\n| Name | Size | Folder | Use |\n|---|---|---|---|\n", g.c_str());
        for (auto& r : rows) {
            if (r.a->group != g) continue;
            // Common is tested first and wins over the theme flags.
            const char* where = r.common ? "Common" : (r.star && r.flower) ? "both themes" : r.star ? "Starlight_Theme only" : "Flower_Theme only";
            std::printf("| `%s` | %d x %d | %s | %s |\n", r.a->name.c_str(), r.a->w, r.a->h, where, r.a->use.c_str());
        }
    }
    return 0;
}

// Constructing these objects at program start is what registers the two commands.
RegisterCommand sheetCmd("art-sheet", "art-sheet [DIR] [--group NAME]  (contact sheets of the UI art, default docs/)", ArtSheet);
RegisterCommand tableCmd("art-table", "art-table  (prints the UI art table for docs/art.md)", ArtTable);

}  // namespace
}  // namespace tools::art
