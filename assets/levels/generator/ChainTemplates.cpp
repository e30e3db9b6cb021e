// The classic world's late families: bombs that carry a blast across the upper part of the
// screen, and a bomb that a falling crate lets into the world before the blade can reach it.
// Both take a place after another instance in a chain without losing their own stroke: the
// instance before them lets their first bomb in, so that one move sets up the next.
// Document frame, y down; the builder turns the strokes for the runner.
#include "Templates.h"

#include <algorithm>

namespace levelgen {

namespace {

// A cut of the blade down through a bomb standing on a surface at `floor`.
void strokeDown(LevelBuilder& level, int x, int floor, int side) {
    level.stroke(x + 4, floor - side - 30, x - 4, floor - 4);
}

// A ledge at `floor` with a button on it that lets `bomb` in, and a crate hung 150 points above
// it; returns the rope's anchor height, where `cutCrateRope` cuts it.
int crateOverButton(LevelBuilder& level, int bx, int floor, int bomb) {
    ledge(level, bx, floor, 60);
    level.button(bx, floor, 30, {bomb});
    int crate = 0;
    const int anchor = floor - 150;
    hangCrate(level, bx, anchor, 60, 30, crate);
    return anchor;
}

void cutCrateRope(LevelBuilder& level, int bx, int anchor) {
    level.stroke(bx - 35, anchor + 30, bx + 35, anchor + 30);
}

void bombCascade(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(32, 36, 4);
    const int bombs = r.between(2, 3);
    // High up: the first bracket in the upper third, the row stepping up or down to the shelf.
    const int floor = r.betweenStep(-140, -60, 10);
    const int step = r.side() * r.betweenStep(10, 20, 10);
    const int right = std::min(region.right - 25, kGroundRight + 40);
    const BombRow c = bombRow(level, region.left, right, floor, step, bombs, side, false);
    if (level.chainedIn()) level.wait(kChainFall);
    level.wait(20);
    strokeDown(level, c.x, c.floor, c.side);
}

// A crate on a rope over a button on a high ledge; the button lets a bomb in onto a bracket over
// the heads of armed enemies on a shelf, and the blade then sets it off. Chained in, the instance
// before it lets the bomb in and there is no crate. The bracket keeps the bomb above the enemies'
// torsos, so that slashing at them leaves it alone.
void switchBomb(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(32, 36, 4);
    const int shelf = r.betweenStep(-40, 50, 10);
    const int ex = std::min(region.right - 40, kGroundRight + 40);
    const bool two = r.chance(50);
    const auto [bombX, bracketTop] = bracketOverShelf(level, ex, shelf, side, two);
    if (level.chainedIn()) {
        firstBomb(level, bombX, bracketTop, side);
        level.wait(kChainFall);
    } else {
        const int bomb = level.box(bombX, bracketTop - side / 2, side, side, {"sc", "bo", "si"});
        const int bx = region.left + 35;
        const int anchor = crateOverButton(level, bx, r.betweenStep(-120, -40, 10), bomb);
        level.wait(20);
        cutCrateRope(level, bx, anchor);
        level.wait(50);
    }
    strokeDown(level, bombX, bracketTop, side);
}

// The introductions, laid out by hand and won by two strokes.
// Two rows of bombs across the level, one high and one low, each ending beside an armed enemy:
// a stroke at each row's first bomb.
void tutorialCascade(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const BombRow high = bombRow(level, -150, 150, -120, -10, 3, 36, false);
    const BombRow low = bombRow(level, -150, 150, 110, 0, 3, 36, false);
    level.wait(30);
    strokeDown(level, high.x, high.floor, high.side);
    level.wait(30);
    strokeDown(level, low.x, low.floor, low.side);
}

// The crate, the button and the bomb over two enemies, spread out across the middle.
void tutorialSwitchBomb(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int side = 36, shelf = 20, ex = 140, gap = side / 2 + 16, bombX = ex - gap;
    const int bracketTop = shelf - kCharacterHeight - 22;
    ledge(level, bombX, shelf, 2 * gap + 60);
    ledge(level, bombX, bracketTop, side + 6);
    level.character(Character::ArmedEnemy, ex, shelf);
    level.character(Character::ArmedEnemy, bombX - gap, shelf);
    const int bomb = level.box(bombX, bracketTop - side / 2, side, side, {"sc", "bo", "si"});
    const int bx = -110;
    const int anchor = crateOverButton(level, bx, -60, bomb);
    level.wait(30);
    cutCrateRope(level, bx, anchor);
    level.wait(50);
    strokeDown(level, bombX, bracketTop, side);
}

// The laboratory page's last level, one machine across the screen: a crate on a rope drops onto
// a button that lets a bomb in high on the left; the blade sets it off and the blast runs along a
// row of bombs to an armed enemy on a high shelf, and sets off a blind bomb under a weight that
// then falls onto a button, which takes the guard plate from over an armed enemy on the ground;
// the crate hung under the shelf then falls on him. Three strokes, each after the one before has
// done its work: cut early, the second crate lies on the plate and drops too little to kill, so
// one stroke through both ropes cannot stand for two.
void finaleLaboratory(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int side = 36;
    const int bx = -130, buttonFloor = -60;
    ledge(level, bx, buttonFloor, 60);
    const int ax = -50, aFloor = -70;
    ledge(level, ax, aFloor, side + 6);
    const int bomb = level.box(ax, aFloor - side / 2, side, side, {"sc", "bo", "si"});
    level.button(bx, buttonFloor, 30, {bomb});
    int crate = 0;
    hangCrate(level, bx, buttonFloor - 150, 60, 30, crate);
    // The row climbs to the shelf; only a blast sets its bombs off.
    ledge(level, 2, -85, side + 6);
    level.box(2, -85 - side / 2, side, side, {"f", "bo"});
    const int shelf = ledge(level, 95, -100, 120);
    level.box(54, -100 - side / 2, side, side, {"f", "bo"});
    level.character(Character::ArmedEnemy, 100, -100);
    // Under the shelf's right end, the second crate over the enemy on the ground.
    const int hx = 128;
    const int low = level.box(hx, -80 + 60 + 15, 30, 30);
    level.rope(hx, -80, low, hx, -20, true, shelf);
    level.character(Character::ArmedEnemy, hx, kGroundTop);
    // Between the row's second and third brackets, a blind bomb with a weight on it; below it
    // the button that takes the plate away.
    const int wx = 36;
    level.box(wx, -50, 18, 18, {"f", "bo"});
    level.box(wx, -69, 20, 20, {"hv"});
    const int plate = level.box(hx, kGroundTop - kCharacterHeight - 16, 60, 12, {"f"});
    ledge(level, wx, 60, 40);
    level.button(wx, 60, 26, {plate});
    level.wait(30);
    level.stroke(bx - 35, buttonFloor - 120, bx + 35, buttonFloor - 120);
    level.wait(50);
    strokeDown(level, ax, aFloor, side);
    level.wait(kChainFall);
    level.stroke(hx - 35, -50, hx + 35, -50);
}

// The planet page's last level: on the left an armed enemy on a platform that falls upwards,
// held down by two ropes under a roof; high in the middle a crate on a rope over a button that
// lets a bomb in beside an armed enemy on a shelf on the right. The blast throws him away from
// the platform, so that each of the three strokes is needed.
void finalePlanet(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int lx = -110, width = 90, top = 150;
    const int platform = level.box(lx, top + 10, width, 20, {"ig", "hv"});
    level.rope(lx - width / 2 + 6, kGroundTop, platform, lx - width / 2 + 6, top + 20, true);
    level.rope(lx + width / 2 - 6, kGroundTop, platform, lx + width / 2 - 6, top + 20, true);
    level.character(Character::ArmedEnemy, lx, top);
    level.box(lx, -200, width + 60, 20, {"f"});
    const int side = 36, shelf = 0, ex = 140, gap = side / 2 + 16, bombX = ex - gap;
    const int bracketTop = shelf - kCharacterHeight - 22;
    ledge(level, bombX + gap / 2, shelf, gap + 70);
    ledge(level, bombX, bracketTop, side + 6);
    level.character(Character::ArmedEnemy, ex, shelf);
    const int bomb = level.box(bombX, bracketTop - side / 2, side, side, {"sc", "bo", "si"});
    const int bx = -10;
    const int anchor = crateOverButton(level, bx, -100, bomb);
    level.wait(30);
    const int y = top + 20 + (kGroundTop - top - 20) / 2;
    level.stroke(lx - width / 2 - 30, y, lx + width / 2 + 30, y);
    level.wait(20);
    cutCrateRope(level, bx, anchor);
    level.wait(50);
    strokeDown(level, bombX, bracketTop, side);
}

}  // namespace

void addChainTemplates(std::vector<Template>& list) {
    list.push_back({"bomb_cascade", 0, 200, bombCascade, kChainIn | kChainSetUp});
    list.push_back({"switch_bomb", 0, 180, switchBomb, kChainIn | kChainSetUp});
    list.push_back({"tutorial_cascade", 0, 300, tutorialCascade});
    list.push_back({"tutorial_switch_bomb", 0, 300, tutorialSwitchBomb});
    list.push_back({"finale_laboratory", 0, 300, finaleLaboratory});
    list.push_back({"finale_planet", 0, 300, finalePlanet});
}

}  // namespace levelgen
