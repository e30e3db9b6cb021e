/*
 * Builds the JSON document of a finished run from its options, its events and the final state of
 * the view. Small builders turn each object into a RapidJSON value, and writeOutput joins their
 * text by hand, because settings are printed indented while list items take one line each. The
 * values share the allocator of one document and must not outlive it. Ropes and pins refer to
 * bodies by their place in the world's shape list, so the bodies have to be written in that same
 * order. The view is only read, and coordinates pass through viewToLevel and roundTo on the way
 * out.
 */
#include "desktop/runner/RunnerOutput.h"

#include "desktop/runner/LevelPoints.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Victim.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttableGem.h"
#include "play/elements/CuttablePendulum.h"
#include "play/elements/CuttablePin.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/FixedCuttablePin.h"
#include "play/elements/MotorCuttablePin.h"
#include "play/elements/ScreenRect.h"
#include "play/elements/Switch.h"
#include "play/elements/TexturedCuttableComposedShape.h"
#include "play/elements/Wall.h"
#include "play/level/CutElement.h"
#include "play/projectiles/Shuriken.h"
#include "play/view/GameView.h"

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace runner {

namespace {

using rapidjson::Value;
using Allocator = rapidjson::Document::AllocatorType;

// Files by their names only, so that the output does not depend on where they lie.
std::string fileName(const std::string& path) {
    // "packs/one.json" becomes "one.json"; a path without a slash is returned whole.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Passing the allocator makes RapidJSON copy the characters, so s may be a temporary, as it is for
// the size text in input.
Value text(const std::string& s, Allocator& a) {
    return Value(s.c_str(), static_cast<rapidjson::SizeType>(s.size()), a);
}

// A default-constructed Value is JSON null, which marks a file that was not given.
Value fileOrNull(const std::string& path, Allocator& a) {
    return path.empty() ? Value() : text(fileName(path), a);
}

Value point(eng::Vec2 p, Allocator& a) {
    Value v(rapidjson::kArrayType);
    v.PushBack(roundTo(p.x, 0.01), a).PushBack(roundTo(p.y, 0.01), a);
    return v;
}

// The writer adds no line breaks, and breaks inside strings are escaped, so the result is a single
// line.
std::string compact(const Value& v) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    v.Accept(writer);
    return buffer.GetString();
}

// Pretty, its lines after the first indented by `indent` more.
std::string pretty(const Value& v, const std::string& indent) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    v.Accept(writer);
    std::string out;
    // Line breaks inside strings are escaped by the writer, so a raw one here is layout and can be
    // followed by the indent. With an indent of two, a member at depth one ends up four spaces in,
    // under its two-space key.
    for (const char* c = buffer.GetString(); *c; ++c) {
        out += *c;
        if (*c == '\n') out += indent;
    }
    return out;
}

// The indentation is fixed for a list directly under the top-level object: items four spaces in,
// the closing bracket two. The last item gets no comma, and an empty list stays on the line of its
// key.
std::string lines(const std::vector<Value>& items) {
    if (items.empty()) return "[]";
    std::string out = "[\n";
    for (size_t i = 0; i < items.size(); ++i) {
        out += "    " + compact(items[i]) + (i + 1 < items.size() ? ",\n" : "\n");
    }
    return out + "  ]";
}

// Options that were not given or do not apply become null instead of showing their defaults:
// without a world, index and stars are null rather than 0 and -1. Members are printed in the order
// they are added, so this order is part of the output format.
Value input(const RunnerOptions& o, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("level", fileOrNull(o.level, a), a);
    v.AddMember("pack", fileOrNull(o.pack, a), a);
    v.AddMember("entry", o.entry >= 0 ? Value(o.entry) : Value(), a);
    v.AddMember("par", o.hasPar ? Value(o.par) : Value(), a);
    v.AddMember("allowance", o.allowance, a);
    v.AddMember("resets", o.resets, a);
    v.AddMember("size", text(std::to_string(o.width) + "x" + std::to_string(o.height), a), a);
    v.AddMember("world", o.hasWorld ? Value(o.world) : Value(), a);
    v.AddMember("index", o.hasWorld ? Value(o.index) : Value(), a);
    v.AddMember("stars", o.hasWorld ? Value(o.stars) : Value(), a);
    v.AddMember("next", o.next, a);
    v.AddMember("bloodOff", o.bloodOff, a);
    v.AddMember("powerUp", o.powerUp, a);
    v.AddMember("skip", o.skip, a);
    v.AddMember("seed", o.seed, a);
    v.AddMember("script", fileOrNull(o.script, a), a);
    v.AddMember("frames", o.frames, a);
    Value pngs(rapidjson::kArrayType);
    for (const auto& [frame, file] : o.pngs) {
        Value png(rapidjson::kArrayType);
        png.PushBack(frame, a).PushBack(text(fileName(file), a), a);
        // PushBack and AddMember move the value out of their argument, so png is null after this
        // and a fresh one is made for each picture.
        pngs.PushBack(png, a);
    }
    v.AddMember("pngs", pngs, a);
    v.AddMember("elements", o.elements, a);
    return v;
}

Value state(const GameView& view, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("frameCount", static_cast<double>(view.frameCount), a);
    v.AddMember("strokesUsed", view.strokesUsed, a);
    v.AddMember("strokeLimit", view.strokeLimit, a);
    v.AddMember("lives", view.livesLeft(), a);
    v.AddMember("killCount", view.killCount, a);
    v.AddMember("shotCount", view.shotCount, a);
    v.AddMember("hasThrown", view.hasThrown, a);
    v.AddMember("starCount", view.starCount(), a);
    v.AddMember("levelDone", view.levelDone, a);
    v.AddMember("resetBarShown", view.resetBarShown, a);
    v.AddMember("skipCompleted", view.skipCompleted, a);
    return v;
}

Value stockCount(const PowerUpStock::Count& count, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("goldenKatana", count.goldenKatana, a);
    v.AddMember("goldenStar", count.goldenStar, a);
    return v;
}

Value powerUps(const PowerUpStock& stock, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("atStart", stockCount(stock.atStart, a), a);
    v.AddMember("atEnd", stockCount(stock.atEnd, a), a);
    return v;
}

// The position is the place in the view's list, written next to the element's own index because
// the two are separate values.
Value element(const CutElement& e, size_t position, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("position", static_cast<uint64_t>(position), a);
    v.AddMember("i", e.index, a);
    v.AddMember("t", e.type, a);
    Value flags(rapidjson::kArrayType);
    for (int f = 0; f < CutElement::kFlagCount; ++f) {
        // kFlagFields and kFlagKeys are read in parallel, so entry f of both must describe the
        // same flag. StringRef keeps only a pointer, so the key texts must live until the output
        // is written.
        if (e.*CutElement::kFlagFields[f])
            flags.PushBack(Value(rapidjson::StringRef(CutElement::kFlagKeys[f])), a);
    }
    v.AddMember("flags", flags, a);
    v.AddMember("centre", point(e.center, a), a);
    Value polygons(rapidjson::kArrayType);
    for (const VertexArray* p : e.polygons) polygons.PushBack(static_cast<uint64_t>(p->vertices.size()), a);
    v.AddMember("polygons", polygons, a);
    // An element may have no vertices; its points, count and kind are then written as 0. The size
    // is the number of points held, while count is the number declared, and the two are reported
    // separately.
    const VertexArray* points = e.vertices.get();
    v.AddMember("points", static_cast<uint64_t>(points ? points->vertices.size() : 0), a);
    v.AddMember("count", points ? points->declaredCount : 0, a);
    v.AddMember("kind", points ? points->kind : 0, a);
    return v;
}

// A body's class, most derived first.
const char* className(const Shapes::Shape* shape) {
    // A dynamic_cast to a base class succeeds for its derived classes too, so a new class has to
    // be tested before any base of it in this list, or it is reported under the base's name. What
    // matches nothing is plain "Shape".
    if (dynamic_cast<const KillablePart*>(shape)) return "KillablePart";
    if (dynamic_cast<const TexturedCuttableComposedShape*>(shape)) return "TexturedCuttableComposedShape";
    if (dynamic_cast<const CuttableComposedShape*>(shape)) return "CuttableComposedShape";
    if (dynamic_cast<const Wall*>(shape)) return "Wall";
    if (dynamic_cast<const CuttablePendulum*>(shape)) return "CuttablePendulum";
    if (dynamic_cast<const CuttableGem*>(shape)) return "CuttableGem";
    if (dynamic_cast<const ScreenRect*>(shape)) return "ScreenRect";
    if (dynamic_cast<const Switch*>(shape)) return "Switch";
    if (dynamic_cast<const Shuriken*>(shape)) return "Shuriken";
    return "Shape";
}

// Pairs an output name with a pointer to the member it reports, so that body can test the flags in
// one loop. A new flag needs only a new row, and the order of the rows is the order in the output.
struct BodyFlag {
    const char* name;
    bool CuttableCompatible::*field;
};

// A level element's flags, in the order of its fields.
const BodyFlag kBodyFlags[] = {
    {"isQueuedForRemoval", &CuttableCompatible::isQueuedForRemoval},
    {"hasInverseGravity", &CuttableCompatible::hasInverseGravity},
    {"hasLeftGravity", &CuttableCompatible::hasLeftGravity},
    {"hasRightGravity", &CuttableCompatible::hasRightGravity},
    {"isTooSmallToCut", &CuttableCompatible::isTooSmallToCut},
    {"isStopped", &CuttableCompatible::isStopped},
    {"isWatchedForRest", &CuttableCompatible::isWatchedForRest},
    {"isFixed", &CuttableCompatible::isFixed},
    {"isBreakable", &CuttableCompatible::isBreakable},
    {"isBomb", &CuttableCompatible::isBomb},
    {"isBalloon", &CuttableCompatible::isBalloon},
    {"stopsProjectiles", &CuttableCompatible::stopsProjectiles},
    {"isBlastable", &CuttableCompatible::isBlastable},
    {"isTriggered", &CuttableCompatible::isTriggered},
    {"isHeavy", &CuttableCompatible::isHeavy},
    {"isBulletExclusive", &CuttableCompatible::isBulletExclusive},
    {"isPoisonous", &CuttableCompatible::isPoisonous},
    {"isCuttable", &CuttableCompatible::isCuttable},
    {"isCuttableByGoldenKatana", &CuttableCompatible::isCuttableByGoldenKatana},
    {"showsBladeImpact", &CuttableCompatible::showsBladeImpact},
    {"reactsToBlade", &CuttableCompatible::reactsToBlade},
    {"reactsToGoldenKatana", &CuttableCompatible::reactsToGoldenKatana},
};

// How a body is seen: painted into the fixed-scenery picture, by a picture of its own (a switch:
// its raised one), or not at all.
Value picture(const Shapes::Shape* shape) {
    // The first matching class decides: a textured shape without its texture gives null here and
    // does not go on to the drawnByOwner test below.
    if (const auto* textured = dynamic_cast<const TexturedCuttableComposedShape*>(shape))
        return textured->texture ? Value("own") : Value();
    if (const auto* button = dynamic_cast<const Switch*>(shape))
        return button->normalTexture ? Value("own") : Value();
    if (const auto* plain = dynamic_cast<const CuttableComposedShape*>(shape))
        return plain->drawnByOwner ? Value("scenery") : Value();
    return Value();
}

Value body(const GameView& view, Shapes::Shape* shape, Allocator& a) {
    // These casts give null for a shape that is not of the kind, such as one without element
    // fields, which then has a null index and no flags.
    const auto* element = dynamic_cast<const CuttableCompatible*>(shape);
    const auto* composed = dynamic_cast<const Shapes::ComposedShape*>(shape);
    const float scale = GameView::finalScale;
    Value v(rapidjson::kObjectType);
    v.AddMember("class", Value(rapidjson::StringRef(className(shape))), a);
    // A character's part: its character's element index.
    const auto* part = dynamic_cast<const KillablePart*>(shape);
    // The index comes from the character, but the flags further down must come from the part
    // itself, so element points at the owner only while "i" is written. A part without an owner
    // uses its own index.
    if (part && part->ownerVictim) element = part->ownerVictim.get();
    v.AddMember("i", element ? Value(element->elementIndex) : Value(), a);
    if (part) element = part;
    v.AddMember("pieces", static_cast<uint64_t>(composed ? composed->children.size() : 1), a);
    // An area grows with the square of the scale: at a scale of 2, a stored area of 400 is written
    // as 100.
    v.AddMember("area", roundTo(shape->area / (scale * scale), 0.1), a);
    v.AddMember("position", point(viewToLevel(view, shape->position), a), a);
    v.AddMember("angle", roundTo(shape->rotation, 0.001), a);
    Value flags(rapidjson::kArrayType);
    if (element) {
        for (const BodyFlag& flag : kBodyFlags) {
            if (element->*flag.field) flags.PushBack(Value(rapidjson::StringRef(flag.name)), a);
        }
    }
    v.AddMember("flags", flags, a);
    v.AddMember("picture", picture(shape), a);
    return v;
}

// Gives the place of a shape in "bodies", which holds only while writeOutput lists the world's
// shapes in full and in order. No world, no shape, or a shape that is no longer in the world gives
// null.
Value bodyIndex(const GameView& view, const Shapes::Shape* shape) {
    if (!view.world || !shape) return Value();
    const long at = view.world->shapes.indexOf(shape);
    return at < 0 ? Value() : Value(static_cast<int64_t>(at));
}

Value rope(const GameView& view, const CuttableRope& r, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("a", bodyIndex(view, r.shapeA), a);
    v.AddMember("b", bodyIndex(view, r.shapeB), a);
    v.AddMember("cuttable", r.isCuttable, a);
    v.AddMember("markedForCut", r.isMarkedForCut, a);
    // A length has no origin, so it is only divided by the scale, while the anchors are positions
    // and go through viewToLevel.
    v.AddMember("maxLength", roundTo(r.maxLength / GameView::finalScale, 0.01), a);
    v.AddMember("anchorA", point(viewToLevel(view, r.anchorA), a), a);
    v.AddMember("anchorB", point(viewToLevel(view, r.anchorB), a), a);
    v.AddMember("segments", r.representation ? r.representation->segmentCount : 0, a);
    return v;
}

const char* pinClass(const CuttablePin& pin) {
    // The derived pins are tested before the fallback to the base name.
    if (dynamic_cast<const MotorCuttablePin*>(&pin)) return "MotorCuttablePin";
    if (dynamic_cast<const FixedCuttablePin*>(&pin)) return "FixedCuttablePin";
    return "CuttablePin";
}

Value pin(const GameView& view, const CuttablePin& p, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("class", Value(rapidjson::StringRef(pinClass(p))), a);
    v.AddMember("a", bodyIndex(view, p.shapeA), a);
    v.AddMember("b", bodyIndex(view, p.shapeB), a);
    v.AddMember("toScreen", p.isAnchoredToScreen, a);
    // Where Box2D holds the anchors now (the frame loop synchronises ropes, not pins).
    eng::Vec2 anchorA = p.anchorA, anchorB = p.anchorB;
    // A joint reports its anchors in physics units, so they are converted to view points before
    // viewToLevel. Without a joint or a world, the anchors stored in the pin are used.
    if (p.box2dJoint && view.world) {
        anchorA = view.world->removeRatioFromPoint(p.box2dJoint->GetAnchorA());
        anchorB = view.world->removeRatioFromPoint(p.box2dJoint->GetAnchorB());
    }
    v.AddMember("anchorA", point(viewToLevel(view, anchorA), a), a);
    v.AddMember("anchorB", point(viewToLevel(view, anchorB), a), a);
    // Null means no motor, which differs from a motor whose speed is 0.
    v.AddMember("motorSpeed", p.enableMotor ? Value(roundTo(p.motorSpeed, 0.001)) : Value(), a);
    v.AddMember("picture", static_cast<bool>(p.pinImage), a);
    return v;
}

const char* victimKind(const GameView& view, const Victim& victim) {
    // The hero's body is recognised by identity and tested first, since it would otherwise be
    // named by its hostage flag.
    if (view.heroBody.get() == &victim) return "heroBody";
    return victim.hostage ? "hostage" : "enemy";
}

Value victim(const GameView& view, const Victim& character, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("i", character.elementIndex, a);
    v.AddMember("kind", Value(rapidjson::StringRef(victimKind(view, character))), a);
    v.AddMember("armed", !character.isCuttable, a);
    v.AddMember("mirrored", character.mirrored, a);
    v.AddMember("height", roundTo(character.characterScale / 0.45f / GameView::finalScale, 0.01), a);
    v.AddMember("killed", character.killed, a);
    v.AddMember("awake", character.awake, a);
    v.AddMember("parts", static_cast<uint64_t>(character.parts.size()), a);
    v.AddMember("joints", static_cast<uint64_t>(character.joints.size()), a);
    // The first part marked isBody counts as the torso. Without one, the collision index, position
    // and speed are all null, so the keys stay the same for each character.
    const KillablePart* torso = nullptr;
    for (const KillablePart* part : character.parts) {
        if (part->isBody) {
            torso = part;
            break;
        }
    }
    v.AddMember("collisionIndex", torso ? Value(torso->collisionIndex) : Value(), a);
    v.AddMember("torso", torso ? point(viewToLevel(view, torso->position), a) : Value(), a);
    // Needs the physics body as well as the part, so the speed can be null while the torso's
    // position is known.
    v.AddMember(
        "torsoSpeed",
        torso && torso->body ? Value(roundTo(torso->body->GetLinearVelocity().Length(), 0.01)) : Value(), a);
    v.AddMember("bloodBudget", character.bloodBudget, a);
    return v;
}

Value projectile(const GameView& view, const Shuriken& star, Allocator& a) {
    Value v(rapidjson::kObjectType);
    v.AddMember("position", point(viewToLevel(view, star.position), a), a);
    // Level points a frame.
    const b2Vec2 velocity = star.body ? star.body->GetLinearVelocity() : b2Vec2(0.0f, 0.0f);
    // Box2D velocities are physics units a second; the ratio turns them into view points, 60
    // frames a second into points a frame, and the scale into level points. With a ratio of 30 and
    // a scale of 1, a velocity of 16 is written as 8. Without a world the velocity is written as
    // 0.
    const float perFrame = view.world ? view.world->ratio / 60.0f / GameView::finalScale : 0.0f;
    v.AddMember("velocity", point(eng::Vec2(velocity.x * perFrame, velocity.y * perFrame), a), a);
    v.AddMember("framesLeft", star.remainingHits, a);
    v.AddMember("bouncesLeft", star.bouncesLeft, a);
    v.AddMember("hasBounced", star.hasBounced, a);
    v.AddMember("golden", star.isGolden, a);
    return v;
}

}  // namespace

