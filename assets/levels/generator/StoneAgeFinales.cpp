// The throwing-star world's late finales, each laid by hand across the whole level: set pieces
// where every star uncovers the way to the next. Document frame, y down. Lines of sight run from
// the hero's shoulder low on the left, so a body shields what lies up and right of it; the
// shields take stars ("sc") instead of bouncing them on.
#include "Templates.h"

namespace levelgen {

namespace {

// A rough log's outline of width w and height h around its centre, in document order.
std::vector<int> roughOutline(int w, int h) {
    const int hw = w / 2, hh = h / 2, cw = w / 5, ch = h / 6;
    return {-hw + cw, -hh, -hw, -hh + ch, -hw, hh - ch, -hw + cw, hh, hw - cw, hh, hw, hh - ch, hw, -hh + ch, hw - cw, -hh};
}

// A body of the outline `points` (its top `h` / 2 over its centre) hung by a rope from the screen
// point (x, anchorY), its top at `top`; it takes stars, so that it hides what lies behind it.
int hungShield(LevelBuilder& level, int x, int anchorY, int top, int h, const std::vector<int>& points) {
    const int body = level.polygon(x, top + h / 2, points, {"sc"});
    level.rope(x, anchorY, body, x, top, true);
    return (anchorY + top) / 2;
}

// A log of w x h hung by a vine; answers where a star cuts the vine.
int hungLog(LevelBuilder& level, int x, int anchorY, int top, int w, int h) {
    return hungShield(level, x, anchorY, top, h, roughOutline(w, h));
}

// A wall filling the ground's right end, where the power-up button covers the level, with a bomb
// on its top and an armed enemy `gap` right of the bomb; a crypt has a cross at its right end.
// Answers where a star sets the bomb off: in its upper half, since lower down the star clips the
// wall's edge.
struct WallBomb {
    int x, y;
};
WallBomb wallWithBomb(LevelBuilder& level, int gap, bool cross) {
    const int top = -40, bombX = 110, side = 30;
    level.polygon(155, 95, {-65, -135, -72, -120, -72, 135, 65, 135, 65, -135}, {"f"});
    if (cross) {
        level.box(198, top - 40, 8, 80, {"f"});
        level.box(198, top - 58, 32, 8, {"f"});
    }
    level.box(bombX, top - side / 2, side, side, {"sc", "bo"});
    level.character(Character::ArmedEnemy, bombX + gap, top);
    return {bombX, top - side + 5};
}

// The near shield's enemy on the ground at x and the three stars: at the shield's rope high up
// (lower down its top stands in the way), once the shield has tumbled off its enemy and come to
// rest at the second rope's point (tx, ty), then at the bomb.
void threeStars(LevelBuilder& level, int x, int anchorY, int tx, int ty, WallBomb bomb) {
    level.character(Character::ArmedEnemy, x, kGroundTop);
    level.wait(20);
    aimAt(level, x, anchorY + 45);
    level.wait(200);
    aimAt(level, tx, ty);
    level.wait(70);
    aimAt(level, bomb.x, bomb.y);
}

// The Stone Age page's finale: a stone bridge hung high before a cliff on the right with a
// caveman on it, and two logs hung on vines over cavemen below. The nearer log hides the farther
// one's vine, the farther log the bridge's ropes: each log cut drops on its caveman and uncovers
// the next vine. Three stars: the near vine, the far vine, then the bridge's near rope. The cliff
// fills the ground's right end, where the power-up button covers the level, so that the
// bridge's caveman cannot fall under it.
void finaleThrowStoneAge(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The bridge's ropes first: a star at every rope in turn starts with the hidden one.
    const int bridgeX = 110, bridgeTop = -150, bridgeWidth = 90, ropeLength = 80;
    const int bridge = level.box(bridgeX, bridgeTop + 7, bridgeWidth, 14);
    const int nearRope = bridgeX - bridgeWidth / 2 + 6, farRope = bridgeX + bridgeWidth / 2 - 6;
    level.rope(nearRope, bridgeTop - ropeLength, bridge, nearRope, bridgeTop, true);
    level.rope(farRope, bridgeTop - ropeLength, bridge, farRope, bridgeTop, true);
    level.character(Character::ArmedEnemy, bridgeX + 12, bridgeTop);
    level.polygon(185, 100, {-35, -130, -42, -50, -42, 60, -35, 130, 35, 130, 35, -135, 5, -142}, {"f"});
    // The far log, a tall one over the middle, shields both of the bridge's ropes.
    const int farX = 0;
    const int farCut = hungLog(level, farX, -250, -145, 26, 140);
    level.character(Character::ArmedEnemy, farX, kGroundTop);
    // The near log shields the far one's vine.
    const int nearX = -100;
    const int nearCut = hungLog(level, nearX, -210, -65, 44, 100);
    level.character(Character::ArmedEnemy, nearX, kGroundTop);
    level.wait(20);
    aimAt(level, nearX, nearCut);
    level.wait(60);
    aimAt(level, farX, farCut);
    level.wait(60);
    aimAt(level, nearRope, bridgeTop - ropeLength / 2);
}

// The beach page's finale: a quay on the right with a swimmer beside a bomb on it, a rowing boat
// hung low on a long rope over a swimmer on the sand, and a canoe hung on the left over a
// third swimmer. The canoe hides the boat's rope, the boat the bomb: each star drops what hid
// the next. Three stars: the canoe's rope, the boat's, then the bomb.
void finaleThrowBeach(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The boat's rope first: a star at every rope in turn starts with the hidden one.
    const int boatX = 48, boatTop = -20, boatAnchor = -250;
    const int boat = level.polygon(boatX, boatTop + 12, {-30, -12, -20, 12, 20, 12, 30, -12}, {"sc", "hv"});
    level.rope(boatX, boatAnchor, boat, boatX, boatTop, true);
    level.character(Character::ArmedEnemy, boatX, kGroundTop);
    // The quay stands at the ground's right end.
    const WallBomb bomb = wallWithBomb(level, 42, false);
    // The canoe hides the boat's rope; high on the boat's rope, the star passes over the canoe
    // fallen on its swimmer.
    const int canoeX = -100, canoeAnchor = -200;
    hungLog(level, canoeX, canoeAnchor, -60, 40, 100);
    threeStars(level, canoeX, canoeAnchor, boatX, boatAnchor + 50, bomb);
}

// The graveyard's finale: a crypt on the right with a zombie beside a bomb on its roof, a bell
// hung low from a belfry's roof over a zombie in the middle, and a coffin hung on the left over a
// third. The coffin hides the bell's rope, the bell the bomb. Three stars: the coffin's rope, the
// bell's, then the bomb.
void finaleThrowGraveyard(LevelBuilder& level, GeneratorRandom&, const Region&) {
    // The bell's rope first: a star at every rope in turn starts with the hidden one.
    const int bellX = 40, bellTop = -20, roofY = -240;
    const int roof = level.polygon(bellX, roofY - 8, {-38, 8, 38, 8, 0, -22}, {"f"});
    const int bell = level.polygon(bellX, bellTop + 18, {-10, -18, -16, 4, -22, 18, 22, 18, 16, 4, 10, -18}, {"sc", "hv"});
    level.rope(bellX, roofY, bell, bellX, bellTop, true, roof);
    level.character(Character::ArmedEnemy, bellX, kGroundTop);
    // The crypt stands at the ground's right end.
    const WallBomb bomb = wallWithBomb(level, 40, true);
    // The coffin hides the bell's rope.
    const int coffinX = -100, coffinAnchor = -200;
    hungShield(level, coffinX, coffinAnchor, -60, 96, {-12, -48, -18, -20, -10, 48, 10, 48, 18, -20, 12, -48});
    threeStars(level, coffinX, coffinAnchor, bellX, roofY + 40, bomb);
}

}  // namespace

void addStoneAgeFinales(std::vector<Template>& list) {
    list.push_back({"finale_throw_stone_age", 1, 300, finaleThrowStoneAge});
    list.push_back({"finale_throw_beach", 1, 300, finaleThrowBeach});
    list.push_back({"finale_throw_graveyard", 1, 300, finaleThrowGraveyard});
}

}  // namespace levelgen
