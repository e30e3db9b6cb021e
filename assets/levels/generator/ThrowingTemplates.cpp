// The throwing-star world's families. The hero stands at the left on the ground; stars fly in
// straight lines from its shoulder (kShoulderX, kShoulderY) through the point thrown at, bounce
// off fixed bodies with nothing lost, and cut the ropes they cross.
#include "Templates.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace levelgen {

namespace {

constexpr int kHead = kGroundTop - kCharacterHeight;
constexpr int kDrop = 110;

// An unarmed enemy in plain view, on the ground or on a ledge the star's line passes over.
void throwDirect(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = r.between(std::max(region.left + 30, -60), region.right - 30);
    int feet = kGroundTop;
    int aimY = feet - 40;
    if (r.chance(60)) {
        const int width = r.betweenStep(50, 70, 10);
        for (int tries = 0; tries < 8; ++tries) {
            const int top = r.betweenStep(-60, 150, 10);
            const int aim = top - 55;
            // The line must reach the enemy above the ledge's near corner.
            if (lineY(x, aim, x - width / 2.0) < top - 6) {
                feet = top;
                aimY = aim;
                break;
            }
        }
        if (feet != kGroundTop) ledge(level, x, feet, width);
    }
    level.character(Character::Enemy, x, feet, r.chance(50) ? LevelBuilder::Flags{"rh"} : LevelBuilder::Flags{});
    if (feet == kGroundTop) aimY = feet - 45;
    level.wait(10);
    aimAt(level, x, aimY);
}

// A crate on a cuttable rope above an armed enemy: the star cuts the rope.
void throwRope(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = r.between(std::max(region.left + 30, -40), region.right - 30);
    const int side = r.betweenStep(36, 48, 4);
    const int anchor = r.betweenStep(-260, -200, 10);
    const int length = r.between(60, kHead - kDrop - side - anchor);
    if (!crateOverEnemy(level, x, anchor, length, side, false, true)) return;
    level.wait(10);
    aimAt(level, x, anchor + length / 3);
}

// A bomb with armed enemies on its far side: the star sets it off.
void throwBomb(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(36, 44, 4);
    const int x = r.between(std::max(region.left + 30, -40), region.right - 90);
    level.box(x, kGroundTop - side / 2, side, side, {"sc", "bo"});
    const int gap = side / 2 + r.between(24, 28);
    level.character(Character::ArmedEnemy, x + gap, kGroundTop);
    if (r.chance(50)) level.character(Character::ArmedEnemy, x + gap + 40, kGroundTop);
    level.wait(10);
    aimAt(level, x, kGroundTop - side / 2);
}

// A button in the air: hit by a star it lets a heavy crate into the world over an armed enemy.
// Handing its result on, the crate falls on the chain's button instead, and the button in the
// air comes down low, under the line of any star at the next instance (and under that star's
// bounce back off the next instance's rigging), aside from where the crate falls.
void throwSwitch(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int ex = r.between(std::max(region.left + 30, -20), region.right - 30);
    int bx = r.between(std::max(region.left + 20, -100), region.right - 20);
    int by = r.betweenStep(-100, 60, 10);
    const int released = level.box(ex, r.betweenStep(-240, -140, 20), 40, 40, {"si", "hv"});
    if (level.chainsOut()) {
        by = 120 + (by + 100) / 8;
        if (std::abs(bx - ex) < 50) bx = ex - 50;
    }
    level.button(bx, by, 30, {released}, r.between(0, 2));
    if (level.chainsOut()) {
        shieldedChainButton(level, ex);
    } else {
        level.character(Character::ArmedEnemy, ex, kGroundTop);
    }
    level.wait(10);
    aimAt(level, bx, by - 5);
}

// A crate on a breakable board pinned at its ends, over an armed enemy: a star breaks the board
// from below. A board with a hit count ("ct") takes a star for each hit; the blade, by contrast,
// sets off a breakable body at once, whatever its count. Handing its result on, the crate falls
// on the chain's button instead.
void boardOverEnemy(LevelBuilder& level, GeneratorRandom& r, const Region& region, bool counted) {
    const int width = r.betweenStep(70, 90, 10);
    const int x = r.between(std::max(region.left + width / 2 + 10, -20), region.right - width / 2 - 10);
    const int drawn = r.betweenStep(-60, 0, 10);
    // Handing its result on, the board hangs low: a star on its way up to the next instance
    // passes over it and its crate. Set off by the instance before it, it hangs high, so that
    // its own star passes over that instance.
    const int top = level.chainsOut() ? drawn + 120 : level.chainedIn() ? drawn - 90 : drawn;
    const int hits = counted ? r.between(2, 3) : 1;
    const int board = hits >= 2 ? level.hitBox(x, top + 6, width, 12, hits, {"br"})
                                : level.box(x, top + 6, width, 12, {"br"});
    level.pin(x - width / 2 + 6, top + 6, board);
    level.pin(x + width / 2 - 6, top + 6, board);
    // In a chain, the board still takes its stars once the crate has come in.
    crateLetInByChain(level, x, top - 18, 36);
    if (level.chainsOut()) {
        shieldedChainButton(level, x);
    } else {
        level.character(Character::ArmedEnemy, x, kGroundTop);
    }
    for (int k = 0; k < hits; ++k) {
        level.wait(k == 0 ? 10 : 30);
        aimAt(level, x, top + 8);
    }
}

void throwBreakable(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    boardOverEnemy(level, r, region, false);
}

// Two or three hits.
void throwHitCount(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    boardOverEnemy(level, r, region, true);
}

// An unarmed enemy riding a slow lift that a kinematic link moves up and down.
void throwMover(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int travel = r.betweenStep(30, 60, 10);
    const int x = r.between(std::max(region.left + 40, -40), region.right - 40);
    const int top = r.betweenStep(40, 140, 10);
    const int lift = level.box(x, top + 8, 50, 16);
    level.mover(lift, {0, 0, 0, -travel}, r.betweenStep(20, 30, 5));
    level.markMoving(lift);
    level.markMoving(level.character(Character::Enemy, x, top));
    level.wait(5);
    aimAt(level, x, top - 45);
}

// An armed enemy on a trapdoor: a plank pinned at one end and hung from a rope at the other.
void throwTrapdoor(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(90, 120, 10);
    const int x = r.between(std::max(region.left + width / 2 + 10, -20), region.right - width / 2 - 10);
    const int top = r.betweenStep(-40, 40, 10);
    const int plank = level.box(x, top + 8, width, 16);
    // The rope holds the end nearer the hero, so that the star meets it before the enemy.
    level.pin(x + width / 2 - 8, top + 8, plank);
    const int rx = x - width / 2 + 8;
    const int anchor = top - r.betweenStep(120, 180, 10);
    level.rope(rx, anchor, plank, rx, top, true);
    level.character(Character::ArmedEnemy, x, top);
    // Set off by the instance before it, the trapdoor vanishes under him.
    if (level.chainedIn()) {
        level.chainTrigger(plank);
        return;
    }
    level.wait(10);
    aimAt(level, rx, (anchor + top) / 2);
}

// An unarmed enemy behind a wall, reached by one bounce off a fixed roof: the star is thrown
// at the enemy's mirror image in the roof.
void throwBounce(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    for (int tries = 0; tries < 16; ++tries) {
        const int ex = r.between(std::max(region.left + 100, 80), region.right - 20);
        const int ey = kGroundTop - 40;
        const int wallX = ex - r.betweenStep(50, 70, 10);
        const int wallTop = r.betweenStep(60, 110, 10);
        const int roof = r.betweenStep(-200, -120, 10);
        // The star's centre turns back 2 points short of the roof (its radius).
        const double mirror = roof + 2;
        const double ty = 2 * mirror - ey;
        const double hitX = kShoulderX + (ex - kShoulderX) * (mirror - kShoulderY) / (ty - kShoulderY);
        const double up = lineY(ex, ty, wallX - 10);
        const double down = mirror + (ey - mirror) * (wallX + 10 - hitX) / (ex - hitX);
        if (hitX > wallX - 20 || up > wallTop - 15 || down > wallTop - 15) continue;
        level.box(wallX, (wallTop + kGroundTop) / 2, 20, kGroundTop - wallTop, {"f"});
        level.box(static_cast<int>(hitX), roof - 10, 120, 20, {"f"});
        level.character(Character::Enemy, ex, kGroundTop);
        level.wait(10);
        // Thrown at a point on the way to the mirror image, rounded to whole points.
        level.throwAt(ex, static_cast<int>(std::lround(ty)));
        return;
    }
    // No wall fits this seed: the plain throw.
    throwDirect(level, r, region);
}

// The hero's own body stands under a crate on a rope: a star that cuts that rope kills the
// hero; the enemy is in plain view.
void throwHeroBody(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    level.requireHeroBody();
    int crate = 0;
    hangCrate(level, kThrowingHeroX, r.betweenStep(-260, -220, 10), r.between(80, 140), 34, crate);
    throwDirect(level, r, region);
}

// A crate swinging on a rope from a fixed point, an armed enemy under the far end of its swing: a
// star that cuts the rope near its anchor as the crate comes to a stop there drops it on him.
// The crate swings away from the hero, so that the star's line, on its way up to the anchor,
// passes where the crate was.
void throwSwingCut(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    // A region far to the right (beside another instance) gets a shorter swing: the enemy under
    // its end stays clear of the button's corner.
    const int reach = std::min(r.betweenStep(60, 80, 5), std::max(50, (kGroundRight - region.left - 20) / 2));
    const int lo = std::max(region.left + reach + 20, -100 + reach);
    const int ax = r.between(lo, std::max(lo, std::min(region.right - reach - 20, kGroundRight - reach)));
    const int ay = r.betweenStep(-250, -220, 10);
    const int length = r.betweenStep(130, 160, 10);
    const int side = r.betweenStep(30, 40, 2);
    // The crate hangs by its top centre, `reach` nearer the hero than the anchor, the rope taut.
    int dy = 0;
    while ((dy + 1) * (dy + 1) + reach * reach <= length * length) ++dy;
    const int crate = level.box(ax - reach, ay + dy + side / 2, side, side);
    level.rope(ax, ay, crate, ax - reach, ay + dy, true);
    level.markMoving(crate);
    level.character(Character::ArmedEnemy, ax + reach, kGroundTop);
    // Half a period of the swing (a pendulum of this length in level points, 60 a metre, with the
    // correction for a wide swing), less the star's flight to the rope close under the anchor.
    const double l = length / 60.0;
    const double angle = std::asin(static_cast<double>(reach) / length);
    const double half = 60.0 * 3.14159265 * std::sqrt(l / 9.81) * (1 + angle * angle / 16);
    const int cutY = ay + 25;
    const double flight = std::hypot(ax - kShoulderX, cutY - kShoulderY) / kStarSpeed;
    level.wait(static_cast<int>(half - flight + 0.5));
    aimAt(level, ax, cutY);
}

// Two bombs on shelves on either side of a fixed wall, an armed enemy behind it beside the far
// one: the star sets off the near bomb, whose blast reaches the far one over the wall's width.
// The shelves stand above the line of a throw at the enemy, which the wall sends back.
void throwBombChain(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int near = r.betweenStep(36, 44, 4);
    const int far = r.betweenStep(40, 44, 4);
    const int wall = r.betweenStep(14, 20, 2);
    const int shelf = r.betweenStep(130, 150, 10);
    const int gap = 22 + r.between(0, 6);
    // From the near bomb's centre to the enemy.
    const int span = near / 2 + 4 + wall + 4 + far + 5 + gap;
    const int lo = std::max(region.left + near / 2 + 10, -90);
    const int x = std::min(r.between(lo, std::max(lo, std::min(region.right - span - 30, kGroundRight - span))),
                           kGroundRight - span);
    ledge(level, x, shelf, near + 6);
    level.box(x, shelf - near / 2, near, near, {"sc", "bo"});
    const int wallX = x + near / 2 + 4 + wall / 2;
    const int wallTop = shelf - std::max(near, far) - r.betweenStep(10, 40, 10);
    level.box(wallX, (wallTop + kGroundTop) / 2, wall, kGroundTop - wallTop, {"f"});
    const int farX = wallX + wall / 2 + 4 + far / 2;
    ledge(level, farX, shelf, far + 6);
    level.box(farX, shelf - far / 2, far, far, {"sc", "bo"});
    level.character(Character::ArmedEnemy, farX + far / 2 + 5 + gap, kGroundTop);
    level.wait(10);
    aimAt(level, x, shelf - near / 2);
}

// An armed enemy near the end of a breakable board pinned at both ends, high over the ground: a
// star breaks the board from below and he falls to his death. A throw at him flies over the
// board's near corner and he parries it.
void throwPlankDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    for (int tries = 0; tries < 16; ++tries) {
        const int width = r.betweenStep(110, 150, 10);
        const int lo = std::max(region.left + width / 2 + 10, -60);
        const int x = r.between(lo, std::max(lo, region.right - width / 2 - 30));
        const int top = r.betweenStep(-40, 30, 10);
        const int ex = x - width / 2 + r.betweenStep(16, 30, 2);
        // Where the line at his torso crosses the board's top.
        const double slope = (kShoulderY - (top - 40)) / (ex - kShoulderX);
        if (ex - 40 / slope > x - width / 2 - 6) continue;
        const int board = level.box(x, top + 7, width, 14, {"br"});
        level.pin(x - width / 2 + 7, top + 7, board);
        level.pin(x + width / 2 - 7, top + 7, board);
        level.character(Character::ArmedEnemy, ex, top);
        level.wait(10);
        aimAt(level, x + width / 6, top + 10);
        return;
    }
    // No board fits this seed: the breakable board with a crate on it.
    throwBreakable(level, r, region);
}

