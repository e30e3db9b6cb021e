/*
 * Reads one level element from JSON into plain fields and turns its point lists into outlines.
 * prepareWithDictionary goes through the keys in a fixed order and stops at the first fault, using
 * readList for the strict number lists. A headed list keeps its count and shape kind in the
 * VertexArray, and pathWithVertices later uses the kind to choose between joining the stored
 * points and generating a shape from them. arrayWithFloatArray and pointWithArray are the lenient
 * readers, which give back what they could read instead of a fault.
 */
#include "play/level/CutElement.h"

#include "core/drawing/UCGPath.h"
#include "core/geometry/GeometryHelpers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

// Slot i here belongs to slot i of kFlagFields, so a key must be added, moved or removed in both
// tables, with kFlagCount kept in step. "sc", for example, is slot 9 and sets cuttable.
const char* const CutElement::kFlagKeys[kFlagCount] = {
    "ki", "kis", "vi", "hs", "rh", "si", "b",  "co", "f",  "sc", "be", "po", "hv",
    "bo", "ba",  "br", "by", "ig", "lg", "rg", "c",  "fa", "m",  "mcw", "inv"};

// A table shorter than kFlagCount would still compile, but its last slots would be null member
// pointers that the flag loop writes through.
bool CutElement::* const CutElement::kFlagFields[kFlagCount] = {
    &CutElement::swordHero,       &CutElement::throwingHero,   &CutElement::enemy,
    &CutElement::hostage,         &CutElement::mirrored,       &CutElement::appearsOnSwitch,
    &CutElement::round,           &CutElement::coFlag,         &CutElement::fixed,
    &CutElement::cuttable,        &CutElement::bulletExclusive, &CutElement::poisonous,
    &CutElement::heavy,           &CutElement::bomb,           &CutElement::balloon,
    &CutElement::breakable,       &CutElement::background,     &CutElement::inverseGravity,
    &CutElement::leftGravity,     &CutElement::rightGravity,   &CutElement::cFlag,
    &CutElement::faFlag,          &CutElement::motor,          &CutElement::motorClockwise,
    &CutElement::invisible};

namespace {

using rapidjson::SizeType;
using rapidjson::Value;

// JSON numbers beyond the float range become infinities (a plain conversion would be undefined).
float toFloat(const Value& number) {
    const double d = number.GetDouble();
    if (d > FLT_MAX) return INFINITY;
    if (d < -FLT_MAX) return -INFINITY;
    return static_cast<float>(d);
}

// A key holding JSON null is still found, so it is checked as a wrong type and not treated as
// missing. The value passed in must be an object.
const Value* member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Reads a number list into `out`; answers why it cannot, or null.
const char* readList(const Value& numbers, bool keepY, bool plain, VertexArray* out) {
    // All checks come before the first write to `out`, so a refused list leaves it untouched. With
    // a header and y negated, [4, 2, 10, 20, 30, 40] gives count 4, kind 2 and the points (10,
    // -20) and (30, -40).
    if (!numbers.IsArray()) return "is not a list of numbers";
    for (const Value& item : numbers.GetArray()) {
        if (!item.IsNumber()) return "holds an item that is not a number";
    }
    SizeType first = 0;
    if (!plain) {
        if (numbers.Size() < 2) return "has fewer than its two header numbers";
        // A whole number written as 4.0 is a decimal to the JSON library and is refused here.
        if (!numbers[0].IsInt() || !numbers[1].IsInt()) return "has a header that is not two 32-bit integers";
        out->declaredCount = numbers[0].GetInt();
        out->kind = numbers[1].GetInt();
        first = 2;
    }
    // Numbers are taken in pairs; a last one without a partner is dropped without a fault.
    for (SizeType i = first; i + 1 < numbers.Size(); i += 2) {
        const float x = toFloat(numbers[i]);
        const float y = toFloat(numbers[i + 1]);
        out->addVertex(eng::Vec2(x, keepY ? y : -y));
    }
    return nullptr;
}

// fail answers false in every case, so a caller can store the message and leave in one statement.
// A null `fault` only drops the message.
struct Reader {
    std::string* fault;

    bool fail(const std::string& key, const std::string& why) {
        if (fault) *fault = "\"" + key + "\" " + why;
        return false;
    }
};

}  // namespace

CutElement* CutElement::create() {
    return eng::createAutoreleased<CutElement>();
}

