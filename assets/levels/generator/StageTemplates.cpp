// Contraptions in stages across the upper part of the screen: a crate dropped on a button lets
// in a bomb that falls upwards to a roof, or a bomb whose blast sets off a blind one under a
// heavy crate that then falls onto the button of the next bomb. Each stage's body enters the world only
// when the stage before it has worked, so the moves must come one after the other.
// Document frame, y down; the builder turns the strokes for the runner.
#include "Composition.h"
#include "Templates.h"

#include <algorithm>

namespace levelgen {

namespace {

constexpr int kBombSide = 34;
// The first bomb of the stages is smaller: its blast reaches the blind bomb above it but not
// the crate on that one.
constexpr int kStageSide = 30;
// Frames an upward-falling bomb needs to reach its roof, and a crate to fall onto a button.
constexpr int kRise = 60;
constexpr int kDrop = 90;

// A crate hung over a button lying on a ledge whose top is at `floor`; the button lets `bodies`
// in. Returns the height where the rope is cut.
int crateOnButton(LevelBuilder& level, int x, int floor, const std::vector<int>& bodies) {
    ledge(level, x, floor, 50);
    level.button(x, floor, 30, bodies);
    int crate = 0;
    const int anchor = floor - 150;
    hangCrate(level, x, anchor, 60, 30, crate);
    return anchor + 30;
}

void cutAcross(LevelBuilder& level, int x, int y) { level.stroke(x - 30, y, x + 30, y); }

// A bomb that falls upwards, waiting to be let in below a roof; answers where it comes to rest
// (its centre's height), the roof's underside at `roofTop + 20`.
int risingBomb(LevelBuilder& level, int x, int roofTop, bool chainedIn, int& bomb) {
    const int rest = roofTop + 20 + kBombSide / 2;
    bomb = level.box(x, rest + 30, kBombSide, kBombSide, {"sc", "bo", "si", "ig"});
    if (chainedIn) level.chainTrigger(bomb);
    return rest;
}

// Straight up through the bomb resting under its roof, from clear air below it: a slash at the
// enemies' torsos on the roof stays above it.
void strokeUp(LevelBuilder& level, int x, int rest) {
    level.stroke(x - 4, rest + kBombSide / 2 + 30, x + 4, rest - kBombSide / 2 + 4);
}

void strokeDown(LevelBuilder& level, int x, int floor, int side) {
    level.stroke(x + 4, floor - side - 30, x - 4, floor - 4);
}

// Armed enemies on a roof high in the level; under the roof a bomb that falls upwards, let in
// by a button that a crate on a rope drops onto. The blast through the roof kills them.
void risingBombFamily(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const bool in = level.chainedIn();
    const int roofTop = r.betweenStep(-170, -110, 10);
    const bool two = r.chance(50);
    const int ex = std::min(region.right - 45, kGroundRight + 40);
    const int width = two ? 90 : 60;
    ledge(level, ex, roofTop, width);
    if (two) {
        level.character(Character::ArmedEnemy, ex - 22, roofTop);
        level.character(Character::ArmedEnemy, ex + 22, roofTop);
    } else {
        level.character(Character::ArmedEnemy, ex, roofTop);
    }
    int bomb = 0;
    const int rest = risingBomb(level, ex, roofTop, in, bomb);
    if (in) {
        level.wait(kChainFall);
    } else {
        const int bx = std::max(region.left + 30, ex - 130);
        const int cut = crateOnButton(level, bx, r.betweenStep(0, 80, 10), {bomb});
        level.wait(20);
        cutAcross(level, bx, cut);
        level.wait(50);
    }
    level.wait(kRise);
    strokeUp(level, ex, rest);
}

// The blade's bomb on a bracket whose top is at `floor` (centre x), and above it to the right a
// blind bomb (fixed, no "sc") that only its blast reaches, with a heavy crate resting on top:
// the blind bomb's blast throws the crate up and it falls straight down onto a button under it.
// Answers the first bomb and gives the crate's x.
int stageBombs(LevelBuilder& level, int x, int floor, int& crateX) {
    ledge(level, x, floor, kStageSide + 6);
    const int first = level.box(x, floor - kStageSide / 2, kStageSide, kStageSide, {"sc", "bo", "si"});
    crateX = x + 37;
    level.box(crateX, floor - 58, kBombSide, kBombSide, {"f", "bo"});
    level.box(crateX, floor - 90, 30, 30, {"hv"});
    return first;
}

// The first stage's move: chained in, the crate handed on lets the first bomb in; otherwise a
// crate of the instance's own, on a rope left of the stages, is cut onto its button.
void startStages(LevelBuilder& level, bool in, int xX, int floor, int first) {
    if (in) {
        level.wait(kChainFall);
        return;
    }
    const int bx = xX - 40;
    const int cut = crateOnButton(level, bx, floor, {first});
    level.wait(20);
    cutAcross(level, bx, cut);
    level.wait(50);
}

// Three stages from left to right: a crate on a rope drops onto a button that lets in a bomb
// on a high bracket; its blast sets off the blind bomb above it, which throws the heavy crate
// on it up; the crate falls onto a second button, which lets in a bomb over the heads of armed
// enemies on a shelf. Chained in, the instance before it lets the first bomb in.
void shelfStages(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const bool in = level.chainedIn();
    const int floor = r.betweenStep(-120, -60, 10);
    const int xX = in ? region.left + 25 : region.left + 62;
    int cx = 0;
    const int first = stageBombs(level, xX, floor, cx);
    if (in) level.chainTrigger(first);
    // The second button under the crate; its bomb on a bracket over the enemies' heads.
    const int low = floor + r.betweenStep(60, 100, 10);
    ledge(level, cx, low, 44);
    const int ex = std::min(region.right - 40, kGroundRight + 40);
    const int gap = kBombSide / 2 + 16;
    const bool two = ex - 2 * gap - 24 >= cx + 30 && r.chance(50);
    const int shelf = std::max(low + 40, r.betweenStep(60, 140, 10));
    const auto [bombX, bracketTop] = bracketOverShelf(level, ex, shelf, kBombSide, two);
    const int last = level.box(bombX, bracketTop - kBombSide / 2, kBombSide, kBombSide, {"sc", "bo", "si"});
    level.button(cx, low, 30, {last});
    startStages(level, in, xX, floor, first);
    strokeDown(level, xX, floor, kStageSide);
    level.wait(kDrop);
    strokeDown(level, bombX, bracketTop, kBombSide);
}

// The first two stages alone: the crate on its rope lets the bomb in, whose blast sets off the
// blind bomb under the heavy crate, and the crate falls on an armed enemy below. Handing its
// result on, the crate falls on the next instance's button instead; chained in, the instance
// before it lets the bomb in.
void stageDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const bool in = level.chainedIn();
    const int floor = r.betweenStep(-130, -60, 10);
    const int xX = in ? region.left + 25 : region.left + 62 + r.betweenStep(0, 10, 10);
    int cx = 0;
    const int first = stageBombs(level, xX, floor, cx);
    if (in) level.chainTrigger(first);
    const int low = r.chance(50) ? kGroundTop : floor + r.betweenStep(140, 240, 20);
    if (low != kGroundTop) ledge(level, cx, low, 44);
    if (level.chainsOut()) {
        level.chainButton(cx, low, 30);
    } else {
        level.character(Character::ArmedEnemy, cx, low);
    }
    startStages(level, in, xX, floor, first);
    strokeDown(level, xX, floor, kStageSide);
}

// A crate hung under a float that falls upwards, pressed against a ceiling high in the level:
// cut from the float, the crate drops on an armed enemy below, or, handing its result on, on the
// next instance's button. Chained in, the instance before it takes the float away.
void floatDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = std::min(region.left + 45 + r.betweenStep(0, 30, 10), kGroundRight);
    const int ceiling = r.betweenStep(-250, -200, 10);
    ledge(level, x, ceiling, 80);
    const int floatTop = ceiling + 20;
    const int lift = level.box(x, floatTop + 15, 60, 30, {"ig"});
    const int length = r.betweenStep(40, 90, 10);
    const int crateTop = floatTop + 30 + length;
    const int crate = level.box(x, crateTop + 15, 30, 30);
    level.rope(x, floatTop + 30, crate, x, crateTop, !level.chainedIn(), lift);
    if (level.chainedIn()) level.chainTrigger(lift);
    if (level.chainsOut()) {
        level.chainButton(x, kGroundTop, 30);
    } else {
        level.character(Character::ArmedEnemy, x, kGroundTop);
    }
    if (!level.chainedIn()) {
        level.wait(20);
        const int y = floatTop + 30 + length / 2;
        level.stroke(x - 35, y, x + 35, y);
    }
}

