// The last levels of three late classic pages, each one machine across the screen whose cuts
// must come in their order: Rome's aqueduct and temple, the viking ship's rigging, the
// Japanese castle's roofs.
// Document frame, y down; the builder turns the strokes for the runner.
#include "Templates.h"

namespace levelgen {

namespace {

constexpr int kHead = kGroundTop - kCharacterHeight;

void strokeAcross(LevelBuilder& level, int x, int y, int half = 30) { level.stroke(x - half, y, x + half, y); }

// A fixed post of a building, from `top` down to `bottom`.
void post(LevelBuilder& level, int x, int top, int bottom) { level.box(x, (top + bottom) / 2, 8, bottom - top, {"f"}); }

// Rome: an amphora on a rope over a button high on the left lets a bomb and a ball onto the head
// of an aqueduct, beside a legionary. The blade sets the bomb off: the blast kills him and sends
// the ball down the aqueduct onto a second button, which takes away the marble lintel between two
// columns over two legionaries; a bronze statue hung under the aqueduct then falls on them.
// Cut before the lintel has gone, the statue lies on it and drops too little to kill.
void finaleRome(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The statue and the lintel first: cutting every rope in turn starts with the statue.
    const int channelLeft = -20, channelTop = -96, channelLength = 150, drop = 46;
    const int channel = level.polygon(channelLeft, channelTop,
                                      {0, 0, channelLength, drop, channelLength, drop + 12, 0, 12}, {"f"});
    auto channelY = [&](int x) { return channelTop + (x - channelLeft) * drop / channelLength; };
    const int sx = 78, statueTop = channelY(sx) + 12 + 40;
    const int statue = level.box(sx, statueTop + 10, 70, 20, {"hv"});
    level.rope(sx, channelY(sx) + 12, statue, sx, statueTop, true, channel);
    const int lintel = level.box(sx, kHead - 16, 140, 12, {"f"});
    level.box(sx - 63, (kHead - 10 + kGroundTop) / 2, 14, kGroundTop - kHead + 10, {"f"});
    level.box(sx + 63, (kHead - 10 + kGroundTop) / 2, 14, kGroundTop - kHead + 10, {"f"});
    level.character(Character::ArmedEnemy, sx - 24, kGroundTop);
    level.character(Character::ArmedEnemy, sx + 24, kGroundTop);
    // The second button, where the ball leaves the aqueduct.
    // Left of the power-up button, which stands at mid-height on the right of the small screen.
    const int bx = 138, buttonFloor = 30;
    ledge(level, bx, buttonFloor, 44);
    // The aqueduct's last pier stops the ball over the button.
    level.box(bx + 29, buttonFloor - 40, 14, 100, {"f"});
    level.button(bx, buttonFloor, 30, {lintel});
    // The aqueduct's head: the legionary, then the bomb and the ball the first button lets in.
    const int head = channelTop;
    ledge(level, -70, head, 100);
    // The aqueduct's first pier, under its head.
    level.box(-70, (head + 20 + kGroundTop) / 2, 16, kGroundTop - head - 20, {"f"});
    level.character(Character::ArmedEnemy, -100, head);
    const int side = 34;
    const int bomb = level.box(-40, head - side / 2, side, side, {"sc", "bo", "si"});
    const int ball = level.circle(-4, channelY(-4) - 14, 12, {"si"});
    // The amphora and the first button, high on the left.
    const int ax = -170, aFloor = -40;
    ledge(level, ax, aFloor, 50);
    level.button(ax, aFloor, 30, {bomb, ball});
    int amphora = 0;
    hangCrate(level, ax, aFloor - 150, 60, 30, amphora);
    level.wait(20);
    strokeAcross(level, ax, aFloor - 120, 25);
    level.wait(60);
    level.stroke(-36, head - side - 30, -44, head - 4);
    level.wait(kChainFall);
    strokeAcross(level, sx, channelY(sx) + 30, 25);
}

// The viking ship: its yard, pinned to the mast and held by a brace, swings down onto a button
// that lets a bomb into the crow's nest beside the lookout. The blade sets it off: the blast
// kills him and sets off the blind bomb at the nest's end, whose chest then falls onto a button
// on the stern that lets a bomb in between two vikings on the deck, for the blade.
void finaleDrakkar(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int deck = 150;
    level.polygon(-20, deck, {-130, 0, 130, 0, 110, kGroundTop - deck, -100, kGroundTop - deck}, {"f"});
    // The dragon's neck at the prow.
    level.polygon(-150, deck, {0, 0, -30, -70, -12, -74, 14, 0}, {"f"});
    // The mast and the crow's nest.
    const int mast = 50, nest = -120;
    level.box(mast, (nest + 20 + deck) / 2, 10, deck - nest - 20, {"f"});
    ledge(level, mast, nest, 80);
    level.character(Character::ArmedEnemy, 25, nest);
    const int side = 34;
    const int lookoutBomb = level.box(66, nest - side / 2, side, side, {"sc", "bo", "si"});
    // The blind bomb at the nest's end and the chest on it; the stern's button under them.
    const int ex = 102;
    level.box(ex, nest + 10, 20, 20, {"f", "bo"});
    // A heavy chest, in a chute the blasts cannot throw it out of.
    level.box(ex, nest - 13, 26, 26, {"hv"});
    level.box(ex - 17, nest - 40, 6, 60, {"f"});
    const int stern = 60;
    level.box(ex, (stern + deck) / 2 + 10, 24, deck - stern - 20, {"f"});
    ledge(level, ex, stern, 40);
    // The stern post, high behind the chest: the blasts throw the chest against it, and it falls
    // onto the button.
    level.box(ex + 24, (nest - 60 + stern) / 2, 8, stern - nest + 60, {"f"});
    // The deck's bomb and its two vikings.
    const int deckBomb = level.box(-25, deck - side / 2, side, side, {"sc", "bo", "si"});
    level.button(ex, stern, 28, {deckBomb});
    level.character(Character::ArmedEnemy, -70, deck);
    level.character(Character::ArmedEnemy, 20, deck);
    // The yard and its brace; where it comes to lie, the first button.
    // Its pin stands clear of the mast, so that the yard turns without touching it.
    const int yardY = -60, yardLength = 120, pivot = mast - 13, free = pivot - yardLength;
    const int yard = level.box(pivot - yardLength / 2, yardY, yardLength, 10);
    level.pin(pivot, yardY, yard);
    const int braceTop = -200;
    level.rope(free + 6, braceTop, yard, free + 6, yardY - 5, true);
    const int ax = pivot - 79, aFloor = 30;
    ledge(level, ax, aFloor, 40);
    level.button(ax, aFloor, 28, {lookoutBomb});
    level.wait(20);
    strokeAcross(level, free + 6, (braceTop + yardY) / 2, 25);
    level.wait(90);
    level.stroke(70, nest - side - 30, 62, nest - 4);
    level.wait(kChainFall);
    level.stroke(-21, deck - side - 30, -29, deck - 4);
}

// Japan, the world's last level: a pagoda of three tiers, each tier's blast letting the next one
// down in. A box under the torii gate drops onto a button that lets a bomb in beside the ninja on
// the top tier; its blast runs along the eave to a blind bomb under a stone, which falls onto a
// button on the middle tier and lets in a bomb and a ball there. That blast kills the second ninja
// and sends the ball off the roof onto a button on the gate, which takes the screen
// from over the two ninjas on the ground; the temple bell hung under the roof then falls on them.
// Cut early, the bell lies on the screen and drops too little to kill.
void finaleJapan(LevelBuilder& level, GeneratorRandom&, const Region&) {
    const int side = 34;
    // The ground floor: the bell under the first roof, the screen over the two ninjas.
    const int px = 40, roof1 = -10;
    const int firstRoof = level.polygon(px, roof1, {-100, 0, 90, 0, 110, 22, -120, 22}, {"f"});
    const int bellTop = roof1 + 22 + 20;
    const int bell = level.box(px, bellTop + 18, 66, 36, {"hv"});
    level.rope(px, roof1 + 22, bell, px, bellTop, true, firstRoof);
    // The screen stands still: a bell riding a moving one would keep its speed and kill when
    // the screen goes. The bell is wider than the two ninjas' heads, so that it lies flat on them
    // when it drops from the screen.
    const int screen = level.box(px, kHead - 14, 130, 10, {"f"});
    level.character(Character::ArmedEnemy, px - 30, kGroundTop);
    level.character(Character::ArmedEnemy, px + 30, kGroundTop);
    post(level, px - 75, roof1 + 22, kGroundTop);
    post(level, px + 75, roof1 + 22, kGroundTop);
    // The torii gate below the first roof's eave, where the ball comes down onto its button; the
    // box under its beam and the button under the box.
    const int gx = -135, gate = 40, beam = gate + 18;
    level.polygon(gx, gate + 8, {-62, -8, 62, -8, 54, 10, -54, 10}, {"f"});
    level.box(gx - 32, (beam + kGroundTop) / 2, 12, kGroundTop - beam, {"f"});
    level.box(gx + 32, (beam + kGroundTop) / 2, 12, kGroundTop - beam, {"f"});
    int box = 0;
    hangCrate(level, gx, beam, 30, 30, box);
    level.button(gx + 40, gate, 26, {screen});
    // The middle tier: the ninja, his bomb and the ball, and on the left, on a bracket over the
    // ball's way, the button the stone falls on.
    const int midFloor = roof1;
    level.character(Character::ArmedEnemy, px + 55, midFloor);
    const int midBomb = level.box(px + 15, midFloor - side / 2, side, side, {"sc", "bo", "si"});
    const int ball = level.circle(px - 20, midFloor - 12, 12, {"si"});
    // Posts on the right only: on the left the ball leaves the roof.
    post(level, px + 85, -96, midFloor);
    const int sx = px - 85, bracket = midFloor - 50;
    ledge(level, sx, bracket, 28);
    level.button(sx, bracket, 24, {midBomb, ball});
    // The top tier, under the third roof and its spire.
    const int roof2 = -118;
    level.polygon(px, roof2, {-40, 0, 50, 0, 80, 22, -65, 22}, {"f"});
    level.polygon(px, -226, {-40, 0, 40, 0, 70, 20, -70, 20}, {"f"});
    level.polygon(px, -226, {0, -26, 6, 0, -6, 0}, {"f"});
    post(level, px - 36, -206, roof2);
    post(level, px + 47, -206, roof2);
    level.character(Character::ArmedEnemy, px + 25, roof2);
    const int topBomb = level.box(px - 12, roof2 - side / 2, side, side, {"sc", "bo", "si"});
    // Along the eave, blind bombs to the stone over the middle tier's button.
    level.box(px - 55, roof2 - 10, 18, 18, {"f", "bo"});
    level.box(sx, roof2 - 22, 18, 18, {"f", "bo"});
    level.box(sx, roof2 - 22 - 9 - 13, 26, 26, {"hv"});
    level.button(gx, kGroundTop, 30, {topBomb});
    level.wait(20);
    strokeAcross(level, gx, beam + 15, 25);
    level.wait(90);
    level.stroke(px - 8, roof2 - side - 30, px - 16, roof2 - 4);
    level.wait(kChainFall);
    level.stroke(px + 19, midFloor - side - 30, px + 11, midFloor - 4);
    level.wait(kChainFall);
    strokeAcross(level, px, roof1 + 22 + 10, 25);
}

}  // namespace

void addRomeJapanFinales(std::vector<Template>& list) {
    list.push_back({"finale_rome", 0, 300, finaleRome});
    list.push_back({"finale_drakkar", 0, 300, finaleDrakkar});
    list.push_back({"finale_japan", 0, 300, finaleJapan});
}

}  // namespace levelgen
