/*
 * Saves the current frame by reading its pixels back from GL, flipping the rows and encoding them
 * as a PNG, and finds free file names for such pictures.
 */
#include "engine/platform/Screenshot.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"

namespace eng {

bool saveScreenshot(GLView& view, const std::string& path) {
    const int width = static_cast<int>(view.frameSize().width);
    const int height = static_cast<int>(view.frameSize().height);
    view.makeCurrent();
    std::vector<uint8_t> rows = view.readPixels(0, 0, width, height);
    if (rows.empty()) {
        log("Screenshot: no frame to write to %s", path.c_str());
        return false;
    }
    // GL rows run bottom-up; a PNG starts at the top.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> topDown(rows.size());
    // Row y is copied from row height - 1 - y: with a height of 3, row 0 of the PNG is GL row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * stride],
                    &rows[static_cast<size_t>(height - 1 - y) * stride], stride);
    if (!Image::savePng(path, width, height, topDown.data())) {
        log("Screenshot: cannot write %s", path.c_str());
        return false;
    }
    log("Screenshot: %s", path.c_str());
    return true;
}

// Counts up until stat fails, so gaps are filled: with 1 and 3 present the answer is 2. Nothing is
// created, so asking twice without saving gives the same name.
std::string nextScreenshotPath(const std::string& folder) {
    for (int n = 1;; ++n) {
        const std::string path = folder + "screenshot-" + std::to_string(n) + ".png";
        struct stat st;
        if (stat(path.c_str(), &st) != 0) return path;
    }
}

}  // namespace eng
