// screens_contact_sheet FOLDER: every PNG of the folder (by name) scaled into one contact sheet,
// FOLDER/contact-sheet.png, and the cases in its reading order in FOLDER/contact-sheet.txt.
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every thumbnail gets this height; its width follows from the picture's proportions.
constexpr int kThumbHeight = 480, kColumns = 8, kGap = 8;

// The box average of `image` scaled to `width` x `height`, into `sheet` at (left, top).
void paste(const eng::Image& image, int width, int height, std::vector<uint8_t>& sheet, int sheetWidth, int left,
           int top) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The source columns averaged into column x: from 540 to 270 wide, x = 10 takes
            // columns 20 and 21. When enlarging, both bounds can fall on the same column; the max
            // then still takes one pixel, so n is never 0 in the division below.
            const int x0 = x * image.width / width, x1 = std::max(x0 + 1, (x + 1) * image.width / width);
            const int y0 = y * image.height / height, y1 = std::max(y0 + 1, (y + 1) * image.height / height);
            unsigned sum[4] = {0, 0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += image.pixels[(static_cast<size_t>(sy) * image.width + sx) * 4 + c];
            uint8_t* to = &sheet[(static_cast<size_t>(top + y) * sheetWidth + left + x) * 4];
            for (int c = 0; c < 3; ++c) to[c] = static_cast<uint8_t>(sum[c] / n);
            // The thumbnail is opaque whatever the picture's own alpha.
            to[3] = 255;
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: screens_contact_sheet FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::vector<std::filesystem::path> pictures;
    std::error_code error;
    // Leaves out the sheet of an earlier run, which lies in the same folder and would otherwise
    // become a picture of the new one.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".png" && entry.path().stem() != "contact-sheet") pictures.push_back(entry.path());
    if (error || pictures.empty()) {
        std::fprintf(stderr, "screens_contact_sheet: no pictures in %s\n", argv[1]);
        return 1;
    }
    // Directory iteration has no fixed order; sorting keeps the sheet and its index the same from
    // run to run.
    std::sort(pictures.begin(), pictures.end());
    std::vector<eng::Image> images(pictures.size());
    int thumbWidth = 1;
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (!eng::Image::loadPng(pictures[i].string(), images[i])) {
            std::fprintf(stderr, "screens_contact_sheet: %s is no PNG\n", pictures[i].c_str());
            return 1;
        }
        // The widest thumbnail sets the width of all cells, so every picture is loaded before the
        // sheet can be sized. A 540 x 960 picture gives 540 * 480 / 960 = 270. The max avoids a
        // division by zero.
        thumbWidth = std::max(thumbWidth, images[i].width * kThumbHeight / std::max(1, images[i].height));
    }
    const int columns = std::min<int>(kColumns, static_cast<int>(images.size()));
    // Rounds up: 17 pictures in 8 columns give (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(images.size()) + columns - 1) / columns;
    // One gap before each cell and one after the last: 8 columns of 270 give 8 * 278 + 8 = 2232
    // pixels.
    const int width = columns * (thumbWidth + kGap) + kGap, height = rows * (kThumbHeight + kGap) + kGap;
    // 96 goes into all four channels, so the gaps stay grey and partly transparent around the
    // opaque thumbnails.
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 96);
    std::ofstream index(folder / "contact-sheet.txt");
    for (size_t i = 0; i < images.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int w = images[i].width * kThumbHeight / std::max(1, images[i].height);
        // A thumbnail narrower than its cell sits at the cell's left edge.
        paste(images[i], w, kThumbHeight, sheet, width, kGap + column * (thumbWidth + kGap),
              kGap + row * (kThumbHeight + kGap));
        // Rows and columns count from 1 here, from 0 in the placement above.
        index << "row " << row + 1 << ", column " << column + 1 << ": " << pictures[i].stem().string() << "\n";
    }
    const std::string out = (folder / "contact-sheet.png").string();
    if (!eng::Image::savePng(out, width, height, sheet.data())) {
        std::fprintf(stderr, "screens_contact_sheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu screens\n", out.c_str(), images.size());
    return 0;
}
