// The throwing-star world's late families: a row of bombs rising across the upper part of the
// screen, set off by one star at its foot, and a bomb that a star at a button lets in over an
// armed enemy's head. Chained after another instance, the first bomb is let in by that
// instance's button and still takes a star of its own. Document frame, y down.
#include "Templates.h"

#include <algorithm>

namespace levelgen {

namespace {

// At a bomb on a bracket, from below: at its near upper quarter, so that the star passes over
// the bracket's corner.
void aimHigh(LevelBuilder& level, int x, int floor, int side) { aimAt(level, x - side / 4, floor - side * 3 / 4); }

// A row of two or three bombs rising to the right, from the middle of the level to a shelf high
// up where an armed enemy stands beside the last one. The star thrown at the first bomb meets it
// before anything else: nothing stands left of it or under the line.
void throwCascade(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(32, 36, 4);
    const int bombs = r.between(2, 3);
    const int floor = r.betweenStep(20, 80, 10);
    const int step = -r.betweenStep(30, 50, 10);
    const int right = std::min(region.right - 20, kGroundRight + 30);
    // Chained in, the crate handed on falls at the region's left edge: the first bracket keeps
    // clear of its way down to the button.
    const int left = std::max(region.left + (level.chainedIn() ? 40 : 0), -110);
    const BombRow row = bombRow(level, left, right, floor, step, bombs, side, false);
    if (level.chainedIn()) level.wait(kChainFall);
    level.wait(10);
    aimAt(level, row.x, row.floor - row.side / 2);
}

// A button low in the air and, high up to the right, an armed enemy on a shelf under a bracket
// that holds nothing yet. A star at the button lets a bomb in onto the bracket; a second star
// sets it off over his head. The button stands where the first star's line runs on under the
// shelf, so that it cannot reach the bomb.
void throwSwitchBomb(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(32, 36, 4);
    const int shelf = r.betweenStep(-60, 0, 10);
    const int ex = std::min(region.right - 30, kGroundRight + 20);
    const int gap = side / 2 + 16;
    const int bombX = ex - gap;
    const int bracketTop = shelf - kCharacterHeight - 22;
    ledge(level, (bombX - 27 + ex + 24) / 2, shelf, ex + 24 - (bombX - 27));
    ledge(level, bombX, bracketTop, side + 6);
    level.character(Character::ArmedEnemy, ex, shelf);
    if (level.chainedIn()) {
        firstBomb(level, bombX, bracketTop, side);
        level.wait(kChainFall);
    } else {
        const int bomb = level.box(bombX, bracketTop - side / 2, side, side, {"sc", "bo", "si"});
        int bx = 0, by = 0;
        for (int tries = 0; tries < 32; ++tries) {
            bx = r.between(std::max(region.left + 20, -110), std::min(region.right - 60, 40));
            by = r.betweenStep(60, 130, 10);
            // Past the button, the line stays under the shelf until it has left the shelf behind.
            if (lineY(bx, by - 5, ex + 40) > shelf + 40) break;
        }
        level.button(bx, by, 30, {bomb}, r.between(0, 2));
        level.wait(10);
        aimAt(level, bx, by - 5);
        level.wait(40);
    }
    aimHigh(level, bombX, bracketTop, side);
}

// The introductions, laid out by hand.
// One row of three bombs rising from the middle to an armed enemy high on the right: one star.
void tutorialThrowCascade(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const BombRow row = bombRow(level, -60, 150, 90, -40, 3, 36, false);
    level.wait(20);
    aimAt(level, row.x, row.floor - row.side / 2);
}

// The button low on the left, the enemy high on the right: two stars.
void tutorialThrowSwitchBomb(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int side = 36, shelf = -30, ex = 130, gap = side / 2 + 16, bombX = ex - gap;
    const int bracketTop = shelf - kCharacterHeight - 22;
    ledge(level, (bombX - 27 + ex + 24) / 2, shelf, ex + 24 - (bombX - 27));
    ledge(level, bombX, bracketTop, side + 6);
    level.character(Character::ArmedEnemy, ex, shelf);
    const int bomb = level.box(bombX, bracketTop - side / 2, side, side, {"sc", "bo", "si"});
    const int bx = -60, by = 120;
    level.button(bx, by, 30, {bomb}, 1);
    level.wait(20);
    aimAt(level, bx, by - 5);
    level.wait(40);
    aimHigh(level, bombX, bracketTop, side);
}

}  // namespace

void addThrowingChainTemplates(std::vector<Template>& list) {
    list.push_back({"throw_cascade", 1, 200, throwCascade, kChainIn | kChainSetUp});
    list.push_back({"throw_switch_bomb", 1, 200, throwSwitchBomb, kChainIn | kChainSetUp});
    list.push_back({"tutorial_throw_cascade", 1, 200, tutorialThrowCascade});
    list.push_back({"tutorial_throw_switch_bomb", 1, 200, tutorialThrowSwitchBomb});
}

}  // namespace levelgen
