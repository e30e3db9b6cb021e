// The classic world's families: each builds one mechanic inside its region and strokes its
// intended solution (document frame, y down; the builder turns them for the runner).
#include "Templates.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

namespace {

constexpr int kHead = kGroundTop - kCharacterHeight;  // the head of a character on the ground
// A crate that falls from this far above a head hits it at well over the 5 m/s a kill needs.
constexpr int kDrop = 110;

int randomX(GeneratorRandom& r, const Region& region, int margin) {
    return r.between(region.left + margin, region.right - margin);
}

// A short horizontal stroke across a vertical rope at height y.
void strokeAcross(LevelBuilder& level, int x, int y, int half = 40) {
    level.stroke(x - half, y, x + half, y);
}

// An unarmed enemy on the ground or on a ledge, cut straight through the torso.
void cutEnemy(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = randomX(r, region, 40);
    int feet = kGroundTop;
    if (r.chance(50)) {
        feet = r.betweenStep(40, 170, 10);
        ledge(level, x, feet, r.betweenStep(60, 100, 10));
    }
    level.character(Character::Enemy, x, feet);
    const int y = feet - r.between(35, 50);
    level.wait(20);
    strokeAcross(level, x, y, 45);
}

// A crate on a cuttable rope above an armed enemy.
void ropeCrate(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = randomX(r, region, 40);
    const int side = r.betweenStep(36, 56, 4);
    const int anchor = r.betweenStep(-260, -180, 10);
    const int bottomLimit = kHead - kDrop;
    const int length = r.between(50, bottomLimit - side - anchor);
    const bool heavy = r.chance(30);
    if (!crateOverEnemy(level, x, anchor, length, side, heavy)) return;
    level.wait(20);
    strokeAcross(level, x, anchor + length / 2);
}

// A weight swinging on a rope; cut at the far end of its swing it drops onto the armed enemy
// standing under that end.
void swingWeight(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int reach = r.betweenStep(60, 80, 5);
    const int ax = r.between(region.left + reach + 25, region.right - reach - 25);
    const int ay = r.betweenStep(-250, -220, 10);
    const int length = r.betweenStep(130, 160, 10);
    const int side = r.betweenStep(30, 40, 2);
    const int s = r.side();
    // The crate hangs by its top centre, `reach` to one side of the anchor, the rope taut.
    int dy = 0;
    while ((dy + 1) * (dy + 1) + reach * reach <= length * length) ++dy;
    const int crate = level.box(ax - s * reach, ay + dy + side / 2, side, side);
    level.rope(ax, ay, crate, ax - s * reach, ay + dy, true);
    level.markMoving(crate);
    level.character(Character::ArmedEnemy, ax + s * reach, kGroundTop);
    // Half a period of the swing, for a pendulum of this length in level points (60 a metre),
    // with the usual correction for a wide swing; the stroke crosses the rope close to its
    // anchor, where it hardly moves.
    const double l = length / 60.0;
    const double angle = std::asin(static_cast<double>(reach) / length);
    const double half = 60.0 * 3.14159265 * std::sqrt(l / 9.81) * (1 + angle * angle / 16);
    level.wait(static_cast<int>(half + 0.5));
    strokeAcross(level, ax, ay + 20, 45);
}

// A cuttable plank pinned at both ends, enemies standing on it over a drop.
void plankDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(140, std::min(200, region.width() - 20), 10);
    const int x = randomX(r, region, width / 2 + 5);
    const int top = r.betweenStep(-40, 60, 10);
    const int plank = level.box(x, top + 8, width, 16, {"sc"});
    level.pin(x - width / 2 + 8, top + 8, plank);
    level.pin(x + width / 2 - 8, top + 8, plank);
    level.character(Character::ArmedEnemy, x - width / 4, top);
    if (r.chance(60)) level.character(Character::ArmedEnemy, x + width / 4, top);
    // Handing its result on, they fall onto the next instance's button.
    if (level.chainsOut()) level.chainButton(x, kGroundTop, 40);
    // Set off by the instance before it, the plank vanishes under them.
    if (level.chainedIn()) {
        level.chainTrigger(plank);
        return;
    }
    level.wait(20);
    level.stroke(x, top - 60, x, top + 50);
}

