/*
 * Measures a parsed level against three limits and words the first one it breaks. The element
 * total comes first, then, array by array, each item's polygon count followed by the vertices of
 * its polygons; the walk stops at the first excess. A member that is absent or of another type
 * counts as nothing here, so malformed data can still give the empty result.
 */
#include "model/levels/LevelSizeBound.h"

namespace LevelSizeBound {

const char* const kElementArrays[kElementArrayCount] = {"switches", "poly", "gems", "pins"};

namespace {

// The object test must come before FindMember, which rapidjson allows only on objects. Absent and
// non-array members both give null, so callers need a single check.
const rapidjson::Value* arrayMember(const rapidjson::Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto member = object.FindMember(key);
    return member != object.MemberEnd() && member->value.IsArray() ? &member->value : nullptr;
}

// "too large: <where>2001 elements, more than 2000".
std::string over(const std::string& where, unsigned count, const char* what, unsigned bound) {
    return "too large: " + where + std::to_string(count) + " " + what + ", more than " +
           std::to_string(bound);
}

}  // namespace

std::string fault(const rapidjson::Value& level) {
    if (!level.IsObject()) return std::string();
    unsigned elements = 0;
    // The limit holds for the sum: 1500 "poly" and 501 "gems" make 2001 and are refused, though
    // neither array exceeds it alone.
    for (const char* key : kElementArrays) {
        if (const rapidjson::Value* items = arrayMember(level, key)) elements += items->Size();
    }
    // Counted first: the polygons are not walked in a document too large anyway.
    if (elements > kMaxElements) return over("", elements, "elements", kMaxElements);
    for (const char* key : kElementArrays) {
        const rapidjson::Value* items = arrayMember(level, key);
        if (!items) continue;
        for (rapidjson::SizeType i = 0; i < items->Size(); ++i) {
            const rapidjson::Value* polygons = arrayMember((*items)[i], "p");
            if (!polygons) continue;
            const std::string where = "\"" + std::string(key) + "\" item " + std::to_string(i) + " has ";
            if (polygons->Size() > kMaxPolygons)
                return over(where, polygons->Size(), "polygons", kMaxPolygons);
            for (rapidjson::SizeType k = 0; k < polygons->Size(); ++k) {
                const rapidjson::Value& polygon = (*polygons)[k];
                // The halving drops an odd last number: 41 numbers count as 20 vertices and pass,
                // 42 count as 21 and are refused.
                const unsigned vertices = polygon.IsArray() ? polygon.Size() / 2 : 0;
                if (vertices > kMaxPolygonVertices)
                    return over(where + "a polygon (" + std::to_string(k) + ") of ", vertices, "vertices",
                                kMaxPolygonVertices);
            }
        }
    }
    return std::string();
}

}  // namespace LevelSizeBound
