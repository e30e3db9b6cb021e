#pragma once

#include "kit/Canvas.h"

#include <functional>
#include <string>
#include <vector>

// A recipe: one row per picture name. The tables live in recipes/<kind>/, one file or more per
// kind; each row starts on a line of its own with the picture's name in the resource folder
// (`{"Icons/IconViewTypeTick.png", ...`; the tables are kept out of clang-format), which is how
// the build learns the names the tool will write (assets/pictures/CMakeLists.txt reads them), so
// a row is the only place a name is written.
namespace pictures {

// The kinds, one run of the tool each, so the build makes them side by side and a recipe change
// remakes only its kind.
enum class Kind { Icons, Characters, Swords, Backgrounds, Play, Interface };

inline constexpr Kind kKinds[] = {Kind::Icons,       Kind::Characters, Kind::Swords,
                                  Kind::Backgrounds, Kind::Play,       Kind::Interface};

const char* kindName(Kind kind);
bool kindForName(const std::string& name, Kind& kind);

struct PixelSize {
    int width = 0;
    int height = 0;
};

struct Recipe {
    // The name in the resource folder ("Characters/armor_body.png").
    std::string name;
    // The kit function that draws it (listing and the determinism test pick by it).
    std::string function;
    PixelSize size;
    // The rule the size follows.
    std::string rule;
    // White on transparent: the game multiplies it by a colour.
    bool tinted = false;
    std::function<void(Canvas&)> draw;
};

}  // namespace pictures