// A bomb the blade sets off beside armed enemies.
void bombBlast(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(36, 44, 4);
    // Room for an enemy on either side of the bomb.
    const int x = randomX(r, region, side / 2 + 50);
    int floor = kGroundTop;
    if (r.chance(40)) {
        floor = r.betweenStep(60, 160, 10);
        ledge(level, x, floor, side + 100);
    }
    level.box(x, floor - side / 2, side, side, {"sc", "bo"});
    const int gap = side / 2 + r.between(24, 28);
    level.character(Character::ArmedEnemy, x - gap, floor);
    if (r.chance(60)) level.character(Character::ArmedEnemy, x + gap, floor);
    level.wait(20);
    level.stroke(x + 4, floor - side - 30, x - 4, floor - 4);
}

// A crate resting on a breakable board over a gap between two ledges, an armed enemy below, or,
// handing its result on, the next instance's button.
void breakableShelf(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int gap = r.betweenStep(60, 80, 10);
    const int x = randomX(r, region, gap / 2 + 45);
    const int top = r.betweenStep(-40, 20, 10);
    ledge(level, x - gap / 2 - 20, top + 12, 40);
    ledge(level, x + gap / 2 + 20, top + 12, 40);
    level.box(x, top + 6, gap + 40, 12, {"br"});
    const int side = gap - 16;
    // In a chain, the board still takes its stroke once the crate has come in.
    crateLetInByChain(level, x, top - side / 2, side);
    underTheDrop(level, x);
    level.wait(20);
    // Down through the board beside the crate, from clear air above it.
    level.stroke(x + gap / 2 - 4, top - 30, x + gap / 2 - 4, top + 30);
}

// A crate held by a balloon caught under a fixed pocket; cut from the balloon it drops onto the
// armed enemy, or, handing its result on, onto the next instance's button.
void balloonHold(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int radius = r.betweenStep(26, 32, 2);
    const int x = randomX(r, region, radius + 20);
    const int roof = r.betweenStep(-260, -220, 10);
    // The pocket: a roof and two walls that keep the balloon from drifting.
    const int inner = 2 * radius + 6;
    level.box(x, roof - 10, inner + 20, 20, {"f"});
    level.box(x - inner / 2 - 5, roof + radius, 10, 2 * radius, {"f"});
    level.box(x + inner / 2 + 5, roof + radius, 10, 2 * radius, {"f"});
    const int balloon = level.circle(x, roof + radius, radius, {"ba", "sc"});
    const int side = r.betweenStep(28, 34, 2);
    const int length = r.between(30, 60);
    const int crateTop = roof + 2 * radius + length;
    const int crate = level.box(x, crateTop + side / 2, side, side);
    level.rope(x, roof + 2 * radius, crate, x, crateTop, true, balloon);
    underTheDrop(level, x);
    level.wait(30);
    strokeAcross(level, x, roof + 2 * radius + length / 2, 35);
}

// An armed enemy on a platform that falls upwards, held down by two ropes; cut loose, it
// carries him into the roof.
void inverseLift(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int width = r.betweenStep(70, 90, 10);
    const int x = randomX(r, region, width / 2 + 10);
    const int top = r.betweenStep(150, 180, 10);
    const int platform = level.box(x, top + 10, width, 20, {"ig", "hv"});
    level.rope(x - width / 2 + 6, kGroundTop, platform, x - width / 2 + 6, top + 20, true);
    level.rope(x + width / 2 - 6, kGroundTop, platform, x + width / 2 - 6, top + 20, true);
    level.character(Character::ArmedEnemy, x, top);
    const int roof = r.betweenStep(-200, -150, 10);
    level.box(x, roof - 10, width + 60, 20, {"f"});
    level.wait(20);
    level.stroke(x - width / 2 - 20, top + 20 + (kGroundTop - top - 20) / 2,
                 x + width / 2 + 20, top + 20 + (kGroundTop - top - 20) / 2);
}

// A bomb floating in the air (a side gravity that nothing applies: no gravity at all) between
// armed enemies on two ledges.
void floatingBomb(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int side = r.betweenStep(36, 44, 4);
    const int x = randomX(r, region, side / 2 + 50);
    const int floor = r.betweenStep(40, 160, 10);
    const int gap = side / 2 + r.between(24, 28);
    ledge(level, x - gap, floor, 40);
    ledge(level, x + gap, floor, 40);
    level.character(Character::ArmedEnemy, x - gap, floor);
    level.character(Character::ArmedEnemy, x + gap, floor);
    level.box(x, floor - 40, side, side, {"sc", "bo", r.chance(50) ? "lg" : "rg"});
    level.wait(20);
    level.stroke(x + 4, floor - 40 - side / 2 - 30, x - 4, floor - 40 + side / 2 + 10);
}

