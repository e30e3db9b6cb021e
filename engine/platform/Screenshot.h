#pragma once

#include <string>

namespace eng {

class GLView;

// Writes the view's current framebuffer (the whole frame) as a PNG, top row first. Call it after
// drawing and before the frame is presented. False with one log line on failure.
bool saveScreenshot(GLView& view, const std::string& path);

// A file name for a new screenshot in `folder` (which ends with "/"): "screenshot-<n>.png" with
// the first n that is not taken.
std::string nextScreenshotPath(const std::string& folder);

}  // namespace eng
