// The throwing-star world's last finales, laid out by hand: a frontier town's water tower and a
// vampire's castle. Each is one contraption across the upper part of the screen where every star
// opens the way for the next. Document frame, y down.
#include "Templates.h"

#include <cmath>

namespace levelgen {

namespace {

// The blast of a bomb reaches 1.5 x its side from its centre.
constexpr int kBomb = 44;

// A tall pane left of a rope hung from (x, anchor) down to `foot`, taking `hits` stars before it
// breaks: no line from the hero reaches the rope past it. Dynamite ("si": a button lets it in)
// hangs fixed by the pane's foot, whose blast breaks the pane at once. Answers the dynamite's
// centre.
struct Dynamite {
    int x, y;
};
Dynamite paneWithDynamite(LevelBuilder& level, int x, int anchor, int foot, int hits, int& dynamite) {
    const int px = x - 40, pw = 12;
    const int top = anchor - 12;
    const int bottom = static_cast<int>(std::lround(lineY(x, foot, px))) + 12;
    const int pane = level.hitBox(px, (top + bottom) / 2, pw, bottom - top, hits, {"br"});
    level.pin(px, top + 6, pane);
    level.pin(px, bottom - 6, pane);
    const Dynamite d{px - pw / 2 - 4 - kBomb / 2, bottom - kBomb / 2 - 4};
    dynamite = level.box(d.x, d.y, kBomb, kBomb, {"sc", "bo", "f", "si"});
    return d;
}

// An armed enemy on a ledge left of a bomb at (x, y), inside its blast. The ledge keeps above the
// star's line to the bomb, with room for a throw a little high or to the left.
void enemyBesideBomb(LevelBuilder& level, int x, int y) {
    ledge(level, x - 57, y, 54);
    level.character(Character::ArmedEnemy, x - 39, y);
}

// The Far West page's finale: the saloon's sign hangs over a button on the porch, which lets a
// bundle of dynamite onto the water tower's side. Its blast takes the outlaw on the saloon's
// balcony and breaks the pane that shields the tower's hoist; the hoisted tank then falls on the
// outlaw on the tower's deck. Three stars: the sign's rope, the dynamite, the hoist.
void finaleThrowWaterTower(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The tower: two legs, its deck, and the beam the tank is hoisted from.
    constexpr int tower = 95, deck = 90;
    level.box(tower - 40, (deck + 14 + kGroundTop) / 2, 10, kGroundTop - deck - 14, {"f"});
    level.box(tower + 40, (deck + 14 + kGroundTop) / 2, 10, kGroundTop - deck - 14, {"f"});
    level.box(tower, deck + 7, 100, 14, {"f"});
    level.box(tower + 15, -256, 80, 12, {"f"});
    level.character(Character::ArmedEnemy, tower, deck);
    constexpr int anchor = -248, tank = 44;
    const int tankTop = deck - kCharacterHeight - 110 - tank;
    int hoisted = 0;
    hangCrate(level, tower, anchor, tankTop - anchor, tank, hoisted, {"hv"});
    int dynamite = 0;
    const Dynamite d = paneWithDynamite(level, tower, anchor, tankTop, 3, dynamite);
    // The saloon's balcony, its outlaw within the blast, over the dynamite's line.
    enemyBesideBomb(level, d.x, d.y);
    // The saloon's sign over the porch's button.
    int sign = 0;
    hangCrate(level, -100, -270, 170, 34, sign);
    level.button(-100, kGroundTop, 40, {dynamite}, 1);
    level.wait(20);
    aimAt(level, -100, -200);
    level.wait(100);
    aimAt(level, d.x, d.y);
    level.wait(40);
    aimAt(level, tower, anchor + (tankTop - anchor) / 2);
}

}  // namespace

void addFrontierFinales(std::vector<Template>& list) {
    list.push_back({"finale_throw_water_tower", 1, 300, finaleThrowWaterTower});
}

}  // namespace levelgen
