// The throwing-star world's rigging and machines: shelves hung high in the upper part of the
// screen whose rope a star cuts, shielded by a board the instance before lets go of; lifts a
// button takes away from under what they carry; and a hostage caged under an enemy. Document
// frame, y down.
#include "Templates.h"

#include <algorithm>
#include <utility>

namespace levelgen {

namespace {

struct Shelf {
    int nearRope, cutY;
};

// A shelf of width `width` with its top at `top`, hung from the screen by two cuttable ropes of
// `length` at its ends, an armed enemy standing on its middle. A star cuts the near rope, the
// shelf swings down on the far one and he falls to his death; a throw at him he parries.
Shelf hungShelf(LevelBuilder& level, int x, int top, int width, int length, LevelBuilder::Flags flags = {}) {
    const int shelf = level.box(x, top + 7, width, 14, flags);
    const int nx = x - width / 2 + 6, fx = x + width / 2 - 6;
    level.rope(nx, top - length, shelf, nx, top, true);
    level.rope(fx, top - length, shelf, fx, top, true);
    level.character(Character::ArmedEnemy, x + width / 8, top);
    // Across the near rope over the shelf's near corner, under the anchor.
    return Shelf{nx, std::max(top - length + 12, top - 26)};
}

// A fixed board left of a shelf's near rope, from above its anchor to under the shelf: no line
// from the hero reaches either rope past it.
int guardBoard(LevelBuilder& level, int nearRope, int top, int length) {
    const int upper = top - length - 6, lower = top + 50;
    return level.box(nearRope - 22, (upper + lower) / 2, 12, lower - upper, {"f"});
}

// A shelf hung high up with an armed enemy on it: a star at its near rope. Set up by the
// instance before it, a board shields the rigging until that instance's button lets it go.
void throwHungShelf(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(80, 110, 10);
    const int length = r.betweenStep(60, 90, 10);
    const int top = r.betweenStep(-150, -90, 10);
    const int margin = level.chainedIn() ? 40 : 12;
    const int lo = std::max(region.left + width / 2 + margin, -90);
    const int x = r.between(lo, std::max(lo, std::min(region.right - width / 2 - 10, 150)));
    const Shelf s = hungShelf(level, x, top, width, length);
    if (level.chainedIn()) {
        level.chainTrigger(guardBoard(level, s.nearRope, top, length));
        level.wait(kChainFall);
    }
    level.wait(10);
    aimAt(level, s.nearRope, s.cutY);
}

// A lift that a kinematic link moves up and down high over the ground at x, its top at `top` at
// its lowest, and a button in the air nearer the hero that takes it out of the world: what rides
// it falls. An armed enemy rides it, or a crate over an armed enemy on the ground (over the next
// instance's button, handing its result on). Set off by the instance before it, the lift leaves
// with that instance's button instead. Answers whether a button fits: the star's line past it
// keeps under the lift's way, so that the star does not stop in what the lift carries.
bool liftOverButton(LevelBuilder& level, GeneratorRandom& r, const Region& region, int x, int top, int travel,
                    bool crate) {
    int bx = 0, by = 0;
    bool fits = level.chainedIn();
    for (int tries = 0; tries < 32 && !fits; ++tries) {
        bx = r.between(std::max(region.left + 20, -110), std::max(region.left + 20, x - 70));
        by = r.betweenStep(60, 140, 10);
        fits = lineY(bx, by - 5, x - 34) > top + 30 && lineY(bx, by - 5, x + 34) > top + 30;
    }
    if (!fits) return false;
    const int lift = level.box(x, top + 8, 64, 16);
    level.mover(lift, {0, 0, 0, -travel}, r.betweenStep(25, 35, 5));
    level.markMoving(lift);
    if (crate) {
        const int side = r.betweenStep(36, 44, 4);
        level.markMoving(level.box(x, top - side / 2, side, side));
        if (level.chainsOut()) {
            shieldedChainButton(level, x, 40);
        } else {
            level.character(Character::ArmedEnemy, x, kGroundTop);
        }
    } else {
        level.markMoving(level.character(Character::ArmedEnemy, x, top));
    }
    if (level.chainedIn()) {
        level.chainTrigger(lift);
        return true;
    }
    level.button(bx, by, 30, {lift}, r.between(0, 2));
    level.wait(10);
    aimAt(level, bx, by - 5);
    return true;
}

void throwLiftSwitch(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const bool crate = level.chainsOut() || level.chainedIn() || r.chance(50);
    const int lo = std::max(region.left + 100, -40);
    for (int tries = 0; tries < 8; ++tries) {
        const int x = r.between(lo, std::max(lo, std::min(region.right - 35, kGroundRight)));
        if (liftOverButton(level, r, region, x, r.betweenStep(-110, -50, 10), r.betweenStep(40, 70, 10), crate))
            return;
    }
    // No button fits under this seed's lifts: the crate hangs on a rope instead.
    const int x = std::min(std::max(lo, region.left + 40), kGroundRight);
    crateOverEnemy(level, x, -240, 120, 40, false, true);
    if (!level.chainedIn()) {
        level.wait(10);
        aimAt(level, x, -200);
    }
}

// A hostage in a cage of fixed posts under a fixed roof, an armed enemy standing on the roof and a
// crate on a rope over his head: the star cuts the rope, the crate falls on him a short way (a
// hostage level ends when everything lies still) and the roof keeps it off her. Handing its
// result on, the crate falls on the next instance's button on the roof instead; set off by the
// instance before it, the crate rests on a shelf that instance's button takes away. Answers where
// the star cuts the rope (nothing to cut when set off).
std::pair<int, int> hostageCage(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int lo = std::max(region.left + 50, -90);
    const int x = r.between(lo, std::max(lo, std::min(region.right - 50, kGroundRight - 30)));
    const int roof = kGroundTop - r.betweenStep(100, 110, 5);
    level.box(x - 34, (roof + kGroundTop) / 2, 10, kGroundTop - roof, {"f"});
    level.box(x + 34, (roof + kGroundTop) / 2, 10, kGroundTop - roof, {"f"});
    level.box(x, roof - 6, 84, 12, {"f"});
    level.character(Character::Hostage, x, kGroundTop, r.chance(50) ? LevelBuilder::Flags{"rh"} : LevelBuilder::Flags{});
    const int feet = roof - 12;
    if (level.chainsOut()) {
        level.chainButton(x, feet, 30);
    } else {
        level.character(Character::ArmedEnemy, x, feet);
    }
    const int side = r.betweenStep(36, 40, 4);
    const int crateBottom = feet - kCharacterHeight - r.betweenStep(85, 95, 5);
    const int anchor = r.betweenStep(-260, -230, 10);
    if (level.chainedIn()) {
        crateOnChainLedge(level, x, crateBottom, side);
        return {x, 0};
    }
    int crate = 0;
    hangCrate(level, x, anchor, crateBottom - side - anchor, side, crate);
    return {x, anchor + 15 + (crateBottom - side - anchor - 15) / 3};
}

void throwHostageCage(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const auto [x, y] = hostageCage(level, r, region);
    if (level.chainedIn()) return;
    level.wait(10);
    aimAt(level, x, y);
}

// The introduction, laid out by hand: two shelves hung at different heights, an armed enemy on
// each; a star at each near rope.
void tutorialThrowHungShelf(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const Shelf low = hungShelf(level, -40, -60, 90, 70);
    const Shelf high = hungShelf(level, 110, -160, 90, 80);
    level.wait(20);
    aimAt(level, low.nearRope, low.cutY);
    // The lower shelf swings out of the upper one's line and its enemy falls first.
    level.wait(90);
    aimAt(level, high.nearRope, high.cutY);
}

// The pirate page's finale, laid out by hand: a ship's rigging. Two yards hung beside the mast, an
// armed enemy on each: the upper one high, its rigging behind a board until a button on deck lets
// it go, and the lower one across the line to it, out by the hero. A crate hangs low by the mast
// over the button. The yards and the crate are wood, so a star stops in them instead of bouncing
// on into another rope, and each rope is seen from the hero along its own lines. Three stars: the
// crate's rope, the lower yard, then the upper one.
void finaleThrowRigging(LevelBuilder& level, GeneratorRandom&, const Region&) {
    level.box(150, 15, 14, 430, {"f"});   // the mast, from the deck up
    level.box(150, -206, 50, 12, {"f"});  // the crow's nest
    const Shelf high = hungShelf(level, 85, -150, 90, 90, {"sc"});
    const int board = guardBoard(level, high.nearRope, -150, 90);
    const Shelf low = hungShelf(level, -70, -50, 90, 90, {"sc"});
    int crate = 0;
    hangCrate(level, 100, -110, 60, 30, crate, {"sc"});
    level.button(100, kGroundTop, 40, {board}, 1);
    level.wait(20);
    aimAt(level, 100, -80);
    level.wait(30);
    // Across the lower yard's near rope, left of its enemy.
    aimAt(level, low.nearRope, -98);
    level.wait(kChainFall);
    // To the upper yard's near rope, across the lower yard's far rope still hanging there.
    aimAt(level, high.nearRope, -206);
}

}  // namespace

void addRiggingTemplates(std::vector<Template>& list) {
    list.push_back({"throw_hung_shelf", 1, 150, throwHungShelf, kChainIn | kChainSetUp});
    list.push_back({"throw_lift_switch", 1, 150, throwLiftSwitch, kChainIn | kChainOut});
    list.push_back({"throw_hostage_cage", 1, 120, throwHostageCage, kChainIn | kChainOut});
    list.push_back({"tutorial_throw_hung_shelf", 1, 200, tutorialThrowHungShelf});
    list.push_back({"finale_throw_rigging", 1, 200, finaleThrowRigging});
}

}  // namespace levelgen
