#pragma once

#include <string>

namespace eng {
class Sprite;
class Texture;
}  // namespace eng

// The pictures themes draw, looked up by file name through the resource search paths. A picture
// that is not there answers null; its name is logged the first time only, so a missing asset
// costs one log line however often it is drawn.
namespace ThemePictures {

eng::Texture* texture(const std::string& name);
// A new autoreleased sprite of the whole picture, or null.
eng::Sprite* sprite(const std::string& name);
// Forgets which names were reported, so that the next look-up of a missing picture logs it again
// (a tool that plays many runs in one process, each with its own log).
void forgetReportedNames();

}  // namespace ThemePictures
