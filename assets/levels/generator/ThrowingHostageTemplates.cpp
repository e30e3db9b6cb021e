// The throwing-star world's hostages: a hostage level is lost when a hostage dies, so the star's
// whole flight must stay clear of them (it stops in the first body it meets and flies on through
// the ropes it cuts). The two levels that bring hostages in are laid out by hand; the family
// after them places a hostage beside its target and aims where the star spares her.
// Document frame, y down.
#include "Templates.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace levelgen {

namespace {

constexpr int kHead = kGroundTop - kCharacterHeight;
constexpr int kDrop = 110;
// Half a character's width, for the star's clearance.
constexpr int kHalfBody = 18;
// How close the star's line may pass a body it must not meet, in level points: more than a
// wide variant of the throw moves it.
constexpr double kClearance = 22.0;
// A hostage level is won four seconds after the last enemy's death (his parts never lie still),
// and the win must come within five seconds of the throw: a crate that kills falls a short way,
// from this far above his head (the least fall that kills is about 76 points), and the star's
// flight to the rope is short.
constexpr int kShortFall = 85;
constexpr int kLongFall = 95;
constexpr double kLongestFlight = 330.0;

struct Box {
    double left, top, right, bottom;
};

Box characterBox(int x, int feet) { return {double(x - kHalfBody), double(feet - kCharacterHeight), double(x + kHalfBody), double(feet)}; }

double distanceTo(const Box& b, double x, double y) {
    const double dx = std::max({b.left - x, 0.0, x - b.right});
    const double dy = std::max({b.top - y, 0.0, y - b.bottom});
    return std::hypot(dx, dy);
}

// The least distance between the star's line from the shoulder through (tx, ty) and the boxes,
// over the part of the line from the shoulder to `until` times the distance to that point (the
// line goes on past it when `until` > 1); it ends where it leaves the level.
double clearance(double tx, double ty, double until, const std::vector<Box>& boxes) {
    const double dx = tx - kShoulderX, dy = ty - kShoulderY;
    const double length = std::hypot(dx, dy);
    double least = 1e9;
    for (double s = 0; s <= until * length; s += 2.0) {
        const double x = kShoulderX + dx * s / length, y = kShoulderY + dy * s / length;
        if (x > kRight || y < kTop || y > kGroundTop) break;
        for (const Box& b : boxes) least = std::min(least, distanceTo(b, x, y));
    }
    return least;
}

// A crate of side `side` on a rope from (x, anchor) of `length`, as the boxes the star must miss:
// the crate and, when `withRope`, the rope itself.
void crateBoxes(std::vector<Box>& boxes, int x, int anchor, int length, int side, bool withRope) {
    const double top = anchor + length;
    boxes.push_back({x - side / 2.0, top, x + side / 2.0, top + side});
    if (withRope) boxes.push_back({double(x), double(anchor), double(x), top});
}

// The first star-world hostage: an unarmed enemy on the ground and the hostage behind him,
// further from the hero; the star thrown at his chest stops in him. She stands well clear: a
// star's blow throws his parts back, hard enough to kill a hostage close behind.
void tutorialThrowHostage(LevelBuilder& level, GeneratorRandom&, const Region&) {
    level.character(Character::Enemy, -40, kGroundTop);
    level.character(Character::Hostage, 110, kGroundTop);
    level.wait(30);
    aimAt(level, -40, kGroundTop - 45);
}

// The second: a crate on a rope over an armed enemy, the hostage beside him with nothing over her
// head; the star cuts the rope on its way up and out of the level.
void tutorialThrowHostageRope(LevelBuilder& level, GeneratorRandom&, const Region&) {
    int crate = 0;
    hangCrate(level, -40, -220, kHead - kShortFall - 40 + 220, 40, crate);
    level.character(Character::ArmedEnemy, -40, kGroundTop);
    level.character(Character::Hostage, 110, kGroundTop);
    level.wait(30);
    aimAt(level, -40, -40);
}

// A hostage on the ground, mirrored or not.
void hostage(LevelBuilder& level, GeneratorRandom& r, int x) {
    if (r.chance(50)) {
        level.character(Character::Hostage, x, kGroundTop, {"rh"});
    } else {
        level.character(Character::Hostage, x, kGroundTop);
    }
}

// A crate on a rope over an armed enemy and another over the hostage beside him, nearer the hero
// or further: the star cuts his rope at the lowest height from which its line misses her crate,
// her rope and her, on its way and on past his rope. (An unarmed enemy in the open is no puzzle
// here: the plain throw at him wins.)
bool hostageBesideRope(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int lo = std::max(region.left + 25, -110);
    const int hi = std::min(region.right - 25, kGroundRight);
    const int x = r.between(lo, hi);
    const int d = r.betweenStep(75, 100, 5);
    int s = r.side();
    if (x + s * d < lo || x + s * d > hi) s = -s;
    const int hx = x + s * d;
    if (hx < lo || hx > hi) return false;
    const int side = r.betweenStep(36, 44, 4);
    const int anchor = r.betweenStep(-260, -200, 10);
    const int length = kHead - r.betweenStep(kShortFall, kLongFall, 5) - side - anchor;
    const int decoySide = r.betweenStep(32, 40, 4);
    const int decoyAnchor = r.betweenStep(-260, -200, 10);
    const int decoyLength = r.between(50, kHead - kDrop - decoySide - decoyAnchor);

    std::vector<Box> avoid = {characterBox(hx, kGroundTop), characterBox(x, kGroundTop)};
    crateBoxes(avoid, x, anchor, length, side, false);
    crateBoxes(avoid, hx, decoyAnchor, decoyLength, decoySide, true);
    int aim = 0;
    for (int y = anchor + length - 10; y >= anchor + 15 && aim == 0; y -= 5) {
        if (std::hypot(x - kShoulderX, y - kShoulderY) > kLongestFlight) break;
        if (clearance(x, y, 10.0, avoid) >= kClearance) aim = y;
    }
    if (aim == 0) return false;
    int crate = 0, decoy = 0;
    hangCrate(level, x, anchor, length, side, crate);
    hangCrate(level, hx, decoyAnchor, decoyLength, decoySide, decoy);
    level.character(Character::ArmedEnemy, x, kGroundTop);
    hostage(level, r, hx);
    level.wait(10);
    aimAt(level, x, aim);
    return true;
}

void throwHostageBeside(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    for (int tries = 0; tries < 32; ++tries) {
        if (hostageBesideRope(level, r, region)) return;
    }
    // Nothing fits this seed's draws: the hostage well clear behind an enemy under a crate.
    int crate = 0;
    const int x = r.betweenStep(-60, -20, 10);
    hangCrate(level, x, -220, kHead - kShortFall - 40 + 220, 40, crate);
    level.character(Character::ArmedEnemy, x, kGroundTop);
    hostage(level, r, x + 150);
    level.wait(10);
    aimAt(level, x, kHead - kShortFall - 50);
}

}  // namespace

void addThrowingHostageTemplates(std::vector<Template>& list) {
    list.push_back({"tutorial_throw_hostage", 1, 200, tutorialThrowHostage});
    list.push_back({"tutorial_throw_hostage_rope", 1, 200, tutorialThrowHostageRope});
    list.push_back({"throw_hostage_beside", 1, 200, throwHostageBeside});
}

}  // namespace levelgen