// Empties the lists and outlines only; numbers, points and flags keep their values.
bool CutElement::init() {
    polygons.clear();
    textureOutline.reset();
    switchIndexes.clear();
    vertices.reset();
    holes.clear();
    textureHoles.clear();
    return true;
}

// Expects a fresh element: the lists are appended to, so a second call would add to the first
// one's items. After a fault the fields read so far stay set, and the element should be dropped as
// a whole.
bool CutElement::prepareWithDictionary(const Value& object, bool keepY, std::string* fault) {
    Reader reader{fault};
    if (!object.IsObject()) return reader.fail("element", "is not an object");

    struct IntKey {
        const char* key;
        int32_t CutElement::*field;
    };
    // The counts passed to readInts, 3 here and 6 for lastInts, must match the tables' lengths.
    static const IntKey firstInts[] = {{"t", &CutElement::type}, {"at", &CutElement::pathKind},
                                       {"bpt", &CutElement::bodyPart}};
    auto readInts = [&](const IntKey* keys, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Value* v = member(object, keys[i].key);
            // A missing key leaves the field at its default from the class.
            if (!v) continue;
            if (!v->IsInt()) return reader.fail(keys[i].key, "is not a 32-bit integer");
            this->*keys[i].field = v->GetInt();
        }
        return true;
    };
    if (!readInts(firstInts, 3)) return false;

    struct PointKey {
        const char* key;
        eng::Vec2 CutElement::*field;
    };
    static const PointKey points[] = {
        {"ce", &CutElement::center}, {"la", &CutElement::anchorA}, {"lb", &CutElement::anchorB}};
    for (const PointKey& p : points) {
        const Value* v = member(object, p.key);
        if (!v) continue;
        if (!v->IsArray()) return reader.fail(p.key, "is not an array");
        // Only the first two items are checked. A shorter array is no fault: pointWithArray turns
        // it into (0, 0).
        if (v->Size() >= 2 && (!(*v)[0].IsNumber() || !(*v)[1].IsNumber()))
            return reader.fail(p.key, "holds an item that is not a number");
        this->*p.field = pointWithArray(*v, keepY);
    }

    for (int i = 0; i < kFlagCount; ++i) {
        const Value* v = member(object, kFlagKeys[i]);
        // Only a JSON true sets a flag. A missing key, false, or another type such as 1 clears it
        // without a fault, unlike the integer keys.
        this->*kFlagFields[i] = v && v->IsBool() && v->GetBool();
    }

    struct FloatKey {
        const char* key;
        float CutElement::*field;
    };
    static const FloatKey floats[] = {{"rl", &CutElement::ropeExtraLength},
                                      {"ms", &CutElement::motorSpeed},
                                      {"mt", &CutElement::motorTorque},
                                      {"as", &CutElement::pathSpeed}};
    for (const FloatKey& f : floats) {
        const Value* v = member(object, f.key);
        if (!v) continue;
        if (!v->IsNumber()) return reader.fail(f.key, "is not a number");
        this->*f.field = toFloat(*v);
    }

    static const IntKey lastInts[] = {{"i", &CutElement::index},      {"pia", &CutElement::indexA},
                                      {"pib", &CutElement::indexB},   {"id", &CutElement::idNumber},
                                      {"swci", &CutElement::switchColourIndex}, {"ct", &CutElement::hitCount}};
    if (!readInts(lastInts, 6)) return false;

    // Anything but an array under "swi" is ignored, while a bad item inside one is a fault. Items
    // are stored as they come, repeats included, without the check addSwitchIndex makes.
    if (const Value* swi = member(object, "swi"); swi && swi->IsArray()) {
        for (SizeType i = 0; i < swi->Size(); ++i) {
            if (!(*swi)[i].IsInt())
                return reader.fail("swi", "item " + std::to_string(i) + " is not a 32-bit integer");
            switchIndexes.push_back((*swi)[i].GetInt());
        }
    }

    // The one key that must be present.
    const Value* v = member(object, "v");
    if (!v) return reader.fail("v", "is missing");
    ForwardRefPtr<VertexArray> read = VertexArray::create();
    if (const char* why = readList(*v, keepY, false, read.get())) return reader.fail("v", why);
    vertices = read;

    if (const Value* h = member(object, "h"); h && h->IsArray()) {
        for (SizeType i = 0; i < h->Size(); ++i) {
            // Holes have the same two header numbers as "v", so a hole can be a generated shape
            // too.
            ForwardRefPtr<VertexArray> hole = VertexArray::create();
            if (const char* why = readList((*h)[i], keepY, false, hole.get()))
                return reader.fail("h", "item " + std::to_string(i) + " " + why);
            holes.pushBack(hole.get());
        }
    }

    // With keepY the "p" and "tp" keys are not read, so polygons, textureOutline and textureHoles
    // get nothing. That is why the lists below can pass false for keepY.
    if (keepY) return true;

    if (const Value* p = member(object, "p"); p && p->IsArray()) {
        for (SizeType i = 0; i < p->Size(); ++i) {
            ForwardRefPtr<VertexArray> polygon = VertexArray::create();
            // These lists have no header: the first number is already an x.
            if (const char* why = readList((*p)[i], false, true, polygon.get()))
                return reader.fail("p", "item " + std::to_string(i) + " " + why);
            polygons.pushBack(polygon.get());
        }
    }

    if (const Value* tp = member(object, "tp")) {
        if (!tp->IsObject()) return reader.fail("tp", "is not an object");
        if (const Value* outline = member(*tp, "p")) {
            ForwardRefPtr<VertexArray> read = VertexArray::create();
            // fail puts quotes around the key, so this spelling comes out as "tp" "p" in the
            // message.
            if (const char* why = readList(*outline, false, true, read.get())) return reader.fail("tp\" \"p", why);
            textureOutline = read;
        }
        if (const Value* th = member(*tp, "h"); th && th->IsArray()) {
            for (SizeType i = 0; i < th->Size(); ++i) {
                ForwardRefPtr<VertexArray> hole = VertexArray::create();
                if (const char* why = readList((*th)[i], false, true, hole.get()))
                    return reader.fail("tp\" \"h", "item " + std::to_string(i) + " " + why);
                textureHoles.pushBack(hole.get());
            }
        }
    }
    return true;
}

