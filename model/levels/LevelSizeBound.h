#pragma once

#include <rapidjson/document.h>

#include <string>

// The largest level the game takes: a level document beyond any of these is refused whole, as a
// level that cannot be loaded, before any of its elements is built (each element becomes bodies,
// fixtures and pictures, so a level of many copies of one platform would exhaust the memory).
// Shipped levels stay far below.
namespace LevelSizeBound {

constexpr int kElementArrayCount = 4;
// The level object's element arrays, in the order the view lists their elements.
extern const char* const kElementArrays[kElementArrayCount];  // "switches", "poly", "gems", "pins"

// Elements in the level, summed over its element arrays.
constexpr unsigned kMaxElements = 2000;
// Convex polygons ("p") in one element.
constexpr unsigned kMaxPolygons = 200;
// Vertices (pairs of numbers) in one of those polygons.
constexpr unsigned kMaxPolygonVertices = 20;

// Why the level object is too large ("too large: 2001 elements, more than 2000"); empty when it is within
// every bound or is not an object (the reader says what is wrong with that).
std::string fault(const rapidjson::Value& level);

}  // namespace LevelSizeBound
