// The last levels of the snow forest, the circus and the penitentiary pages: one set piece across
// the whole level each, laid by hand, where every move sets up the next.
// Document frame, y down; the builder turns the strokes for the runner.
#include "Templates.h"

namespace levelgen {

namespace {

void strokeAcross(LevelBuilder& level, int x, int y, int half = 30) { level.stroke(x - half, y, x + half, y); }

// Down through a bomb of side `side` standing on a surface at `floor`.
void strokeDown(LevelBuilder& level, int x, int floor, int side) {
    level.stroke(x + 4, floor - side - 30, x - 4, floor - 4);
}

// A ledge of `width` whose top is at `top`, with a button on it that lets `body` in or takes it
// away, and a crate hung over it from (x, anchor) on a rope of `length`; the first move cuts it.
void crateOntoButton(LevelBuilder& level, int x, int top, int width, int body, int anchor, int length) {
    ledge(level, x, top, width);
    level.button(x, top, 30, {body});
    int crate = 0;
    hangCrate(level, x, anchor, length, 30, crate);
    level.wait(20);
    strokeAcross(level, x, anchor + length / 2);
}

// A pine: a trunk from the ground up into a crown of snow.
void pine(LevelBuilder& level, int x, int crownBottom) {
    const int trunkTop = crownBottom - 10;
    level.box(x, (trunkTop + kGroundTop) / 2, 20, kGroundTop - trunkTop, {"f"});
    level.polygon(x, crownBottom - 40, {0, -60, -64, 40, 64, 40}, {"f"});
}

// The snow forest's last level, one pine across the left and its boughs: a log hung in the crown
// drops onto a button on a branch, which lets a bomb onto the low branch beside an armed enemy.
// Its blast kills him and breaks a shelf that takes three strokes of the blade under a snowball,
// which falls onto a button on a stump; that lets a second bomb in over the enemy on the high
// bough.
void finaleSnowForest(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int px = -80;
    pine(level, px, -200);
    // The high bough with the second enemy and the bracket for his bomb over his head.
    const int side = 36;
    const int boughTop = -60;
    const ShelfBracket bough = bracketOverShelf(level, 100, boughTop, side, false);
    // The bough reaches back to the trunk.
    const int boughLeft = bough.bombX - 24;
    ledge(level, (px + boughLeft) / 2, boughTop, boughLeft - px);
    const int high = level.box(bough.bombX, bough.bracketTop - side / 2, side, side, {"sc", "bo", "si"});
    // The shelf, its near end within the first bomb's blast and the snowball at its far end beyond
    // it, over the stump with the second bomb's button.
    const int ballX = 125, iceTop = 60, radius = 16;
    level.hitBox(95, iceTop + 6, 100, 12, 3, {"f", "br"});
    level.circle(ballX, iceTop - radius, radius, {"hv"});
    const int stumpTop = 180;
    level.box(ballX, (stumpTop + kGroundTop) / 2, 30, kGroundTop - stumpTop, {"f"});
    level.button(ballX, stumpTop, 30, {high});
    // The low branch with the first enemy and, let in by the log's button, the bomb beside him.
    const int branch = 130, bombX = 30, lowSide = 40;
    ledge(level, (px + bombX + lowSide / 2 + 4) / 2, branch, bombX + lowSide / 2 + 4 - px);
    level.character(Character::ArmedEnemy, -35, branch);
    const int low = level.box(bombX, branch - lowSide / 2, lowSide, lowSide, {"sc", "bo", "si"});
    // The branch on the left with the button, and the log over it.
    const int bx = -150, buttonTop = -20;
    ledge(level, bx, buttonTop, 70);
    level.button(bx, buttonTop, 30, {low});
    const int log = level.box(bx, -128, 50, 24, {"hv"});
    level.rope(bx, -190, log, bx, -140, true);
    level.wait(20);
    strokeAcross(level, bx, -165);
    level.wait(70);
    strokeDown(level, bombX, branch, lowSide);
    level.wait(80);
    strokeDown(level, bough.bombX, bough.bracketTop, side);
}

// The circus's last level, under the big top: a sandbag drops onto a button on the ringmaster's
// pole, which takes away the slide under the cannonball hung beside it; the cannonball, cut
// down, then falls onto a button on a drum that lets a bomb in over the two acrobats on their
// tower. Cut before the slide is gone, the cannonball rolls away down it.
void finaleCircus(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The big top's roof.
    level.polygon(0, -262, {0, -22, -220, 22, 220, 22}, {"f"});
    // The cannonball first among the ropes, so that cutting every rope in turn loses it.
    const int cx = -50, radius = 16;
    const int ball = level.circle(cx, -160, radius, {"hv"});
    level.rope(cx, -220, ball, cx, -160 - radius, true);
    const int slide = level.polygon(cx, -120, {-40, 11, -40, 19, 40, -11, 40, -19}, {"f"});
    // The drum under it with the button that lets the bomb in.
    const int drumTop = 150;
    level.box(cx, (drumTop + kGroundTop) / 2, 50, kGroundTop - drumTop, {"f"});
    // The acrobats' tower on the right.
    const int side = 36;
    const ShelfBracket tower = bracketOverShelf(level, 110, -60, side, true);
    level.box(tower.bombX, (-40 + kGroundTop) / 2, 12, kGroundTop + 40, {"f"});
    const int bomb = level.box(tower.bombX, tower.bracketTop - side / 2, side, side, {"sc", "bo", "si"});
    level.button(cx, drumTop, 30, {bomb});
    // The ringmaster's pole with its button, and the sandbag over it.
    const int bx = -160, poleTop = -60;
    level.box(bx, (poleTop + 20 + kGroundTop) / 2, 12, kGroundTop - poleTop - 20, {"f"});
    crateOntoButton(level, bx, poleTop, 60, slide, -220, 50);
    level.wait(60);
    strokeAcross(level, cx, -198);
    level.wait(90);
    strokeDown(level, tower.bombX, tower.bracketTop, side);
}

// The penitentiary's last level, between the cell block's wall and the watch tower: a crate
// dropped onto a button takes away the plate over the first convict's head; the steel beam hung
// over him then kills him and comes to rest on the wall and on a button that takes away the
// tower's roof over the second convict, so that the weight hung over him can fall on him. Cut
// before the plate is gone, the beam only lands on it and falls too little to kill when it goes;
// cut before the roof is gone, the weight slides off it.
void finalePenitentiary(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The beam first among the ropes, so that cutting every rope in turn drops it onto the plate.
    const int beamX = -52, beamTop = 0;
    const int beam = level.box(beamX, beamTop + 8, 150, 16, {"hv"});
    level.rope(beamX, beamTop - 50, beam, beamX, beamTop, true);
    // The cell block's wall, the first convict on his step beside it, the plate over his head,
    // and beyond him the post with the beam's button; the beam comes to rest on the wall and the
    // post.
    const int restTop = 126;
    level.box(-115, (restTop + kGroundTop) / 2, 30, kGroundTop - restTop, {"f"});
    const int gx = -45, step = kGroundTop - 40;
    level.box(gx, step + 20, 44, 40, {"f"});
    level.character(Character::ArmedEnemy, gx, step);
    const int cover = level.box(gx, step - kCharacterHeight - 18, 44, 8, {"f"});
    const int px = 10, postTop = restTop + 10;
    level.box(px, (postTop + kGroundTop) / 2, 14, kGroundTop - postTop, {"f"});
    // The watch tower, its steep roof over the second convict and the weight over it: dropped
    // onto the roof, the weight slides off it.
    const int tx = 100, platform = 40;
    ledge(level, tx, platform, 70);
    level.box(tx, (platform + 20 + kGroundTop) / 2, 12, kGroundTop - platform - 20, {"f"});
    level.character(Character::ArmedEnemy, tx, platform);
    const int roof = level.polygon(tx, platform - kCharacterHeight - 40, {-50, 30, -50, 38, 50, -32, 50, -40}, {"f"});
    int weight = 0;
    hangCrate(level, tx, -250, 45, 36, weight, {"hv"});
    level.button(px, postTop, 24, {roof});
    // The crate high on the left over the first plate's button.
    crateOntoButton(level, -170, 20, 50, cover, -250, 30);
    level.wait(80);
    strokeAcross(level, beamX, beamTop - 25);
    level.wait(90);
    strokeAcross(level, tx, -228);
}

}  // namespace

void addSnowCircusFinales(std::vector<Template>& list) {
    list.push_back({"finale_snow_forest", 0, 300, finaleSnowForest});
    list.push_back({"finale_circus", 0, 300, finaleCircus});
    list.push_back({"finale_penitentiary", 0, 300, finalePenitentiary});
}

}  // namespace levelgen
