/*
 * Collects a level's bodies, pins and buttons as small JSON objects in creation order, together
 * with the strokes, throws and waits that should win it, then writes both out. The indices
 * returned by the adding methods tie pins, buttons, movers and moving marks to their bodies, so a
 * body has to be added before whatever refers to it. Elements keep the document frame, while
 * strokes and throws are flipped to y up as they are recorded. The writing methods are const and
 * copy into the caller's allocator, so they come last, once everything is added.
 */
#include "LevelBuilder.h"

namespace levelgen {

using rapidjson::Value;

LevelBuilder::LevelBuilder() = default;

// The index counts elements of all arrays together, so it is unique in the level. The returned
// reference points into a vector and dies with the next add, so callers finish one element before
// starting another.
LevelBuilder::Element& LevelBuilder::add(Array array, int type) {
    elements_.push_back(Element{array, nextIndex_++, rapidjson::Document()});
    Element& e = elements_.back();
    e.object.SetObject();
    e.object.AddMember("t", type, e.object.GetAllocator());
    return e;
}

// AddMember does not look for an existing key, so a flag the caller has already written, such as
// "sc" on an Enemy, would appear twice.
void LevelBuilder::setFlags(Element& e, Flags flags) {
    for (const char* flag : flags) {
        e.object.AddMember(Value(flag, e.object.GetAllocator()), Value(true), e.object.GetAllocator());
    }
}

void LevelBuilder::setPoint(Element& e, const char* key, int x, int y) { setInts(e, key, {x, y}); }

void LevelBuilder::setInts(Element& e, const char* key, const std::vector<int>& values) {
    auto& a = e.object.GetAllocator();
    Value list(rapidjson::kArrayType);
    for (int v : values) list.PushBack(v, a);
    e.object.AddMember(Value(key, a), list, a);
}

void LevelBuilder::setPolygon(Element& e, const std::vector<int>& points) {
    auto& a = e.object.GetAllocator();
    Value outline(rapidjson::kArrayType);
    for (int v : points) outline.PushBack(v, a);
    Value polygons(rapidjson::kArrayType);
    // Adding a value moves it and leaves the source null, so the polygon list takes a copy and the
    // outline survives for "tp" below.
    polygons.PushBack(Value(outline, a), a);
    e.object.AddMember("p", polygons, a);
    Value texture(rapidjson::kObjectType);
    texture.AddMember("p", outline, a);
    e.object.AddMember("tp", texture, a);
}

int LevelBuilder::box(int x, int y, int w, int h, Flags flags) {
    // Halves round down: a width of 7 gives corners at -3 and 3, so even sizes keep their exact
    // measure.
    const int hw = w / 2, hh = h / 2;
    return polygon(x, y, {-hw, -hh, -hw, hh, hw, hh, hw, -hh}, flags);
}

int LevelBuilder::polygon(int x, int y, const std::vector<int>& points, Flags flags) {
    Element& e = add(Poly, 0);
    setPoint(e, "ce", x, y);
    setFlags(e, flags);
    setPolygon(e, points);
    setInts(e, "v", {0, 0});
    e.object.AddMember("i", e.index, e.object.GetAllocator());
    return e.index;
}

int LevelBuilder::circle(int x, int y, int radius, Flags flags) {
    Element& e = add(Poly, 0);
    setPoint(e, "ce", x, y);
    e.object.AddMember("b", true, e.object.GetAllocator());
    setFlags(e, flags);
    // A round body reads its centre and one point of its rim.
    setPolygon(e, {0, 0, radius, 0});
    setInts(e, "v", {0, 0});
    e.object.AddMember("i", e.index, e.object.GetAllocator());
    return e.index;
}

int LevelBuilder::hitBox(int x, int y, int w, int h, int hits, Flags flags) {
    const int index = box(x, y, w, h, flags);
    // Relies on box having just appended its element as the last one; nothing may be added between
    // the two lines.
    elements_.back().object.AddMember("ct", hits, elements_.back().object.GetAllocator());
    return index;
}

int LevelBuilder::character(Character kind, int x, int feetY, Flags flags, int height) {
    Element& e = add(Poly, 0);
    auto& a = e.object.GetAllocator();
    switch (kind) {
        case Character::Enemy:
            e.object.AddMember("vi", true, a);
            e.object.AddMember("sc", true, a);
            break;
        case Character::ArmedEnemy: e.object.AddMember("vi", true, a); break;
        case Character::Hostage:
            e.object.AddMember("hs", true, a);
            e.object.AddMember("sc", true, a);
            break;
        case Character::SwordHero: e.object.AddMember("ki", true, a); break;
        case Character::ThrowingHero: e.object.AddMember("kis", true, a); break;
    }
    setFlags(e, flags);
    // The centre lies half the height above the feet, as y grows downwards: feet at 130 and height
    // 80 give a centre at 90 and an outline from -40 to 40.
    setPoint(e, "ce", x, feetY - height / 2);
    Value outline(rapidjson::kArrayType);
    for (int v : {0, -height / 2, 0, height / 2}) outline.PushBack(v, a);
    Value polygons(rapidjson::kArrayType);
    polygons.PushBack(outline, a);
    e.object.AddMember("p", polygons, a);
    setInts(e, "v", {0, 0});
    e.object.AddMember("i", e.index, a);
    return e.index;
}

int LevelBuilder::rope(int ax, int ay, int bodyB, int bx, int by, bool cuttable, int bodyA, int extra) {
    Element& e = add(Pins, 3);
    auto& a = e.object.GetAllocator();
    if (cuttable) e.object.AddMember("sc", true, a);
    setPoint(e, "ce", ax, ay);
    e.object.AddMember("pia", bodyA, a);
    e.object.AddMember("pib", bodyB, a);
    setPoint(e, "la", 0, 0);
    // Both ends come in level coordinates, not relative to the bodies; "lb" is the way from the
    // first to the second. From (-49, 230) to (-49, 150) it is (0, -80).
    setPoint(e, "lb", bx - ax, by - ay);
    if (extra != 0) e.object.AddMember("rl", extra, a);
    setInts(e, "v", {1, 0, 0, 0});
    e.object.AddMember("i", e.index, a);
    return e.index;
}

int LevelBuilder::pin(int x, int y, int body, int other, Flags flags) {
    Element& e = add(Pins, 2);
    auto& a = e.object.GetAllocator();
    setFlags(e, flags);
    setPoint(e, "ce", x, y);
    // The held body is A when the other side is the screen; with two bodies, B is held.
    e.object.AddMember("pia", other < 0 ? body : other, a);
    e.object.AddMember("pib", other < 0 ? -1 : body, a);
    setPoint(e, "la", 0, 0);
    setPoint(e, "lb", 0, 0);
    setInts(e, "v", {1, 0, 0, 0});
    e.object.AddMember("i", e.index, a);
    return e.index;
}

int LevelBuilder::motorPin(int x, int y, int body, int speed, int torque, bool clockwise) {
    Element& e = add(Pins, 2);
    auto& a = e.object.GetAllocator();
    e.object.AddMember("m", true, a);
    if (clockwise) e.object.AddMember("mcw", true, a);
    setPoint(e, "ce", x, y);
    e.object.AddMember("pia", body, a);
    e.object.AddMember("pib", -1, a);
    setPoint(e, "la", 0, 0);
    e.object.AddMember("ms", speed, a);
    e.object.AddMember("mt", torque, a);
    setInts(e, "v", {1, 0, 0, 0});
    e.object.AddMember("i", e.index, a);
    return e.index;
}

int LevelBuilder::button(int x, int y, int w, const std::vector<int>& bodies, int colour) {
    Element& e = add(Switches, 6);
    auto& a = e.object.GetAllocator();
    setPoint(e, "ce", x, y);
    // The point count, a 0, then the two ends relative to the centre: a width of 40 gives 2, 0,
    // -20, 0, 20, 0.
    setInts(e, "v", {2, 0, -w / 2, 0, w / 2, 0});
    setInts(e, "swi", bodies);
    e.object.AddMember("swci", colour, a);
    e.object.AddMember("i", e.index, a);
    return e.index;
}

int LevelBuilder::mover(int body, const std::vector<int>& offsets, int speed) {
    Element& e = add(Pins, 5);
    auto& a = e.object.GetAllocator();
    e.object.AddMember("pia", body, a);
    e.object.AddMember("pib", -1, a);
    e.object.AddMember("as", speed, a);
    // Offsets are flat x, y pairs, so the count is half their number: {0, 0, 60, 0} becomes 2, 0,
    // 0, 0, 60, 0.
    std::vector<int> v = {static_cast<int>(offsets.size() / 2), 0};
    v.insert(v.end(), offsets.begin(), offsets.end());
    setInts(e, "v", v);
    e.object.AddMember("i", e.index, a);
    return e.index;
}

void LevelBuilder::markMoving(int index) { moving_.push_back(index); }

void LevelBuilder::setChain(bool in, bool out) {
    // The button the last instance placed sets this one off.
    inButton_ = in ? outButton_ : -1;
    // Cleared only after it was read above, so that chainDone sees a button placed by this
    // instance and not the previous one's.
    outButton_ = -1;
    // Without a button from the previous instance the chain is dropped, and chainedIn answers
    // false even when it was asked for.
    chainIn_ = in && inButton_ >= 0;
    chainOut_ = out;
    triggered_ = false;
}

int LevelBuilder::chainButton(int x, int y, int w) {
    // The empty list still writes "swi", which the next instance's chainTrigger appends to.
    outButton_ = button(x, y, w, {});
    return outButton_;
}

// May be called once for each body. With no incoming button inButton_ is -1, which matches no
// element, so nothing is recorded and triggered_ stays false.
void LevelBuilder::chainTrigger(int body) {
    for (Element& e : elements_) {
        if (e.index != inButton_) continue;
        e.object["swi"].PushBack(body, e.object.GetAllocator());
        triggered_ = true;
    }
}

void LevelBuilder::wait(int frames) { steps_.push_back(Step{"frames", {frames}}); }

void LevelBuilder::stroke(int x0, int y0, int x1, int y1) {
    steps_.push_back(Step{"stroke", {x0, -y0, x1, -y1}});
    ++actions_;
}

void LevelBuilder::throwAt(int x, int y) {
    steps_.push_back(Step{"throw", {x, -y}});
    ++actions_;
}

Value LevelBuilder::level(rapidjson::Document::AllocatorType& a) const {
    Value level(rapidjson::kObjectType);
    const char* names[] = {"switches", "poly", "gems", "pins"};
    // The names must stay in the order of the Array enum, which indexes them. Nothing here adds to
    // Gems, so that list is written empty.
    for (int array = Switches; array <= Pins; ++array) {
        Value list(rapidjson::kArrayType);
        for (const Element& e : elements_) {
            if (e.array == array) list.PushBack(Value(e.object, a), a);
        }
        level.AddMember(rapidjson::StringRef(names[array]), list, a);
    }
    return level;
}

Value LevelBuilder::intended(rapidjson::Document::AllocatorType& a) const {
    Value script(rapidjson::kArrayType);
    for (const Step& s : steps_) {
        Value step(rapidjson::kObjectType);
        if (s.kind == "frames") {
            step.AddMember("frames", s.values[0], a);
        } else {
            Value points(rapidjson::kArrayType);
            for (int v : s.values) points.PushBack(v, a);
            step.AddMember(Value(s.kind.c_str(), a), points, a);
            if (s.kind == "stroke") step.AddMember("moves", 8, a);
            // Strokes and throws carry 0 frames; only wait records a pause.
            step.AddMember("frames", 0, a);
        }
        script.PushBack(step, a);
    }
    return script;
}

// Counts in the order level writes the arrays, not in creation order, so the two loops must agree.
// A box, a rope and a button added in that order get positions 1, 2 and 0.
int LevelBuilder::listPosition(int index) const {
    int position = 0;
    for (int array = Switches; array <= Pins; ++array) {
        for (const Element& e : elements_) {
            if (e.array != array) continue;
            if (e.index == index) return position;
            ++position;
        }
    }
    return -1;
}

Value LevelBuilder::moving(rapidjson::Document::AllocatorType& a) const {
    Value list(rapidjson::kArrayType);
    // Looked up only now, because a button added after the mark shifts every body's position by
    // one. An index that matches no element would be written as -1.
    for (int index : moving_) list.PushBack(listPosition(index), a);
    return list;
}

}  // namespace levelgen
