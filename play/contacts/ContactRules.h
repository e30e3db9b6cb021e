#pragma once

#include "deps/box2d/box2d_check.h"

#include <cstdint>

class CuttableCompatible;
namespace Shapes {
class Shape;
}

// The pure part of the play view's contact rules: how hard a contact is, the thresholds that
// decide what it does, which pairs of collision groups each rule looks at, and the hit count of
// breakable bodies. The view applies them inside the world step.
//
// Intensity is the relative speed of the two bodies at the contact point times both fixtures'
// frictions. Bodies and character parts have friction 0.2 (a product of 0.04), so for them the
// thresholds are relative speeds of 7.5, 1.25, 2.5, 1.5, 5 and 1.75 units a second; stars have
// friction 0 and never reach any of them.
namespace ContactRules {

// Collision groups, the group index of every fixture's contact filter.
enum Group : int16_t {
    kBorder = 0,  // collides with nothing
    kFixed = 1,
    kBody = 2,    // movable level bodies and their cut pieces
    kPart = 3,    // character parts
    kStar = 4,    // never with each other
    kSwitch = 6,  // sensors
};

constexpr float kBreakIntensity = 0.3f;
constexpr float kContactSoundIntensity = 0.05f;
constexpr float kVictimContactSoundIntensity = 0.1f;
constexpr float kWakeIntensity = 0.06f;
constexpr float kKillIntensity = 0.2f;
// The hero's own ragdoll body dies more easily.
constexpr float kHeroBodyKillIntensity = 0.07f;
// A character hit hard bleeds this much of its budget.
constexpr int kBloodAmount = 140;
// The push a hit part or body gets: the contact normal × this × its relative area.
constexpr float kPushFactor = 2.0f;

int16_t groupOf(const b2Fixture* fixture);
// The game shape a fixture's body carries, or none.
Shapes::Shape* shapeOf(b2Fixture* fixture);

// The relative speed of the two bodies at `point` (world units) times the two frictions.
float intensity(const b2Body& a, const b2Body& b, b2Vec2 point, float frictionA, float frictionB);
// The contact's at its first manifold point; 0 without points (a sensor overlap).
float contactIntensity(b2Contact* contact);

// The kill threshold for a victim: lower for the hero's own body, hidden until killed.
inline float killThreshold(bool hiddenUntilKilled) {
    return hiddenUntilKilled ? kHeroBodyKillIntensity : kKillIntensity;
}

// Which fixtures of a pair a rule looks at.
enum Side : uint8_t { kNone = 0, kA = 1, kB = 2, kBoth = 3 };

// Pairs of bodies and parts whose hard contact breaks the movable bodies among them (those in
// group 2): a fixed body never breaks by impact.
bool breaksByImpact(int16_t a, int16_t b);
// The movable bodies a hard contact of the pair may break.
Side breakableSides(int16_t a, int16_t b);
// No character part in the pair.
bool playsContactSound(int16_t a, int16_t b);
// A character part touching anything but a switch.
bool playsVictimContactSound(int16_t a, int16_t b);
// The switch a movable body, a part or a star flips; a fixed body never does.
Side switchSide(int16_t a, int16_t b);
// The character parts a contact with a body or another part may wake or kill.
Side killingPartSides(int16_t a, int16_t b);
// The star of a pair, when the other side is in one of the given groups.
Side starAgainstBody(int16_t a, int16_t b);     // fixed or movable body
Side starAgainstPart(int16_t a, int16_t b);     // character part
Side starAgainstMovable(int16_t a, int16_t b);  // movable body only
inline Side other(Side side) {
    return side == kA ? kB : side == kB ? kA : kNone;
}

// One qualifying hit on a body: counts its remaining hits down and answers whether it now breaks
// (a breakable body or bomb whose count has run out). A body with no count breaks at its first
// hit, one with a count of n at the n-th.
bool countsDownToBreak(CuttableCompatible& body);

}  // namespace ContactRules
