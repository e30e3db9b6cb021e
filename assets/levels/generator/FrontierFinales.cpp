// The throwing-star world's last finales, laid out by hand: a frontier town's water tower and a
// vampire's castle. Each is one contraption across the upper part of the screen where every star
// opens the way for the next. Document frame, y down.
#include "Templates.h"

#include <cmath>

namespace levelgen {

namespace {

// The blast of a bomb reaches 1.5 x its side from its centre.
constexpr int kBomb = 44;
// How far a heavy body falls onto an armed enemy's head to kill him.
constexpr int kFall = 110;

// A tall pane at px, from above the anchor of a rope hung at x down to where the star's line to
// the rope's foot crosses it, taking `hits` stars before it breaks: no line from the hero reaches
// the rope past it, and a bomb's blast breaks it at once. Answers the pane's bottom.
constexpr int kPane = 12;
int paneOverRope(LevelBuilder& level, int px, int x, int anchor, int foot, int hits) {
    const int top = anchor - 12;
    const int bottom = static_cast<int>(std::lround(lineY(x, foot, px))) + 12;
    const int pane = level.hitBox(px, (top + bottom) / 2, kPane, bottom - top, hits, {"br"});
    level.pin(px, top + 6, pane);
    level.pin(px, bottom - 6, pane);
    return bottom;
}

// A bomb fixed in the air that a button lets into the world: only a star sets it off.
int letInBomb(LevelBuilder& level, int x, int y) { return level.box(x, y, kBomb, kBomb, {"sc", "bo", "f", "si"}); }

// Where a bomb beside a pane at px stands clear of it, the blast still reaching it.
int bombBesidePane(int px) { return px - kPane / 2 - 4 - kBomb / 2; }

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
    const int tankTop = deck - kCharacterHeight - kFall - tank;
    int hoisted = 0;
    hangCrate(level, tower, anchor, tankTop - anchor, tank, hoisted, {"hv"});
    // The pane left of the hoist, the dynamite by its foot.
    const int px = tower - 40;
    const int bottom = paneOverRope(level, px, tower, anchor, tankTop, 3);
    const int dx = bombBesidePane(px), dy = bottom - kBomb / 2 - 4;
    const int dynamite = letInBomb(level, dx, dy);
    // The saloon's balcony, its outlaw within the blast, over the dynamite's line.
    enemyBesideBomb(level, dx, dy);
    // The saloon's sign over the porch's button.
    int sign = 0;
    hangCrate(level, -100, -270, 170, 34, sign);
    level.button(-100, kGroundTop, 40, {dynamite}, 1);
    level.wait(20);
    aimAt(level, -100, -200);
    level.wait(100);
    aimAt(level, dx, dy);
    level.wait(40);
    aimAt(level, tower, anchor + (tankTop - anchor) / 2);
}

// The vampire castle's finale, the world's last level: a coffin hung in the keep over a button
// that lets a powder keg in by the great hall's stained-glass window. Its blast takes the vampire
// on the high balcony and breaks the window that shields the chandelier's rope; the chandelier
// falls on the vampire in the gallery and on the gallery's button, which lets a second keg in
// under the gallery, by the last vampire. Four stars: the coffin's rope, the keg, the
// chandelier's rope, the second keg.
void finaleThrowVampireCastle(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The keep's tower at the right, its battlements above the hall.
    level.box(185, -10, 50, 480, {"f"});
    for (int k = 0; k < 3; ++k) level.box(167 + 18 * k, -258, 12, 16, {"f"});
    // The gallery on one column, its vampire and its button; the chandelier over both.
    constexpr int gallery = 90, hall = 100, width = 90, beam = -262;
    ledge(level, hall - 8, gallery, 126);
    level.box(hall + 44, (gallery + 20 + kGroundTop) / 2, 12, kGroundTop - gallery - 20, {"f"});
    level.character(Character::ArmedEnemy, hall - 20, gallery);
    const int chandelierTop = gallery - kCharacterHeight - kFall - 14;
    level.box(hall, beam, 60, 12, {"f"});
    const int chandelier = level.box(hall, chandelierTop + 7, width, 14, {"hv"});
    level.rope(hall, beam + 6, chandelier, hall, chandelierTop, true);
    // The window left of the chandelier's rope, the first keg by its side: the keg's blast stops
    // short of the chandelier, and the balcony's vampire stands clear of the life row.
    const int px = hall - width / 2 - 40;
    paneOverRope(level, px, hall, beam + 6, chandelierTop, 3);
    const int kegX = bombBesidePane(px), kegY = -130;
    const int keg = letInBomb(level, kegX, kegY);
    enemyBesideBomb(level, kegX, kegY);
    // Under the gallery, the last vampire and the place of the second keg.
    constexpr int lowX = 15, lowY = 150;
    const int lowKeg = letInBomb(level, lowX, lowY);
    level.character(Character::ArmedEnemy, 45, kGroundTop);
    level.button(hall + 25, gallery, 30, {lowKeg}, 2);
    // The coffin in the keep, over its button.
    constexpr int coffinX = -110, coffinTop = -90;
    const int coffin = level.box(coffinX, coffinTop + 25, 30, 50);
    level.rope(coffinX, -270, coffin, coffinX, coffinTop, true);
    level.button(coffinX, kGroundTop, 40, {keg}, 1);
    level.wait(20);
    aimAt(level, coffinX, -200);
    level.wait(100);
    aimAt(level, kegX, kegY);
    level.wait(40);
    aimAt(level, hall, (beam + chandelierTop) / 2);
    level.wait(110);
    aimAt(level, lowX, lowY);
}

}  // namespace

void addFrontierFinales(std::vector<Template>& list) {
    list.push_back({"finale_throw_water_tower", 1, 300, finaleThrowWaterTower});
    list.push_back({"finale_throw_vampire_castle", 1, 300, finaleThrowVampireCastle});
}

}  // namespace levelgen