// A paddle a motor pin turns beside an unarmed enemy; the stroke cuts the enemy, not the paddle.
void motorPaddle(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = randomX(r, region, 40);
    const int feet = r.betweenStep(60, 140, 10);
    ledge(level, x, feet, 60);
    level.character(Character::Enemy, x, feet);
    const int px = x + r.side() * 10;
    const int py = r.betweenStep(-230, -180, 10);
    const int length = r.betweenStep(70, 90, 10);
    const int paddle = level.box(px, py, length, 12, {"sc"});
    level.motorPin(px, py, paddle, r.between(1, 2), 100000, r.chance(50));
    level.markMoving(paddle);
    level.wait(20);
    strokeAcross(level, x, feet - 40, 40);
}

// An unarmed enemy riding a lift that a kinematic link moves up and down; one stroke down
// through his whole way cuts him wherever the lift is.
void moverRide(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int travel = r.betweenStep(40, 80, 10);
    const int x = randomX(r, region, 40);
    const int top = r.betweenStep(120, 180, 10);
    const int lift = level.box(x, top + 8, 60, 16);
    level.mover(lift, {0, 0, 0, -travel}, r.betweenStep(20, 30, 5));
    level.markMoving(lift);
    level.markMoving(level.character(Character::Enemy, x, top));
    level.wait(20);
    level.stroke(x + 3, top - travel - 100, x - 3, top - 20);
}

// A crate on a rope over a button; the button lets a heavy crate into the world above an armed
// enemy, or, handing its result on, above the next instance's button.
void switchRelease(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int spread = r.betweenStep(70, 100, 10);
    const int s = r.side();
    const int c = region.centre();
    const int bx = std::max(region.left + 35, std::min(region.right - 35, c - s * spread / 2));
    const int ex = std::max(region.left + 30, std::min(region.right - 30, c + s * spread / 2));
    const int floor = r.betweenStep(60, 140, 10);
    ledge(level, bx, floor, 60);
    const int released = level.box(ex, r.betweenStep(-220, -120, 20), 40, 40, {"si", "hv"});
    level.button(bx, floor, 30, {released});
    int crate = 0;
    const int anchor = floor - 150;
    hangCrate(level, bx, anchor, 60, 30, crate);
    underTheDrop(level, ex);
    level.wait(20);
    strokeAcross(level, bx, anchor + 30, 35);
}

// A poisonous block on a rope over an armed enemy (a touch kills), beside a bullet-exclusive
// block over the same spot that passes through characters harmlessly.
void poisonDrop(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = randomX(r, region, 60);
    const int d = r.side() * 45;
    int poison = 0, ghost = 0;
    const int anchor = r.betweenStep(-240, -200, 10);
    hangCrate(level, x, anchor, r.between(60, 120), 30, poison, {"po"});
    hangCrate(level, x + d, anchor, r.between(60, 120), 30, ghost, {"be"});
    level.character(Character::ArmedEnemy, x, kGroundTop);
    level.wait(20);
    strokeAcross(level, x, anchor + 30, 20);
}

// An armed enemy beside a hostage: of the two crates on ropes, only the enemy's may fall.
void hostageBeside(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int s = r.side();
    const int x = region.centre() - s * r.between(10, 30);
    const int hx = x + s * r.betweenStep(70, 90, 5);
    const int anchor = r.betweenStep(-250, -200, 10);
    int crate = 0, decoy = 0;
    hangCrate(level, x, anchor, r.between(80, 120), 40, crate);
    hangCrate(level, hx, anchor, r.between(80, 120), 40, decoy);
    level.character(Character::ArmedEnemy, x, kGroundTop);
    if (r.chance(50)) {
        level.character(Character::Hostage, hx, kGroundTop, {"rh"});
    } else {
        level.character(Character::Hostage, hx, kGroundTop);
    }
    level.wait(20);
    strokeAcross(level, x, anchor + 40, 25);
}

// Decoys: a rope whose crate would fall on a hostage, a fixed block that looks cuttable.
void decoyHostageRope(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = randomX(r, region, 30);
    int crate = 0;
    hangCrate(level, x, r.betweenStep(-250, -200, 10), r.between(60, 110), 36, crate);
    level.character(Character::Hostage, x, kGroundTop);
}

