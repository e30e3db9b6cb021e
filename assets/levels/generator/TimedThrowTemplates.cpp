// Throwing-star families whose star must wait for its moment or for the star before it: a bomb
// riding a path across the upper screen, thrown at as it passes an armed enemy on a high shelf; a
// bomb swinging on a rope, thrown at as its swing stops beside him; and a rope behind a pane that
// takes several stars, where a bomb's blast breaks the pane whatever its count. Document frame,
// y down.
#include "Templates.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

// The blast of a bomb of side `side` reaches 1.5 x its side from its centre: the enemy beside the
// bomb's place of throw stands well inside it, its far place well outside.
constexpr int kEnemyGap = 38;
// Frames a level point of path speed takes: the reader moves a path body by its speed in level
// points a second.
constexpr double kFramesPerSecond = 60.0;

// An armed enemy on a ledge high up at ex: a star at him is parried, so only the bomb kills him.
void enemyOnShelf(LevelBuilder& level, int ex, int shelf) {
    ledge(level, ex, shelf, 44);
    level.character(Character::ArmedEnemy, ex, shelf);
}

// Frames from a throw to its star reaching (x, y).
double flightTo(double x, double y) { return std::hypot(x - kShoulderX, y - kShoulderY) / kStarSpeed; }

// A bomb on a path (a kinematic link, there and back) at head height of an armed enemy on a high
// shelf: from far out on the left it rides up to his side and back. Only a star that meets the
// bomb at his side kills him; thrown early or late it meets nothing or the enemy, who parries it.
void bombRide(LevelBuilder& level, int ex, int shelf, int travel, int rise, int speed) {
    const int side = 32;
    enemyOnShelf(level, ex, shelf);
    // The bomb's near place, beside his head: a star thrown at his torso runs under it there.
    const int nx = ex - kEnemyGap - side / 2, ny = shelf - 62;
    const int bomb = level.box(nx - travel, ny + rise, side, side, {"sc", "bo"});
    level.mover(bomb, {0, 0, travel, -rise, -travel, rise}, speed);
    level.markMoving(bomb);
    // Thrown so that the star meets the bomb as it reaches his side, where it turns back.
    const double leg = std::hypot(travel, rise) * kFramesPerSecond / speed;
    level.wait(std::max(5, static_cast<int>(std::lround(leg - flightTo(nx, ny)))));
    level.throwAt(nx, ny);
}

void throwBombRide(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int ex = std::min(region.right - 24, kGroundRight + 20);
    const int shelf = r.betweenStep(-70, 10, 10);
    const int speed = r.betweenStep(40, 60, 10);
    const int nx = ex - kEnemyGap - 16;
    // The far place stays inside the region, far enough out that its blast would miss him.
    const int travel = std::max(90, std::min(r.betweenStep(100, 160, 10), nx - 16 - region.left));
    const int rise = r.betweenStep(-40, 60, 20);
    bombRide(level, ex, shelf, travel, rise, speed);
}

// A bomb hung on a rope no star cuts, held out to the left and let go: it swings to the right,
// where it stops for a moment beside an armed enemy on a shelf as high as its end, and back. A
// star meets it there; the swing's bottom is far from him.
void swingBomb(LevelBuilder& level, int ax, int ay, int length, int reach) {
    const int side = 32;
    // The bomb hangs by its top centre, `reach` left of the anchor, the rope taut.
    int dy = 0;
    while ((dy + 1) * (dy + 1) + reach * reach <= length * length) ++dy;
    const int bomb = level.box(ax - reach, ay + dy + side / 2, side, side, {"sc", "bo"});
    level.rope(ax, ay, bomb, ax - reach, ay + dy, false);
    level.markMoving(bomb);
    const int cy = ay + dy + side / 2;
    enemyOnShelf(level, ax + reach + kEnemyGap, cy + 40);
    // Half a period of the swing (a pendulum of this length in level points, 60 a metre, with the
    // correction for a wide swing), less the star's flight to the swing's far end.
    const double l = length / 60.0;
    const double angle = std::asin(static_cast<double>(reach) / length);
    const double half = 60.0 * 3.14159265 * std::sqrt(l / 9.81) * (1 + angle * angle / 16);
    const int tx = ax + reach, ty = cy - side / 4;
    level.wait(std::max(5, static_cast<int>(std::lround(half - flightTo(tx, ty)))));
    level.throwAt(tx, ty);
}