// Rounds to the nearest multiple of step, which must be one over a whole number, such as 0.01 or
// 0.001. For 12.3456 and 0.01 the quotient 1234.56 rounds to 1235, and 1235 / 100 gives 12.35.
double roundTo(double value, double step) {
    // Infinities and NaN cannot be rounded to a step and are handed back as they are.
    if (!std::isfinite(value)) return value;
    // n / 100 rather than n × 0.01: the double nearest the decimal, printed with its few digits.
    const double rounded = std::round(value / step) / std::round(1.0 / step);
    // A small negative value such as -0.004 rounds to negative zero, which would print as -0.0;
    // the comparison holds for both zeros and returns the positive one.
    return rounded == 0.0 ? 0.0 : rounded;
}

std::string writeOutput(const RunnerOptions& options, int frames, const std::vector<RunEvent>& events,
                        const GameView& view, const PowerUpStock& stock) {
    // The document itself stays empty: it serves as the owner of the memory behind the values
    // below, and so is declared before them.
    rapidjson::Document doc;
    Allocator& a = doc.GetAllocator();
    std::vector<Value> eventLines;
    for (const RunEvent& e : events) {
        Value v(rapidjson::kObjectType);
        v.AddMember("frame", e.frame, a);
        // The kind of the event is used as the key, so a sound event reads
        // {"frame":12,"sound":"..."}.
        v.AddMember(text(e.kind, a), text(e.text, a), a);
        // RapidJSON values cannot be copied without an allocator, so the value is moved into the
        // list.
        eventLines.push_back(std::move(v));
    }
    std::string out = "{\n";
    out += "  \"input\": " + pretty(input(options, a), "  ") + ",\n";
    out += "  \"frames\": " + std::to_string(frames) + ",\n";
    out += "  \"events\": " + lines(eventLines) + ",\n";
    out += "  \"state\": " + pretty(state(view, a), "  ");
    // From here on each section brings its own leading comma, so an optional one can be left out
    // without leaving a stray comma.
    if (options.powerUp) out += ",\n  \"powerUps\": " + pretty(powerUps(stock, a), "  ");
    if (options.elements) {
        std::vector<Value> elementLines;
        for (size_t i = 0; i < view.elements.size(); ++i)
            elementLines.push_back(element(*view.elements.at(i), i, a));
        out += ",\n  \"elements\": " + lines(elementLines);
    }
    std::vector<Value> bodyLines;
    if (view.world) {
        // Skipping or sorting shapes here would make the "a" and "b" numbers of ropes and pins
        // point at the wrong bodies.
        for (Shapes::Shape* shape : view.world->shapes) bodyLines.push_back(body(view, shape, a));
    }
    out += ",\n  \"bodies\": " + lines(bodyLines);
    std::vector<Value> ropeLines;
    for (const CuttableRope* r : view.ropes) ropeLines.push_back(rope(view, *r, a));
    out += ",\n  \"ropes\": " + lines(ropeLines);
    std::vector<Value> pinLines;
    for (const CuttablePin* p : view.pins) pinLines.push_back(pin(view, *p, a));
    out += ",\n  \"pins\": " + lines(pinLines);
    std::vector<Value> victimLines;
    for (const Victim* v : view.victims) victimLines.push_back(victim(view, *v, a));
    out += ",\n  \"victims\": " + lines(victimLines);
    std::vector<Value> projectileLines;
    // The list holds general shapes; those that are not a Shuriken are left out.
    for (const Shapes::Shape* shape : view.projectiles) {
        if (const auto* star = dynamic_cast<const Shuriken*>(shape))
            projectileLines.push_back(projectile(view, *star, a));
    }
    out += ",\n  \"projectiles\": " + lines(projectileLines);
    return out + "\n}\n";
}

}  // namespace runner
