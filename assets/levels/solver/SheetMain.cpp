// level_sheet: a contact sheet of a page for a person to look at: one row a level, its first
// frame and its winning frame side by side at half size.
//   level_sheet --out FILE FIRST WIN [FIRST WIN ...]
#include "engine/render/Image.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string out;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            files.push_back(arg);
        }
    }
    if (out.empty() || files.empty() || files.size() % 2 != 0) {
        std::fprintf(stderr, "usage: level_sheet --out FILE FIRST WIN [FIRST WIN ...]\n");
        return 2;
    }
    std::vector<eng::Image> images(files.size());
    int cellW = 0, cellH = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        std::string error;
        if (!eng::Image::loadPng(files[i], images[i], &error)) {
            std::fprintf(stderr, "level_sheet: %s: %s; its cell stays grey\n", files[i].c_str(), error.c_str());
            continue;
        }
        cellW = std::max(cellW, images[i].width / 2);
        cellH = std::max(cellH, images[i].height / 2);
    }
    if (cellW == 0) {
        std::fprintf(stderr, "level_sheet: no picture could be read\n");
        return 1;
    }
    const int gap = 4;
    const int rows = static_cast<int>(files.size() / 2);
    // Two levels a row of the sheet: four cells across.
    const int across = 4;
    const int sheetRows = (rows + 1) / 2;
    const int width = across * (cellW + gap) + gap, height = sheetRows * (cellH + gap) + gap;
    std::vector<uint8_t> sheet(static_cast<size_t>(width) * height * 4, 96);
    for (size_t i = 0; i < images.size(); ++i) {
        const eng::Image& img = images[i];
        if (img.empty()) continue;
        const int cell = static_cast<int>(i);
        const int x0 = gap + (cell % across) * (cellW + gap), y0 = gap + (cell / across) * (cellH + gap);
        for (int y = 0; y < img.height / 2; ++y) {
            for (int x = 0; x < img.width / 2; ++x) {
                uint8_t* d = &sheet[(static_cast<size_t>(y0 + y) * width + x0 + x) * 4];
                for (int c = 0; c < 4; ++c) {
                    // The mean of the 2 × 2 pixels it stands for.
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += img.pixels[(static_cast<size_t>(2 * y + dy) * img.width + 2 * x + dx) * 4 + c];
                    d[c] = static_cast<uint8_t>(sum / 4);
                }
                d[3] = 255;
            }
        }
    }
    if (!eng::Image::savePng(out, width, height, sheet.data())) {
        std::fprintf(stderr, "level_sheet: %s cannot be written\n", out.c_str());
        return 3;
    }
    std::printf("level_sheet: %s (%d levels)\n", out.c_str(), rows);
    return 0;
}
