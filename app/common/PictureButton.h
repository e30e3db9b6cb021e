#pragma once

#include "engine/base/Types.h"

#include <functional>
#include <string>

namespace eng {
class ImageView;
class Node;
}  // namespace eng

// The shell popups' picture links and picture buttons: a touchable engine image view.
namespace PictureButton {

// Adds the picture `file` to `parent` as a touchable image at `scale`, centred at `centre` in the
// parent's coordinates; a tap on it runs `action`. A missing picture is an empty image (the
// engine's one log line) with no area to tap. The image is owned by `parent`; null only when the
// image view cannot be made.
eng::ImageView* add(eng::Node* parent, const std::string& file, float scale, const eng::Vec2& centre,
                    std::function<void()> action);

}  // namespace PictureButton