// Lenient twin of readList. [3, 1, 5, 6, "x", 8] with a header and y negated gives count 3, kind 1
// and the single point (5, -6), because the pair holding the text ends the reading. A header
// number that is not an integer is skipped over and its field left alone.
VertexArray* CutElement::arrayWithFloatArray(const Value& numbers, bool keepY, bool plain) {
    VertexArray* out = VertexArray::create();
    if (!out || !numbers.IsArray()) return out;
    SizeType first = 0;
    if (!plain && numbers.Size() >= 2) {
        if (numbers[0].IsInt()) out->declaredCount = numbers[0].GetInt();
        if (numbers[1].IsInt()) out->kind = numbers[1].GetInt();
        first = 2;
    }
    for (SizeType i = first; i + 1 < numbers.Size(); i += 2) {
        if (!numbers[i].IsNumber() || !numbers[i + 1].IsNumber()) break;
        const float x = toFloat(numbers[i]);
        const float y = toFloat(numbers[i + 1]);
        out->addVertex(eng::Vec2(x, keepY ? y : -y));
    }
    return out;
}

eng::Vec2 CutElement::pointWithArray(const Value& numbers, bool keepY) {
    if (!numbers.IsArray() || numbers.Size() < 2 || !numbers[0].IsNumber() || !numbers[1].IsNumber())
        return eng::Vec2(0.0f, 0.0f);
    const float x = toFloat(numbers[0]);
    const float y = toFloat(numbers[1]);
    return eng::Vec2(x, keepY ? y : -y);
}

bool CutElement::switchIndexesContains(int i) const {
    return std::find(switchIndexes.begin(), switchIndexes.end(), i) != switchIndexes.end();
}

void CutElement::addSwitchIndex(int i) {
    if (!switchIndexesContains(i)) switchIndexes.push_back(i);
}

// A list read with repeats can still hold the index afterwards: [2, 2] becomes [2].
void CutElement::removeSwitchIndex(int i) {
    auto it = std::find(switchIndexes.begin(), switchIndexes.end(), i);
    if (it != switchIndexes.end()) switchIndexes.erase(it);
}

// Doubling, rounding and halving gives steps of one half: 1.3 becomes 2.6, then 3, then 1.5.
void CutElement::roundCenter() {
    center = Utils::multiplyCoordinates(Utils::roundPoint(Utils::multiplyCoordinates(center, 2.0f)), 0.5f);
}