void throwSwingBomb(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int reach = r.betweenStep(60, 75, 5);
    // The enemy beside the swing's right end stays left of the button's corner.
    const int hi = std::min(region.right - reach - kEnemyGap - 24, kGroundRight + 20 - reach - kEnemyGap);
    const int lo = std::max(region.left + reach + 20, -110 + reach);
    const int ax = r.between(std::min(lo, hi), hi);
    swingBomb(level, ax, r.betweenStep(-250, -220, 10), r.betweenStep(130, 170, 10), reach);
}

// A crate on a rope over an armed enemy, the rope behind a pane that takes `hits` stars ("ct",
// its count shown on it) before it breaks, and by the pane's foot a bomb: its blast breaks the
// pane at once, whatever its count, and a star then cuts the rope. A star at the rope meets the
// pane.
void countedPane(LevelBuilder& level, int x, int anchor, int length, int side, int hits) {
    // Never chained: the rope is always there to cut.
    crateOverEnemy(level, x, anchor, length, side, false);
    // The bomb's blast reaches the pane but stops short of the crate, which it would set swinging.
    const int px = x - 44, pw = 12;
    // Down to where a star at the rope's foot crosses the pane, and up past the anchor.
    const int top = anchor - 12;
    int bottom = static_cast<int>(std::lround(lineY(x, anchor + length, px))) + 12;
    // The bomb by the pane's foot, well below the crate: the star glances off its underside down
    // to the right, under the crate, and the blast stops short of it.
    const int bomb = 32;
    const int bx = px - pw / 2 - 4 - bomb / 2;
    const int by = std::max(bottom - bomb / 2 - 4, anchor + length + side + 30);
    bottom = std::max(bottom, by + bomb / 2 + 4);
    const int pane = level.hitBox(px, (top + bottom) / 2, pw, bottom - top, hits, {"br"});
    level.pin(px, top + 6, pane);
    level.pin(px, bottom - 6, pane);
    level.box(bx, by, bomb, bomb, {"sc", "bo", "f"});
    level.wait(10);
    level.throwAt(bx, by);
    level.wait(30);
    aimAt(level, x, anchor + length / 3);
}

void throwCountedPane(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(36, 44, 4);
    // Room on the left for the pane and the bomb.
    const int x = r.between(std::max(region.left + 94, -36), std::min(region.right - 30, kGroundRight));
    const int anchor = r.betweenStep(-250, -220, 10);
    const int length = r.betweenStep(90, 150, 10);
    countedPane(level, x, anchor, length, side, r.between(2, 4));
}

// The introductions, laid out by hand: each family alone, one star.
void tutorialThrowBombRide(LevelBuilder& level, GeneratorRandom&, const Region&) {
    bombRide(level, 130, -40, 150, 0, 50);
}

void tutorialThrowSwingBomb(LevelBuilder& level, GeneratorRandom&, const Region&) {
    swingBomb(level, 20, -240, 150, 70);
}

// A pane of three: the bomb, then the rope.
void tutorialThrowCountedPane(LevelBuilder& level, GeneratorRandom&, const Region&) {
    countedPane(level, 60, -240, 130, 40, 3);
}

}  // namespace

void addTimedThrowTemplates(std::vector<Template>& list) {
    list.push_back({"throw_bomb_ride", 1, 200, throwBombRide});
    list.push_back({"throw_swing_bomb", 1, 200, throwSwingBomb});
    list.push_back({"throw_counted_pane", 1, 140, throwCountedPane});
    list.push_back({"tutorial_throw_bomb_ride", 1, 200, tutorialThrowBombRide});
    list.push_back({"tutorial_throw_swing_bomb", 1, 200, tutorialThrowSwingBomb});
    list.push_back({"tutorial_throw_counted_pane", 1, 200, tutorialThrowCountedPane});
}

}  // namespace levelgen
