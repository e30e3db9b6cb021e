// Families whose stroke waits for a motion the player can watch high on the screen: a block
// carried along a rail over an enemy, a crate held aside that the first stroke sets swinging and
// the second drops at the far end of its swing, and a bullet-exclusive plank the blade opens
// under a hanging crate (in a chain, under a crate the instance before it lets go). Document
// frame, y down; the builder turns the strokes for the runner.
#include "Templates.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

// A horizontal stroke across a hanging rope at height y.
void strokeAcross(LevelBuilder& level, int x, int y, int half = 40) { level.stroke(x - half, y, x + half, y); }

// Frames of half a swing of a pendulum of `length` level points (60 a metre) starting `reach`
// to one side, with the usual correction for a wide swing.
int halfSwing(int length, int reach) {
    const double l = length / 60.0;
    const double angle = std::asin(static_cast<double>(reach) / length);
    return static_cast<int>(60.0 * 3.14159265 * std::sqrt(l / 9.81) * (1 + angle * angle / 16) + 0.5);
}

// A carrier runs along a high rail, there and back (a kinematic path: the blade cannot cut it),
// with a block pinned fast under it at two points; the armed enemy stands below a point of the
// way. The block's lower part, sliced off, falls with the carrier's speed: cut at once it lands
// where he is not; cut as the carrier comes, it lands on his head. Answers the stroke.
struct Carried {
    int x, y, frames;
};

Carried carriedBlock(LevelBuilder& level, int start, int s, int rail, int travel, int speed, int enemyAt, int feet,
                     int width, int height) {
    const int carrier = level.box(start, rail + 7, 60, 14);
    level.mover(carrier, {0, 0, s * travel, 0}, speed);
    level.markMoving(carrier);
    const int top = rail + 14;
    const int block = level.box(start, top + height / 2, width, height, {"sc"});
    level.pin(start - width / 2 + 6, top + 6, block, carrier);
    level.pin(start + width / 2 - 6, top + 6, block, carrier);
    level.markMoving(block);
    const int ex = start + s * enemyAt;
    level.character(Character::ArmedEnemy, ex, feet);
    // The cut well below the pins; the piece's fall to his head, and the stroke that far ahead.
    const int cutY = top + height / 2 + 8;
    const double drop = (feet - kCharacterHeight - (top + height)) / 60.0;
    const double fall = 60.0 * std::sqrt(2 * drop / 9.81);
    const int frames = static_cast<int>((enemyAt - speed * fall / 60.0) * 60.0 / speed + 0.5);
    return Carried{start + s * (frames * speed / 60), cutY, frames};
}

void carriedDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int s = r.side();
    const int travel = std::min(r.betweenStep(150, 200, 10), region.width() - 60);
    const int start = s > 0 ? region.left + 30 : region.right - 30;
    const int speed = r.betweenStep(60, 80, 10);
    const int enemyAt = travel - r.betweenStep(0, 30, 10);
    int feet = kGroundTop;
    const int ex = start + s * enemyAt;
    if (r.chance(50)) {
        feet = r.betweenStep(60, 120, 10);
        ledge(level, ex, feet, 70);
    }
    const Carried cut = carriedBlock(level, start, s, r.betweenStep(-270, -240, 10), travel, speed, enemyAt, feet,
                                     r.betweenStep(32, 40, 4), r.betweenStep(56, 70, 2));
    level.wait(std::max(cut.frames, 10));
    level.stroke(cut.x - 35, cut.y, cut.x + 35, cut.y);
}

// A crate held aside on its rope by a second, short rope to a post; cut loose from the post it
// swings across, and cut from its own rope at the far end of the swing it drops onto the armed
// enemy under that end. Its lowest point clears his head: the swing alone kills nobody.
struct Pendulum {
    int ax, ay, holdX, holdY, frames;
};

Pendulum heldPendulum(LevelBuilder& level, int ax, int ay, int length, int reach, int s, int side, int hold) {
    // The crate hangs by its top centre, `reach` to the -s side of the anchor, the rope taut.
    int dy = 0;
    while ((dy + 1) * (dy + 1) + reach * reach <= length * length) ++dy;
    const int cx = ax - s * reach, cy = ay + dy;
    const int crate = level.box(cx, cy + side / 2, side, side);
    level.rope(ax, ay, crate, cx, cy, true);
    const int hx = cx - s * (side / 2 + hold), hy = cy + side / 2;
    level.box(hx - s * 5, hy, 10, 40, {"f"});
    level.rope(hx, hy, crate, cx - s * (side / 2), hy, true);
    level.markMoving(crate);
    level.character(Character::ArmedEnemy, ax + s * reach, kGroundTop);
    return Pendulum{ax, ay, cx - s * (side / 2 + hold / 2), hy, halfSwing(length, reach)};
}

void strokePendulum(LevelBuilder& level, const Pendulum& p) {
    level.wait(20);
    level.stroke(p.holdX, p.holdY - 30, p.holdX, p.holdY + 30);
    level.wait(p.frames);
    strokeAcross(level, p.ax, p.ay + 20, 45);
}