void decoyFixedBlock(LevelBuilder& level, GeneratorRandom& r, const Region& region) {
    const int x = randomX(r, region, 40);
    const int w = r.betweenStep(40, 70, 10);
    level.box(x, r.betweenStep(-100, 100, 10), w, r.betweenStep(20, 40, 10), {"f", "sc"});
}

// The tutorial levels: each is won by the finger's stroke shown over it (runner frame, y up:
// the document points below are those strokes with y negated).
void tutorialCut(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    // (-70, 110) -> (70, 30) crosses x = 0 at y = 70: the enemy's waist.
    (void)r;
    ledge(level, 0, -30, 90);
    level.character(Character::Enemy, 0, -30);
    level.wait(30);
    level.stroke(-70, -110, 70, -30);
}

void tutorialRope(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    // (-120, -100) -> (120, 100) crosses x = 80 at y = 67.
    int crate = 0;
    hangCrate(level, 80, -240, 220, r.betweenStep(36, 40, 4), crate);
    level.character(Character::ArmedEnemy, 80, kGroundTop);
    level.wait(30);
    level.stroke(-120, 100, 120, -100);
}

void tutorialTwoRopes(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    // (0, 110) -> (150, 30) crosses x = 30 at y = 94 and x = 120 at y = 46.
    int a = 0, b = 0;
    const int side = r.betweenStep(32, 36, 4);
    hangCrate(level, 30, -240, 180, side, a);
    hangCrate(level, 120, -240, 240, side, b);
    level.character(Character::ArmedEnemy, 30, kGroundTop);
    level.character(Character::ArmedEnemy, 120, kGroundTop);
    level.wait(30);
    level.stroke(0, -110, 150, -30);
}

void tutorialHighRope(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    // (-80, 200) -> (90, 200): a level stroke high up, across the rope at x = 0.
    int crate = 0;
    hangCrate(level, 0, -270, 100, r.betweenStep(40, 44, 4), crate, {"hv"});
    level.character(Character::ArmedEnemy, 0, kGroundTop);
    level.wait(30);
    level.stroke(-80, -200, 90, -200);
}

void tutorialPlank(LevelBuilder& level, GeneratorRandom& r, const Region&) {
    // (0, 130) -> (0, -30): straight down through the middle of a plank at y = 50.
    (void)r;
    const int width = 160;
    const int plank = level.box(0, -50, width, 16, {"sc"});
    level.pin(-width / 2 + 8, -50, plank);
    level.pin(width / 2 - 8, -50, plank);
    level.character(Character::ArmedEnemy, -40, -58);
    level.character(Character::ArmedEnemy, 40, -58);
    level.wait(30);
    level.stroke(0, -130, 0, 30);
}

}  // namespace

void addClassicTemplates(std::vector<Template>& list) {
    list.push_back({"cut_enemy", 0, 100, cutEnemy});
    list.push_back({"rope_crate", 0, 100, ropeCrate, kChainIn | kChainOut});
    list.push_back({"swing_weight", 0, 200, swingWeight});
    list.push_back({"plank_drop", 0, 170, plankDrop, kChainIn | kChainOut});
    list.push_back({"bomb_blast", 0, 150, bombBlast});
    list.push_back({"breakable_shelf", 0, 180, breakableShelf, kChainIn | kChainOut | kChainSetUp});
    list.push_back({"balloon_hold", 0, 110, balloonHold, kChainOut});
    list.push_back({"inverse_lift", 0, 130, inverseLift});
    list.push_back({"floating_bomb", 0, 160, floatingBomb});
    list.push_back({"motor_paddle", 0, 120, motorPaddle});
    list.push_back({"mover_ride", 0, 180, moverRide});
    list.push_back({"switch_release", 0, 170, switchRelease, kChainOut});
    list.push_back({"poison_drop", 0, 160, poisonDrop});
    list.push_back({"hostage_beside", 0, 200, hostageBeside});
    list.push_back({"decoy_hostage_rope", 0, 70, decoyHostageRope});
    list.push_back({"decoy_fixed_block", 0, 90, decoyFixedBlock});
    list.push_back({"tutorial_cut", 0, 100, tutorialCut});
    list.push_back({"tutorial_rope", 0, 100, tutorialRope});
    list.push_back({"tutorial_two_ropes", 0, 100, tutorialTwoRopes});
    list.push_back({"tutorial_high_rope", 0, 100, tutorialHighRope});
    list.push_back({"tutorial_plank", 0, 100, tutorialPlank});
}

}  // namespace levelgen
