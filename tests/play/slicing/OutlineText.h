// An outline as one line of text, so that a failed comparison shows every vertex.
#pragma once

#include "engine/base/Types.h"

#include <string>
#include <vector>

namespace slicing_test {

inline std::string outlineText(const std::vector<eng::Vec2>& points) {
    std::string out;
    for (const eng::Vec2& p : points) out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

}  // namespace slicing_test