// An armed enemy on a platform that falls upwards, held down by two ropes, a roof above: one
// star thrown low under the platform cuts both ropes and the platform carries him into the roof.
void throwInverseLift(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(70, 90, 10);
    const int lo = std::max(region.left + width / 2 + 10, -60);
    // Low over the ground, the platform keeps clear of the power-up button's corner.
    const int x = std::min(
        r.between(lo, std::max(lo, std::min(region.right - width / 2 - 10, kGroundRight - width / 2))),
        kGroundRight - width / 2);
    const int top = r.betweenStep(110, 140, 10);
    const int platform = level.box(x, top + 10, width, 20, {"ig", "hv"});
    const int left = x - width / 2 + 6, right = x + width / 2 - 6;
    level.rope(left, kGroundTop, platform, left, top + 20, true);
    level.rope(right, kGroundTop, platform, right, top + 20, true);
    level.character(Character::ArmedEnemy, x, top);
    const int roof = r.betweenStep(-200, -150, 10);
    level.box(x, roof - 10, width + 60, 20, {"f"});
    // The line through the middle of the near rope's free length, which stays under the
    // platform and over the ground at the far rope.
    const int y = (top + 20 + kGroundTop) / 2;
    level.wait(10);
    aimAt(level, left, y);
}

// A bomb floating (a side gravity nothing applies: no gravity at all) over the heads of two armed
// enemies: the star flies over the near one's head and sets it off. A throw at either enemy
// meets the near one, who parries it.
void throwFloatingBomb(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(36, 44, 4);
    const int gap = r.betweenStep(40, 48, 2);
    const int lo = std::max(region.left + gap + 20, -60);
    const int x =
        std::min(r.between(lo, std::max(lo, std::min(region.right - gap - 20, kGroundRight - gap))),
                 kGroundRight - gap);
    level.character(Character::ArmedEnemy, x - gap, kGroundTop);
    level.character(Character::ArmedEnemy, x + gap, kGroundTop);
    const int y = kHead - side / 2 - r.betweenStep(16, 24, 2);
    level.box(x, y, side, side, {"sc", "bo", r.chance(50) ? "lg" : "rg"});
    level.wait(10);
    aimAt(level, x, y);
}