void pendulumPull(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int wide = r.betweenStep(70, 90, 5);
    const int s = r.side();
    const int side = r.betweenStep(32, 38, 2);
    const int hold = r.betweenStep(30, 40, 5);
    // A narrow region (another instance beside it) takes a shorter swing.
    const int reach = std::min(wide, (region.width() - side / 2 - hold - 40) / 2);
    // Room for the post on the held side and for the enemy on the other.
    const int heldSide = reach + side / 2 + hold + 15, enemySide = reach + 25;
    const int lo = region.left + (s > 0 ? heldSide : enemySide);
    const int hi = region.right - (s > 0 ? enemySide : heldSide);
    const int ax = r.between(lo, std::max(lo, hi));
    const Pendulum p = heldPendulum(level, ax, r.betweenStep(-260, -230, 10), r.betweenStep(140, 170, 10), reach, s,
                                    side, hold);
    strokePendulum(level, p);
}

// A bullet-exclusive plank ("be": characters pass through it, crates do not) pinned across the
// way between a crate on a rope and the armed enemy under it: the crate cut loose lands on the
// plank. The blade cuts the plank first; its halves swing down through him harmlessly, and the
// crate cut after them falls the whole way onto his head. Handing its result on, the crate
// lands on the next instance's button where he stood, once both are cut.
struct Ghost {
    int x, plankY, ropeY;
};

Ghost ghostPlank(LevelBuilder& level, int x, int feet, int width, int above, int fall, int side, int anchor) {
    const int plankY = feet - kCharacterHeight - above;
    const int plank = level.box(x, plankY + 6, width, 12, {"be"});
    level.pin(x - width / 2 + 8, plankY + 6, plank);
    level.pin(x + width / 2 - 8, plankY + 6, plank);
    underTheDrop(level, x, feet);
    int crate = 0;
    const int crateTop = plankY - fall - side;
    if (level.chainedIn()) {
        // Set off by the instance before it, the crate rests where it would hang: the blade opens
        // the plank while the crate waits for that instance's button.
        crateOnChainLedge(level, x, crateTop + side, side);
        return Ghost{x, plankY + 6, 0};
    }
    hangCrate(level, x, anchor, std::max(20, crateTop - anchor), side, crate);
    return Ghost{x, plankY + 6, anchor + std::max(20, crateTop - anchor) / 2};
}

void strokeGhost(LevelBuilder& level, const Ghost& g) {
    level.wait(20);
    level.stroke(g.x + 3, g.plankY - 30, g.x - 3, g.plankY + 30);
    if (level.chainedIn()) return;
    level.wait(40);
    strokeAcross(level, g.x, g.ropeY, 30);
}

void ghostPlankDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(110, 140, 10);
    const int x = r.between(region.left + width / 2 + 5, std::max(region.left + width / 2 + 5, region.right - width / 2 - 5));
    int feet = kGroundTop;
    if (r.chance(50)) {
        feet = r.betweenStep(0, 60, 10);
        ledge(level, x, feet, 70);
    }
    strokeGhost(level, ghostPlank(level, x, feet, width, r.betweenStep(30, 50, 10), r.betweenStep(70, 90, 10),
                                  r.betweenStep(34, 40, 2), r.betweenStep(-270, -250, 10)));
}

// The introductions, laid out by hand.
// One carrier across the top of the level and one enemy on the ground under the far part of its
// way: one stroke through the block, once the player has watched it come.
void tutorialCarried(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const Carried cut = carriedBlock(level, -130, 1, -260, 240, 70, 220, kGroundTop, 40, 64);
    level.wait(cut.frames);
    level.stroke(cut.x - 35, cut.y, cut.x + 35, cut.y);
}

// One held crate in the middle, the post on the left and the enemy on the right.
void tutorialPendulumPull(LevelBuilder& level, GeneratorRandom&, const Region&) {
    strokePendulum(level, heldPendulum(level, 20, -250, 160, 85, 1, 36, 35));
}

// One plank across the middle, the crate high over it and the enemy on a ledge under it.
void tutorialGhostPlank(LevelBuilder& level, GeneratorRandom&, const Region&) {
    ledge(level, 0, 40, 80);
    strokeGhost(level, ghostPlank(level, 0, 40, 140, 40, 80, 40, -270));
}

}  // namespace

void addTimingTemplates(std::vector<Template>& list) {
    list.push_back({"carried_drop", 0, 210, carriedDrop});
    list.push_back({"pendulum_pull", 0, 215, pendulumPull});
    list.push_back({"tutorial_carried", 0, 300, tutorialCarried});
    list.push_back({"tutorial_pendulum_pull", 0, 300, tutorialPendulumPull});
    list.push_back({"ghost_plank", 0, 150, ghostPlankDrop, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"tutorial_ghost_plank", 0, 300, tutorialGhostPlank});
}

}  // namespace levelgen
