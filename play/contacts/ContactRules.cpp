/*
 * Classifies contacts without changing the world. A caller reads both groups with groupOf, asks a
 * rule which side of the pair it concerns, and compares contactIntensity with a threshold. The
 * pair rules accept the fixtures in either order, and the returned Side tells which one matched.
 * Only countsDownToBreak changes anything: the hit count of the body it is given.
 */
#include "play/contacts/ContactRules.h"

#include "play/elements/CuttableCompatible.h"

namespace ContactRules {

namespace {

bool isBodyOrPart(int16_t g) {
    return g == kFixed || g == kBody || g == kPart;
}

bool isLevelBody(int16_t g) {
    return g == kFixed || g == kBody;
}

// The star's side when the other side's group passes `accepts`.
template <typename Accepts>
Side starSide(int16_t a, int16_t b, Accepts accepts) {
    if (a == kStar && accepts(b)) return kA;
    if (b == kStar && accepts(a)) return kB;
    return kNone;
}

}  // namespace

// The user data must have been stored as a Shapes::Shape pointer: reinterpret_cast makes no
// adjustment for a class with several bases.
Shapes::Shape* shapeOf(b2Fixture* fixture) {
    if (!fixture) return nullptr;
    return reinterpret_cast<Shapes::Shape*>(fixture->GetBody()->GetUserData().pointer);
}

// A missing fixture counts as kBorder, which none of the rules returning a Side accept.
int16_t groupOf(const b2Fixture* fixture) {
    return fixture ? fixture->GetFilterData().groupIndex : static_cast<int16_t>(kBorder);
}

float intensity(const b2Body& a, const b2Body& b, b2Vec2 point, float frictionA, float frictionB) {
    const b2Vec2 relative =
        a.GetLinearVelocityFromWorldPoint(point) - b.GetLinearVelocityFromWorldPoint(point);
    return relative.Length() * frictionA * frictionB;
}

float contactIntensity(b2Contact* contact) {
    // This must come first: Box2D fills no world points for a manifold without points, so
    // points[0] would be read unset.
    if (!contact || contact->GetManifold()->pointCount <= 0) return 0.0f;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    const b2Fixture* a = contact->GetFixtureA();
    const b2Fixture* b = contact->GetFixtureB();
    return intensity(*a->GetBody(), *b->GetBody(), manifold.points[0], a->GetFriction(), b->GetFriction());
}

bool breaksByImpact(int16_t a, int16_t b) {
    return (a == kBody && isBodyOrPart(b)) || (b == kBody && isBodyOrPart(a));
}

Side breakableSides(int16_t a, int16_t b) {
    if (!breaksByImpact(a, b)) return kNone;
    // The sides are bits: two movable bodies give 1 | 2 = kBoth, a movable body against a part
    // gives only the body's side.
    return static_cast<Side>((a == kBody ? kA : kNone) | (b == kBody ? kB : kNone));
}

bool playsContactSound(int16_t a, int16_t b) {
    return a != kPart && b != kPart;
}

// Never true together with playsContactSound; a part on a switch satisfies neither.
bool playsVictimContactSound(int16_t a, int16_t b) {
    return (a == kPart && b != kSwitch) || (b == kPart && a != kSwitch);
}

Side switchSide(int16_t a, int16_t b) {
    const auto flips = [](int16_t g) { return g == kBody || g == kPart || g == kStar; };
    if (a == kSwitch && flips(b)) return kA;
    if (b == kSwitch && flips(a)) return kB;
    return kNone;
}

Side killingPartSides(int16_t a, int16_t b) {
    if (a == kPart && b == kPart) return kBoth;
    if (b == kPart && isLevelBody(a)) return kB;
    if (a == kPart && isLevelBody(b)) return kA;
    return kNone;
}

Side starAgainstBody(int16_t a, int16_t b) {
    return starSide(a, b, isLevelBody);
}

Side starAgainstPart(int16_t a, int16_t b) {
    return starSide(a, b, [](int16_t g) { return g == kPart; });
}

Side starAgainstMovable(int16_t a, int16_t b) {
    return starSide(a, b, [](int16_t g) { return g == kBody; });
}

bool countsDownToBreak(CuttableCompatible& body) {
    // With a count of 2 the first hit leaves 1 and answers false, the second leaves 0 and may
    // break. A body that is neither breakable nor a bomb keeps counting below zero.
    body.remainingHits -= 1;
    if (body.remainingHits > 0) return false;
    return body.isBreakable || body.isBomb;
}

}  // namespace ContactRules
