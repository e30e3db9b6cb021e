// Level documents of a chosen size, for the bounds on what a level may hold: `elements` movable
// copies of one platform, each made of `polygons` convex polygons of `vertices` vertices.
#pragma once

#include "model/levels/LevelSizeBound.h"

#include <cmath>
#include <sstream>
#include <string>

namespace level_size {

inline std::string levelOfSize(unsigned elements, unsigned polygons, unsigned vertices) {
    std::ostringstream polygon;
    polygon << '[';
    for (unsigned k = 0; k < vertices; ++k) {
        const double angle = 6.283185307179586 * k / vertices;
        polygon << (k ? "," : "") << std::lround(40 * std::cos(angle)) << ','
                << std::lround(40 * std::sin(angle));
    }
    polygon << ']';
    std::ostringstream element;
    element << R"({"t": 0, "ce": [0, 0], "p": [)";
    for (unsigned k = 0; k < polygons; ++k) element << (k ? "," : "") << polygon.str();
    element << R"(], "v": [0, 0]})";
    std::ostringstream level;
    level << R"({"poly": [)";
    for (unsigned k = 0; k < elements; ++k) level << (k ? "," : "") << element.str();
    level << "]}";
    return level.str();
}

// A level one over each bound, with the words its refusal gives.
struct OverBound {
    const char* label;
    unsigned elements, polygons, vertices;
    const char* says;
};
inline const OverBound kOverBounds[] = {
    {"elements", LevelSizeBound::kMaxElements + 1, 1, 4, "too large: 2001 elements, more than 2000"},
    {"polygons", 1, LevelSizeBound::kMaxPolygons + 1, 4,
     "too large: \"poly\" item 0 has 201 polygons, more than 200"},
    {"vertices", 1, 1, LevelSizeBound::kMaxPolygonVertices + 1,
     "too large: \"poly\" item 0 has a polygon (0) of 21 vertices, more than 20"},
};

}  // namespace level_size