// A crate on a shelf over an armed enemy and, nearer the hero and lower, a button in the air: the
// star flips the button, the shelf vanishes and the crate falls on him (on the chain's button,
// handing its result on).
void throwSwitchShelf(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(36, 44, 4);
    const int lo = std::max(region.left + 90, -20);
    const int ex = std::min(r.between(lo, std::max(lo, std::min(region.right - 30, kGroundRight))), kGroundRight);
    const int top = r.betweenStep(-100, 10, 10);
    const int shelf = ledge(level, ex, top, side + 16);
    level.box(ex, top - side / 2, side, side);
    if (!level.chainsOut()) level.character(Character::ArmedEnemy, ex, kGroundTop);
    // The star flies on past the button: its line keeps clear of the crate and the shelf, above or
    // below them.
    int bx = 0, by = 0;
    for (int tries = 0; tries < 32; ++tries) {
        bx = r.between(std::max(region.left + 20, -110), ex - 60);
        by = r.betweenStep(std::max(top + 40, -60), 100, 10);
        const double nearY = lineY(bx, by - 5, ex - side / 2.0 - 10), farY = lineY(bx, by - 5, ex + side / 2.0 + 10);
        const bool over = nearY < top - side - 15 && farY < top - side - 15;
        const bool under = nearY > top + 35 && farY > top + 35;
        if (over || under) break;
    }
    level.button(bx, by, 30, {shelf}, r.between(0, 2));
    // Handing its result on, the crate falls on the chain's button, the level's last.
    if (level.chainsOut()) shieldedChainButton(level, ex);
    level.wait(10);
    aimAt(level, bx, by - 5);
}

}  // namespace

