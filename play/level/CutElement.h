#pragma once

#include "core/base/ForwardRef.h"
#include "core/shapes/VertexArray.h"
#include "engine/base/PointArray.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

// The description of one level element, read once from its element object of the level document
// (y grows downwards in documents and is negated here) and never changed afterwards.
class CutElement : public eng::Ref {
  public:
    CutElement() = default;
    ~CutElement() override = default;

    // A new, empty element, autoreleased.
    static CutElement* create();
    virtual bool init();

    // Fills the element from its object. Defined values take the documented defaults; bad data (a
    // wrong type under a key, a decimal under an integer key, a list that is not numbers, no "v")
    // stops the reading, answers false and names the key and the fault in `fault`.
    bool prepareWithDictionary(const rapidjson::Value& object, bool keepY, std::string* fault = nullptr);

    // A number list into a new vertex array (autoreleased). Without `plain` its first two numbers
    // are the header (count, shape kind). Reading stops at the first item that is not a number.
    static VertexArray* arrayWithFloatArray(const rapidjson::Value& numbers, bool keepY, bool plain);
    // [x, y] as a point (y negated unless keepY); fewer than two numbers give (0, 0).
    static eng::Vec2 pointWithArray(const rapidjson::Value& numbers, bool keepY);

    bool switchIndexesContains(int index) const;
    // Appends unless already there.
    void addSwitchIndex(int index);
    // The first occurrence only.
    void removeSwitchIndex(int index);
    void createSwitchIndexIfNecessary() {}
    // The centre to the nearest multiple of 0.5 (halves away from zero).
    void roundCenter();

    // A headed point list as a drawing path: kind 0 follows the points (closed on request), the
    // other kinds are drawn by fillObjectWithPolygonWithVertices.
    static ForwardRefPtr<eng::PointArray> pathWithVertices(VertexArray* vertices, eng::Vec2 origin, bool close,
                                                            float scale);
    // The generated outlines: 1 circle, 2 rectangle, 4 cog; 3 and other kinds draw nothing and
    // leave the path open. With `output` the points go there instead of into the path.
    static void fillObjectWithPolygonWithVertices(VertexArray* vertices, eng::Vec2 origin, eng::PointArray* path,
                                                  VertexArray* output, float scale);

    int32_t type = 0;
    eng::RefVector<VertexArray> polygons;
    ForwardRefPtr<VertexArray> textureOutline;
    std::vector<int32_t> switchIndexes;
    ForwardRefPtr<VertexArray> vertices;
    eng::RefVector<VertexArray> holes;
    eng::RefVector<VertexArray> textureHoles;
    eng::Vec2 center;
    eng::Vec2 anchorA;
    eng::Vec2 anchorB;
    int32_t pathKind = 0;
    int32_t bodyPart = 0;
    // The flags, in the order of their keys (kFlagKeys).
    bool swordHero = false;
    bool throwingHero = false;
    bool enemy = false;
    bool hostage = false;
    bool mirrored = false;
    bool appearsOnSwitch = false;
    bool round = false;
    bool coFlag = false;
    bool fixed = false;
    bool cuttable = false;
    bool bulletExclusive = false;
    bool poisonous = false;
    bool heavy = false;
    bool bomb = false;
    bool balloon = false;
    bool breakable = false;
    bool background = false;
    bool inverseGravity = false;
    bool leftGravity = false;
    bool rightGravity = false;
    bool cFlag = false;
    bool faFlag = false;
    bool motor = false;
    bool motorClockwise = false;
    bool invisible = false;
    int32_t index = 0;
    int32_t indexA = 0;
    int32_t indexB = 0;
    int32_t idNumber = 0;
    int32_t switchColourIndex = 0;
    int32_t hitCount = 0;
    float ropeExtraLength = 0.0f;
    float motorSpeed = 0.0f;
    float motorTorque = 0.0f;
    float pathSpeed = 0.0f;

    static constexpr int kFlagCount = 25;
    // Flag keys and their fields, in table order.
    static const char* const kFlagKeys[kFlagCount];
    static bool CutElement::* const kFlagFields[kFlagCount];
};
