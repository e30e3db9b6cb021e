// The classic world's machines: shelves hung in the upper part of the screen, a bar a motor
// turns through a crate's way, a moving guard a switch takes away, and a hostage under a beam
// that only a roof let in first keeps off him. The shelf, the guard and the roof take a
// place after another instance in a chain and keep their own stroke, so that one cut sets up
// the next; a shelf can also hand its crate on to a button.
// Document frame, y down; the builder turns the strokes for the runner.
#include "Templates.h"

#include <algorithm>

namespace levelgen {

namespace {

// A shelf's plank and the crate that rides it.
constexpr int kPlank = 12;
constexpr int kHead = kGroundTop - kCharacterHeight;

void strokeAcross(LevelBuilder& level, int x, int y, int half = 30) { level.stroke(x - half, y, x + half, y); }

// The crate a shelf carries comes into the world just above the plank when a button flips: the
// one before it in a chain, or its own, which `ownButton` places and strokes.
int shelfCrate(LevelBuilder& level, int x, int plankTop, int side) {
    const int crate = level.box(x, plankTop - side / 2 - 4, side, side, {"si"});
    if (level.chainedIn()) level.chainTrigger(crate);
    return crate;
}

// A small ledge with a button that lets `body` in or takes it away, and a crate hung high over
// it; the crate's rope is cut at once, and the move after it waits for the button. The crate
// falls far, so that cutting the next rope hard on its heels comes too soon.
// `anchor` and `rope` hang the crate lower where the top of the screen is in the buttons' way.
void ownButton(LevelBuilder& level, int bx, int floor, int body, int anchor = 0, int rope = 40) {
    ledge(level, bx, floor, 44);
    level.button(bx, floor, 30, {body});
    int weight = 0;
    // Hung from the top of the screen at most.
    const int top = anchor != 0 ? anchor : std::max(floor - 200, kTop + 4);
    hangCrate(level, bx, top, rope, 26, weight);
    level.wait(20);
    level.stroke(bx - 20, top + rope / 2, bx + 20, top + rope / 2);
    level.wait(60);
}

// The shelf itself: a plank pinned at `free - s * length`, its free end held by a rope from
// `anchor`, the crate by that end and under it what the crate falls onto.
struct HungPlank {
    int pivot, holdX, crate;
};
HungPlank hungPlank(LevelBuilder& level, int free, int s, int length, int top, int anchor, int side) {
    const int pivot = free - s * length;
    const int plank = level.box((free + pivot) / 2, top + kPlank / 2, length, kPlank);
    level.pin(pivot, top + kPlank / 2, plank);
    const int holdX = free - s * 6;
    level.rope(holdX, anchor, plank, holdX, top, true);
    const int crateX = free - s * (side / 2 + 8);
    const int crate = shelfCrate(level, crateX, top, side);
    underTheDrop(level, crateX);
    return {pivot, holdX, crate};
}

// A plank high up, pinned to the wall at one end and held level by a rope at the other; a button
// lets a crate onto it near its free end. Cut, the free end falls faster than the crate, which
// drops straight onto the armed enemy below. Both cuts are needed, in either order: cut first,
// the shelf swings away empty and the crate, let in later, falls past it.
void hangingShelf(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int s = r.side();
    const int length = r.betweenStep(100, 120, 10);
    const int side = r.betweenStep(30, 36, 2);
    const int top = r.betweenStep(-180, -130, 10);
    const int right = std::min(region.right, kGroundRight + 10);
    // Standing alone, its button sits beyond the pivot, clear of the plank's swing.
    const int buttonRoom = level.chainedIn() ? 0 : 60;
    const int lo = region.left + 25 + (s > 0 ? length + buttonRoom : 0);
    const int hi = right - 25 - (s < 0 ? length + buttonRoom : 0);
    const int free = lo <= hi ? r.between(lo, hi) : (lo + hi) / 2;
    const int anchor = top - r.betweenStep(70, 100, 10);
    const HungPlank p = hungPlank(level, free, s, length, top, anchor, side);
    if (level.chainedIn()) {
        level.wait(kChainFall);
    } else {
        // Above the pivot: the plank, swinging through under it, never rises that high, so it
        // cannot press the button itself.
        ownButton(level, p.pivot - s * 40, top - 20, p.crate);
    }
    level.wait(20);
    strokeAcross(level, p.holdX, (anchor + top) / 2);
}

// A heavy beam on a rope over a hostage and an armed enemy on a step beside him; a crate over a
// button lets a roof into the world over the hostage's head, which takes his end of the beam
// while the other end comes down on the enemy. Cut in the careless order, the beam falls on both. Chained
// in, the instance before it lets the roof in.
void hostageGuard(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int s = r.side();
    const int apart = r.betweenStep(50, 60, 5);
    const int right = std::min(region.right, kGroundRight + 10);
    // The button's crate stands on the side away from the enemy when the instance has one.
    const int buttonRoom = level.chainedIn() ? 0 : 70;
    const int lo = region.left + 30 + (s > 0 ? buttonRoom : apart);
    const int hi = right - 30 - (s > 0 ? apart : buttonRoom);
    const int hx = lo <= hi ? r.between(lo, hi) : (lo + hi) / 2;
    const int ex = hx + s * apart;
    const int width = apart + r.betweenStep(50, 60, 10);
    // Hung low: the beam's fall is short, so that the level ends soon after the enemy dies (a
    // hostage level waits for its bodies to rest, at most 240 frames).
    const int anchor = r.betweenStep(-150, -120, 10);
    const int length = r.betweenStep(30, 40, 10);
    const int mid = (hx + ex) / 2;
    // The beam and its rope come first, so that cutting every rope in turn starts with it.
    const int beam = level.box(mid, anchor + length + 8, width, 16, {"hv"});
    level.rope(mid, anchor, beam, mid, anchor + length, true);
    const int roof = level.box(hx, kHead - 19, 44, 10, {"f", "si"});
    level.character(Character::Hostage, hx, kGroundTop);
    // The enemy stands on a step, his head over the roof: the beam hits him first. Handing its
    // result on, the beam's free end comes down on a button on the step instead.
    const int step = kGroundTop - 40;
    level.box(ex, step + 20, 44, 40, {"f"});
    underTheDrop(level, ex, step, 30);
    if (level.chainedIn()) {
        level.chainTrigger(roof);
        level.wait(kChainFall);
    } else {
        ownButton(level, hx - s * 70, r.betweenStep(-40, 0, 10), roof);
    }
    level.wait(20);
    strokeAcross(level, mid, anchor + length / 2, 20);
}

// A crate on a rope over an armed enemy, and below it a bar that a motor turns through the
// crate's way: the rope is cut when the bar has turned out of it.
void motorGate(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int s = r.side();
    const int side = r.betweenStep(34, 38, 2);
    // Upright, the bar stands clear of the crate's way; level, it lies across it.
    const int offset = side / 2 + r.betweenStep(24, 30, 2);
    const int half = offset + side / 2 + r.betweenStep(8, 14, 2);
    const int right = std::min(region.right, kGroundRight + 10);
    // The bar's whole turn stays inside the region.
    const int lo = region.left + 30 + (s > 0 ? half - offset : half + offset);
    const int hi = right - 30 - (s > 0 ? half + offset : half - offset);
    const int x = lo <= hi ? r.between(lo, hi) : (lo + hi) / 2;
    const int anchor = r.betweenStep(-260, -230, 10);
    const int length = r.betweenStep(40, 60, 10);
    int crate = 0;
    hangCrate(level, x, anchor, length, side, crate, {"hv"});
    // The bar's whole turn stays between the crate and the enemy's head.
    const int barY = r.betweenStep(-40, 0, 10);
    const int barX = x + s * offset;
    const int bar = level.box(barX, barY, 2 * half, 12);
    level.motorPin(barX, barY, bar, 1, 100000, s > 0);
    level.markMoving(bar);
    underTheDrop(level, x);
    // Level at the start, the bar stands in the way; a quarter turn clears it.
    level.wait(55);
    strokeAcross(level, x, anchor + length / 2);
}

// A crate on a rope over an armed enemy, a guard plate gliding to and fro just over his head,
// always in its way; a crate over a button high beside it takes the plate out of the world. Chained in, the
// instance before it takes the plate away.
void switchGuard(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int s = r.side();
    const int right = std::min(region.right, kGroundRight + 10);
    const int travel = r.betweenStep(20, 30, 5);
    const int width = 2 * 36 + travel + 20;
    const int reach = travel / 2 + width / 2;
    const int lo = region.left + reach + 5, hi = right - reach - 5;
    const int ex = lo <= hi ? r.between(lo, hi) : (lo + hi) / 2;
    const int side = r.betweenStep(34, 40, 2);
    const int anchor = r.betweenStep(-260, -240, 10);
    const int length = r.betweenStep(40, 50, 10);
    int crate = 0;
    hangCrate(level, ex, anchor, length, side, crate, {"hv"});
    // Just over the enemy's head: a crate let fall onto the plate before it goes drops too little
    // to kill when it does.
    const int plateY = kHead - r.betweenStep(14, 18, 2);
    const int plate = level.box(ex - travel / 2, plateY, width, 12);
    level.mover(plate, {0, 0, travel, 0}, r.betweenStep(20, 30, 5));
    level.markMoving(plate);
    underTheDrop(level, ex);
    if (level.chainedIn()) {
        level.chainTrigger(plate);
        level.wait(kChainFall);
    } else {
        // Its button high over the plate's way, beside the crate's.
        ownButton(level, ex - s * 58, r.betweenStep(-50, -30, 10), plate);
    }
    level.wait(20);
    strokeAcross(level, ex, anchor + length / 2);
}

// The introductions, laid out by hand, each teaching its machine alone across the level.
// Laid lower than the family: alone, its button's crate would hang at the top of the screen,
// where the first cut passes under the in-level buttons.
void tutorialHangingShelf(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int top = -110, anchor = top - 80, floor = top - 20;
    const HungPlank p = hungPlank(level, 70, 1, 110, top, anchor, 34);
    ownButton(level, p.pivot - 40, floor, p.crate, floor - 90, 30);
    level.wait(20);
    strokeAcross(level, p.holdX, (anchor + top) / 2);
}

void tutorialHostageGuard(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    hostageGuard(level, r, Region{-150, 160});
}

// Two crates over two armed enemies, a bar turning under each, the two bars turning opposite
// ways: each crate is cut when its bar has turned out of its way.
void tutorialMotorGate(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int side = 36, anchor = -250, length = 50, barY = -30, offset = 44, half = 62;
    for (int k = 0; k < 2; ++k) {
        const int x = k == 0 ? -110 : 80;
        const int s = k == 0 ? 1 : -1;
        int crate = 0;
        hangCrate(level, x, anchor, length, side, crate, {"hv"});
        level.character(Character::ArmedEnemy, x, kGroundTop);
        const int bar = level.box(x + s * offset, barY, 2 * half, 12);
        level.motorPin(x + s * offset, barY, bar, 1, 100000, k == 0);
        level.markMoving(bar);
    }
    level.wait(55);
    strokeAcross(level, -110, anchor + length / 2, 20);
    level.wait(3);
    strokeAcross(level, 80, anchor + length / 2, 20);
}

void tutorialSwitchGuard(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    switchGuard(level, r, Region{-160, 160});
}

// The vampire castle's last level, one machine across the hall: a crate on a rope drops onto a
// button that lets a crate onto a shelf hung high on the left; the shelf, cut, drops it onto a
// second button, which takes the guard plate from under the chandelier hung over two armed
// enemies on the right. Three cuts, each after the one before has done its work.
void finaleCastle(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The chandelier first: cutting every rope in turn starts with it, and it lands on the guard.
    const int cx = 95, chandelierTop = -200, width = 90;
    const int chandelier = level.box(cx, chandelierTop + 10, width, 20, {"hv"});
    level.rope(cx, -270, chandelier, cx, chandelierTop, true);
    const int travel = 20;
    const int plate = level.box(cx - travel / 2, kHead - 16, width + travel + 30, 12);
    level.mover(plate, {0, 0, travel, 0}, 25);
    level.markMoving(plate);
    level.character(Character::ArmedEnemy, cx - 25, kGroundTop);
    level.character(Character::ArmedEnemy, cx + 25, kGroundTop);
    // The first crate and its button, high on the left.
    const int bx = -150, buttonFloor = -40;
    ledge(level, bx, buttonFloor, 60);
    int weight = 0;
    hangCrate(level, bx, buttonFloor - 150, 60, 30, weight);
    // The shelf, pinned on its left, its crate let in by the first button.
    const int top = -150, pivot = -110, free = 0, side = 32;
    const int plank = level.box((pivot + free) / 2, top + kPlank / 2, free - pivot, kPlank);
    level.pin(pivot, top + kPlank / 2, plank);
    const int holdX = free - 6, anchor = top - 90;
    level.rope(holdX, anchor, plank, holdX, top, true);
    const int crateX = free - (side / 2 + 8);
    const int crate = level.box(crateX, top - side / 2 - 4, side, side, {"si"});
    level.button(bx, buttonFloor, 30, {crate});
    level.button(crateX, kGroundTop, 34, {plate});
    level.wait(20);
    strokeAcross(level, bx, buttonFloor - 120, 25);
    level.wait(kChainFall);
    strokeAcross(level, holdX, (anchor + top) / 2);
    level.wait(kChainFall);
    strokeAcross(level, cx, -235);
}

}  // namespace

void addMachineTemplates(std::vector<Template>& list) {
    list.push_back({"hanging_shelf", 0, 200, hangingShelf, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"hostage_guard", 0, 200, hostageGuard, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"motor_gate", 0, 210, motorGate, kChainOut});
    list.push_back({"switch_guard", 0, 160, switchGuard, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"tutorial_hanging_shelf", 0, 300, tutorialHangingShelf});
    list.push_back({"tutorial_hostage_guard", 0, 300, tutorialHostageGuard});
    list.push_back({"tutorial_motor_gate", 0, 300, tutorialMotorGate});
    list.push_back({"tutorial_switch_guard", 0, 300, tutorialSwitchGuard});
    list.push_back({"finale_castle", 0, 300, finaleCastle});
}

}  // namespace levelgen