ForwardRefPtr<eng::PointArray> CutElement::pathWithVertices(VertexArray* list, eng::Vec2 origin, bool close,
                                                             float scale) {
    ForwardRefPtr<eng::PointArray> path = Utils::UCGPathCreateMutable();
    if (!list) return path;
    // `close` has no effect on generated shapes, which close themselves.
    if (list->kind != 0) {
        fillObjectWithPolygonWithVertices(list, origin, path.get(), nullptr, scale);
        return path;
    }
    // Each point is scaled first and then moved by origin; the stored points are all used,
    // whatever declaredCount says.
    for (size_t i = 0; i < list->vertices.size(); ++i) {
        const eng::Vec2 p = origin + list->vertices[i] * scale;
        if (i == 0) {
            Utils::UCGPathMoveToPoint(path.get(), nullptr, p.x, p.y);
        } else {
            Utils::UCGPathAddLineToPoint(path.get(), nullptr, p.x, p.y);
        }
    }
    if (close) Utils::UCGPathCloseSubpath(path.get());
    return path;
}

// Reads the list's points as parameters of a shape, not as its corners. With `output` given the
// path is not touched and may be null.
void CutElement::fillObjectWithPolygonWithVertices(VertexArray* list, eng::Vec2 origin, eng::PointArray* path,
                                                   VertexArray* output, float scale) {
    if (!list) return;
    auto point = [&](int k) { return origin + list->getVertex(k) * scale; };
    bool first = true;
    // A path must begin with a move, so the first point is told apart from the later ones, which
    // add lines.
    auto emit = [&](eng::Vec2 p) {
        if (output) {
            output->addVertex(p);
        } else if (first) {
            Utils::UCGPathMoveToPoint(path, nullptr, p.x, p.y);
        } else {
            Utils::UCGPathAddLineToPoint(path, nullptr, p.x, p.y);
        }
        first = false;
    };
    const int n = list->declaredCount;
    const eng::Vec2 p0 = point(0);
    switch (list->kind) {
        // Point 0 is the centre and point 1 lies on the rim. The rim point is turned n times by
        // 1/n of a full circle, so a count of 4 gives a square; a count of zero or less emits no
        // points.
        case 1: {
            eng::Vec2 p = point(1);
            const float turn = -2.0f * static_cast<float>(M_PI) / static_cast<float>(n);
            for (int i = 0; i < n; ++i) {
                emit(p);
                p = Utils::rotatePointAroundPointRadians(p, p0, turn);
            }
            break;
        }
        // Points 0 and 1 are opposite corners: (0, 0) and (4, -3) give (0, 0), (4, 0), (4, -3),
        // (0, -3). The count is not used.
        case 2: {
            const eng::Vec2 p1 = point(1);
            emit(p0);
            emit(eng::Vec2(p1.x, p0.y));
            emit(p1);
            emit(eng::Vec2(p0.x, p1.y));
            break;
        }
        // A and C lie at point 1's distance from the centre, B and D at point 2's, whose direction
        // does not matter. Measured from A, C is at 0.25, B at 0.48 and D at 0.77 of a step, and
        // the next A at 1. With n = 8 a step is 45 degrees, so from point 1's direction they sit
        // at -5.625, 5.625, 15.975 and 29.025 degrees, 32 points in all.
        case 4: {
            const eng::Vec2 p1 = point(1), p2 = point(2);
            const float a = 2.0f * static_cast<float>(M_PI) / static_cast<float>(n);
            const float r = Utils::distanceBetweenPoints(p2, p0) / Utils::distanceBetweenPoints(p1, p0);
            eng::Vec2 A = Utils::rotatePointAroundPointRadians(p1, p0, -a / 8.0f);
            eng::Vec2 C = Utils::rotatePointAroundPointRadians(A, p0, a / 4.0f);
            eng::Vec2 B = Utils::rotatePointAroundPointRadians(p0 + (A - p0) * r, p0, 0.48f * a);
            eng::Vec2 D = Utils::rotatePointAroundPointRadians(B, p0, 0.29f * a);
            for (int i = 0; i < n; ++i) {
                emit(A);
                emit(C);
                emit(B);
                emit(D);
                A = Utils::rotatePointAroundPointRadians(A, p0, a);
                C = Utils::rotatePointAroundPointRadians(C, p0, a);
                B = Utils::rotatePointAroundPointRadians(B, p0, a);
                D = Utils::rotatePointAroundPointRadians(D, p0, a);
            }
            break;
        }
        default:
            return;  // 3 has no outline; unknown kinds draw nothing, the path stays open
    }
    // Points sent to `output` carry no closing mark, and the first is not repeated at the end.
    if (!output) Utils::UCGPathCloseSubpath(path);
}
