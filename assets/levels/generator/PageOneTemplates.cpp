// The second classic page's families: bodies held by pins, a plank hinged on a pin and held up
// by a rope (a trapdoor), and the first hostages. The levels that bring in each of them are laid
// out by hand (the "tutorial_" ones: no random choice); the others vary with their seed.
// Document frame, y down; the builder turns the strokes for the runner.
#include "Templates.h"

#include <algorithm>

namespace levelgen {

namespace {


// A cuttable block hanging from a pin near its top centre over an armed enemy. Cut below the
// pin, the lower part falls on him, or, handing its result on, on the next instance's button;
// the upper part stays on the pin.
void pinnedBlock(LevelBuilder& level, int x, int top, int w, int h, int cutBelow, LevelBuilder::Flags flags) {
    const int block = level.box(x, top + h / 2, w, h, flags);
    const int pinY = top + 10;
    level.pin(x, pinY, block);
    underTheDrop(level, x);
    level.wait(20);
    level.stroke(x - w / 2 - 25, pinY + cutBelow, x + w / 2 + 25, pinY + cutBelow);
}

// A plank hinged on a pin at one end, its other end held up by a cuttable rope, an armed enemy
// standing on it near the rope. Cut, the plank swings down and drops him to the ground.
void trapdoor(LevelBuilder& level, int hingeX, int side, int width, int top, int anchorY, int standAt) {
    const int plank = level.box(hingeX + side * width / 2, top + 7, width, 14);
    level.pin(hingeX + side * 6, top + 7, plank);
    const int ropeX = hingeX + side * (width - 6);
    level.rope(ropeX, anchorY, plank, ropeX, top, true);
    if (level.chainsOut()) {
        // Handing its result on, a crate stands beside the rope instead, where the plank drops
        // away faster than the crate falls: it drops straight onto the button below.
        const int crate = 30;
        const int x = ropeX - side * (crate / 2 + 4);
        level.box(x, top - crate / 2, crate, crate);
        level.chainButton(x, kGroundTop, 34);
    } else {
        level.character(Character::ArmedEnemy, hingeX + side * standAt, top);
    }
    level.wait(20);
    // Close to the anchor, well above the enemy's head.
    level.stroke(ropeX - 30, anchorY + 40, ropeX + 30, anchorY + 40);
}

void tutorialPin(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // A tall block in the middle of the level, the enemy under it; the stroke crosses the block
    // a third of the way down.
    pinnedBlock(level, 60, -170, 60, 90, 25, {"sc"});
}

void pinSplit(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int w = r.betweenStep(40, 64, 4);
    const int h = r.betweenStep(70, 100, 10);
    const int lo = region.left + w / 2 + 10;
    const int x = r.between(lo, std::max(lo, std::min(region.right - w / 2 - 30, kGroundRight)));
    const int top = r.betweenStep(-240, -160, 10);
    // The falling part's bottom stays at least 200 points above the head.
    if (r.chance(30)) {
        pinnedBlock(level, x, top, w, h, r.betweenStep(20, 30, 5), {"sc", "hv"});
    } else {
        pinnedBlock(level, x, top, w, h, r.betweenStep(20, 30, 5), {"sc"});
    }
}

void tutorialTrapdoor(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // Hinged on the left at x = -40, the rope at its right end; the enemy three fifths along.
    trapdoor(level, -40, 1, 140, 0, -200, 90);
}

void pinTrapdoor(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(110, std::min(140, region.width() - 30), 10);
    const int side = r.side();
    const int standAt = width * 3 / 5 + r.betweenStep(0, 10, 5);
    // The plank spans [left + 10, left + 10 + width]; the enemy on it stays clear of the button.
    const int lo = region.left + 10;
    const int enemyFromLeft = 10 + (side > 0 ? standAt : width - standAt);
    const int left = r.between(lo, std::max(lo, std::min(region.right - width - 20, kGroundRight - enemyFromLeft)));
    const int hingeX = side > 0 ? left + 10 : left + 10 + width;
    const int top = r.betweenStep(-30, 40, 10);
    const int anchorY = top - r.betweenStep(140, 200, 20);
    trapdoor(level, hingeX, side, width, top, anchorY, standAt);
}

// The first hostage: an unarmed enemy on the ground and, well clear of him, a hostage; the
// short stroke through the enemy spares her.
void tutorialHostageCut(LevelBuilder& level, GeneratorRandom&, const Region&) {
    level.character(Character::Enemy, -30, kGroundTop);
    level.character(Character::Hostage, 100, kGroundTop);
    level.wait(30);
    level.stroke(-75, kGroundTop - 45, 15, kGroundTop - 45);
}

// The second: a crate on a rope over an armed enemy, the hostage beside him with nothing over
// his head.
void tutorialHostageRope(LevelBuilder& level, GeneratorRandom&, const Region&) {
    int crate = 0;
    // A short fall: a hostage level is won once the dead enemy's parts lie still, or four
    // seconds after his death.
    hangCrate(level, -20, -220, 200, 40, crate);
    level.character(Character::ArmedEnemy, -20, kGroundTop);
    level.character(Character::Hostage, 100, kGroundTop);
    level.wait(30);
    level.stroke(-60, -140, 20, -140);
}

}  // namespace

void addPageOneTemplates(std::vector<Template>& list) {
    list.push_back({"tutorial_pin", 0, 100, tutorialPin});
    list.push_back({"pin_split", 0, 100, pinSplit, kChainOut});
    list.push_back({"tutorial_trapdoor", 0, 180, tutorialTrapdoor});
    list.push_back({"pin_trapdoor", 0, 140, pinTrapdoor, kChainOut});
    list.push_back({"tutorial_hostage_cut", 0, 200, tutorialHostageCut});
    list.push_back({"tutorial_hostage_rope", 0, 200, tutorialHostageRope});
}

}  // namespace levelgen
