/*
 * Lays a kind's pictures out in a labelled grid on one PNG, so they can be looked over together.
 * Each picture is read back from the folder, turned into a cairo surface, and painted over a
 * checkerboard that shows through wherever it is transparent. The first picture that can't be read
 * or has the wrong size ends the run, and the sheet is written only after every cell is drawn.
 */
#include "tool/ReviewSheet.h"

#include "kit/Canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// The picture's straight-alpha bytes as a premultiplied cairo surface.
cairo_surface_t* surfaceOf(int width, int height, const std::vector<uint8_t>& rgba) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            // Cairo wants colour already multiplied by alpha, packed in a native-endian word with
            // alpha on top. Adding 127 rounds to nearest: channel 200 at alpha 128 gives 25727 /
            // 255 = 100.
            const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            const unsigned a = p[3];
            const unsigned r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo must be told that the pixels were changed behind its back.
    cairo_surface_mark_dirty(surface);
    return surface;
}

void checker(cairo_t* cr, double x, double y, double w, double h, double square) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    cairo_set_source_rgb(cr, 0.62, 0.62, 0.62);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.48, 0.48, 0.48);
    // The dark squares gather in one path for a single fill. The clip trims those that overhang:
    // at w = 128 and square = 12, the last column starts at 120 and would reach 132.
    for (int j = 0; j * square < h; ++j)
        for (int i = 0; i * square < w; ++i)
            if ((i + j) % 2) cairo_rectangle(cr, x + i * square, y + j * square, square, square);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace

bool writeReviewSheet(const std::vector<Recipe>& recipes, const std::string& folder, const std::string& out,
                      std::string* error) {
    if (recipes.empty()) {
        if (error) *error = "no pictures";
        return false;
    }
    int largest = 0;
    for (const Recipe& r : recipes) largest = std::max({largest, r.size.width, r.size.height});
    // Cells hold a picture at its own size up to 360 pixels; larger ones are shown smaller.
    const int cell = std::min(360, std::max(128, largest));
    const int label = 28, gap = 12;
    // Ten pictures give sqrt(16) = 4 columns, and rounding up gives 3 rows.
    const int columns =
        std::max(1, std::min(static_cast<int>(std::ceil(std::sqrt(recipes.size() * 1.6))), 12));
    const int rows = static_cast<int>((recipes.size() + columns - 1) / columns);
    const int width = columns * (cell + gap) + gap;
    const int height = rows * (cell + label + gap) + gap;
    Canvas sheet(width, height);
    cairo_t* cr = sheet.cr();
    cairo_set_source_rgb(cr, 0.86, 0.86, 0.86);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    for (size_t i = 0; i < recipes.size(); ++i) {
        const Recipe& recipe = recipes[i];
        const double x = gap + static_cast<double>(i % columns) * (cell + gap);
        const double y = gap + static_cast<double>(i / columns) * (cell + label + gap);
        checker(cr, x, y, cell, cell, 12);
        int w = 0, h = 0;
        std::vector<uint8_t> rgba;
        std::string why;
        if (!readPng(folder + "/" + recipe.name, w, h, rgba, &why)) {
            if (error) *error = recipe.name + ": " + why;
            return false;
        }
        cairo_surface_t* picture = surfaceOf(w, h, rgba);
        // Capped at 1, so small pictures are never enlarged. In a 360 cell, a 720x360 picture gets
        // k = 0.5 and sits 90 pixels down.
        const double k =
            std::min(1.0, std::min(static_cast<double>(cell) / w, static_cast<double>(cell) / h));
        cairo_save(cr);
        cairo_translate(cr, x + (cell - w * k) / 2.0, y + (cell - h * k) / 2.0);
        cairo_scale(cr, k, k);
        cairo_set_source_surface(cr, picture, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
        // The name, its folder dropped, shrunk to fit the cell.
        std::string name = recipe.name.substr(recipe.name.rfind('/') + 1);
        double size = 13.0;
        cairo_text_extents_t extents;
        // Steps down by half a point and stops at 7 even if the name is still too wide.
        for (;;) {
            cairo_set_font_size(cr, size);
            cairo_text_extents(cr, name.c_str(), &extents);
            if (extents.width <= cell || size <= 7.0) break;
            size -= 0.5;
        }
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        // Subtracting x_bearing centres the ink itself, not the text origin.
        cairo_move_to(cr, x + (cell - extents.width) / 2.0 - extents.x_bearing, y + cell + 18);
        cairo_show_text(cr, name.c_str());
        // Checked against the PNG's real size, so a stale file fails the sheet.
        if (recipe.size.width != w || recipe.size.height != h) {
            if (error) *error = recipe.name + ": the file is not the recipe's size";
            return false;
        }
    }
    cairo_new_path(cr);
    return writePng(out, width, height, sheet.rgba(), error);
}

}  // namespace pictures