void addThrowingTemplates(std::vector<Template>& list) {
    list.push_back({"throw_direct", 1, 80, throwDirect});
    list.push_back({"throw_rope", 1, 80, throwRope, kChainIn | kChainOut});
    list.push_back({"throw_bomb", 1, 150, throwBomb});
    list.push_back({"throw_switch", 1, 120, throwSwitch, kChainOut});
    list.push_back({"throw_breakable", 1, 120, throwBreakable, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"throw_hit_count", 1, 120, throwHitCount, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"throw_mover", 1, 140, throwMover});
    list.push_back({"throw_trapdoor", 1, 140, throwTrapdoor, kChainIn});
    list.push_back({"throw_bounce", 1, 200, throwBounce});
    list.push_back({"throw_hero_body", 1, 80, throwHeroBody});
    list.push_back({"throw_swing_cut", 1, 200, throwSwingCut});
    list.push_back({"throw_bomb_chain", 1, 200, throwBombChain});
    list.push_back({"throw_plank_drop", 1, 180, throwPlankDrop});
    list.push_back({"throw_inverse_lift", 1, 130, throwInverseLift});
    list.push_back({"throw_floating_bomb", 1, 140, throwFloatingBomb});
    list.push_back({"throw_switch_shelf", 1, 150, throwSwitchShelf, kChainOut});
}

}  // namespace levelgen