// The introductions, laid out by hand.
// One enemy on a roof high in the middle, the crate and its button low on the left.
void tutorialRisingBomb(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int roofTop = -150, ex = 40;
    ledge(level, ex, roofTop, 70);
    level.character(Character::ArmedEnemy, ex, roofTop);
    int bomb = 0;
    const int rest = risingBomb(level, ex, roofTop, false, bomb);
    const int bx = -100;
    const int cut = crateOnButton(level, bx, 60, {bomb});
    level.wait(30);
    cutAcross(level, bx, cut);
    level.wait(50 + kRise);
    strokeUp(level, ex, rest);
}

// The three stages spread over the whole level, two enemies at the end.
void tutorialShelfStages(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    shelfStages(level, r, Region{-160, kProposedRight});
}

// The last level of the page: the three stages, whose last bomb falls upwards to a roof with
// an armed enemy on it, and whose blast there runs on along a row of blind bombs to a second
// enemy on a high shelf at the right. Three strokes.
void finaleStages(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int floor = -40, xX = -100;
    int cx = 0;
    const int first = stageBombs(level, xX, floor, cx);
    const int low = floor + 90;
    ledge(level, cx, low, 44);
    // Under a roof high in the middle, the bomb the second button lets in.
    const int roofTop = -160, rx = 10;
    ledge(level, rx, roofTop, 60);
    level.character(Character::ArmedEnemy, rx, roofTop);
    int bomb = 0;
    const int rest = risingBomb(level, rx, roofTop, false, bomb);
    level.button(cx, low, 30, {bomb});
    // From beside it a row of blind bombs steps down to the shelf on the right.
    const int rowY = rest + 6;
    ledge(level, rx + 50, rowY + kBombSide / 2, kBombSide + 6);
    level.box(rx + 50, rowY, kBombSide, kBombSide, {"f", "bo"});
    ledge(level, rx + 100, rowY + 20 + kBombSide / 2, kBombSide + 6);
    level.box(rx + 100, rowY + 20, kBombSide, kBombSide, {"f", "bo"});
    const int shelf = rowY + 20 + kBombSide / 2;
    ledge(level, rx + 150, shelf, 50);
    level.character(Character::ArmedEnemy, rx + 145, shelf);
    const int bx = xX - 40;
    const int cut = crateOnButton(level, bx, floor, {first});
    level.wait(30);
    cutAcross(level, bx, cut);
    level.wait(50);
    strokeDown(level, xX, floor, kStageSide);
    level.wait(kDrop + kRise);
    strokeUp(level, rx, rest);
}

}  // namespace

void addStageTemplates(std::vector<Template>& list) {
    list.push_back({"rising_bomb", 0, 170, risingBombFamily, kChainIn | kChainSetUp});
    list.push_back({"shelf_stages", 0, 215, shelfStages, kChainIn | kChainSetUp});
    list.push_back({"stage_drop", 0, 130, stageDrop, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"float_drop", 0, 90, floatDrop, kChainIn | kChainOut});
    list.push_back({"tutorial_rising_bomb", 0, 300, tutorialRisingBomb});
    list.push_back({"tutorial_shelf_stages", 0, 300, tutorialShelfStages});
    list.push_back({"finale_stages", 0, 300, finaleStages});
}

}  // namespace levelgen
