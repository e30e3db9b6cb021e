// The 20 icons of IconSprite: white on transparent (the game tints them), 128 × 128, drawn on a
// 128-unit grid with an 8-unit clear border so nothing touches the edge.
#include "kit/Ink.h"
#include "recipes/Recipes.h"

#include <cmath>

namespace pictures {

namespace {

// The erasing steps below pass this colour too; under the CLEAR operator it has no effect, since
// only the shape's coverage decides what is wiped.
const Color kWhite = Color::white();

// A new Ink is cheap to make on the same canvas. The icons with cut-outs rely on it painting
// through c.cr(): they set the CLEAR operator there and then fill through an Ink as usual.
Ink glyph(Canvas& c) {
    return Ink(c, Style{});
}

// A thick stroke along an open path, as a shape of its own.
void bar(Canvas& c, std::vector<Point> points, double width) {
    // Half the width falls on either side of the points, so the 8-wide shaft of rightThinArrow at
    // y = 64 covers 60 to 68. Keep that half in mind near the 8-unit border.
    glyph(c).stroke(polyline(std::move(points)), kWhite, width);
}

// An arc of a ring from angle a0 to a1 (radians, clockwise on screen) with an arrow head at a1.
void arrowArc(Canvas& c, double cx, double cy, double r, double a0, double a1, double width, bool head) {
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_line_width(cr, width);
    // Butt caps end the arc exactly at a0 and a1, so the head's base sits flush on the end; other
    // caps would lengthen the tail by half the width.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    // cairo_save does not cover the path, and cairo_arc joins a leftover current point to the arc
    // with a straight line.
    cairo_new_path(cr);
    // The order of the angles picks the direction. cairo_arc raises a smaller end angle by whole
    // turns, so replay's 1.15 pi to -0.45 pi would become a 0.4 pi sweep clockwise instead of 1.6
    // pi anticlockwise.
    if (a1 > a0)
        cairo_arc(cr, cx, cy, r, a0, a1);
    else
        cairo_arc_negative(cr, cx, cy, r, a0, a1);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (!head) return;
    // The head: a triangle at the end, pointing along the arc.
    const double dir = a1 > a0 ? 1.0 : -1.0;
    const Point end{cx + r * std::cos(a1), cy + r * std::sin(a1)};
    // The derivative of the circle at a1, flipped for anticlockwise arcs. With a1 = 0 going
    // clockwise it is (0, 1), straight down on screen.
    const Point tangent{-std::sin(a1) * dir, std::cos(a1) * dir};
    const Point normal{std::cos(a1), std::sin(a1)};
    // Half the head's base; the tip lies 1.5 times this ahead. A width of 13 gives a base of 32.5
    // and a tip 24.4 past the arc's end.
    const double s = width * 1.25;
    glyph(c).fill(polygon({{end.x + normal.x * s, end.y + normal.y * s},
                           {end.x - normal.x * s, end.y - normal.y * s},
                           {end.x + tangent.x * s * 1.5, end.y + tangent.y * s * 1.5}}),
                  kWhite);
}

void add(Canvas& c) {
    glyph(c).fill(both(roundRect(52, 16, 24, 96, 12), roundRect(16, 52, 96, 24, 12)), kWhite);
}

void crown(Canvas& c) {
    glyph(c).fill(polygon({{16, 44}, {40, 66}, {64, 28}, {88, 66}, {112, 44}, {102, 96}, {26, 96}}), kWhite);
    Ink g = glyph(c);
    g.fill(roundRect(24, 100, 80, 14, 5), kWhite);
    g.fill(circle(16, 40, 8), kWhite);
    g.fill(circle(64, 24, 9), kWhite);
    g.fill(circle(112, 40, 8), kWhite);
}

// Leaderboard: a podium of three steps with a star over the top step.
void podium(Canvas& c) {
    Ink g = glyph(c);
    // The three steps end at the same ground line, y = 114 (58 + 56, 76 + 38, 88 + 26), with gaps
    // of 2 between them; change a top and its height together.
    g.fill(roundRect(48, 58, 32, 56, 4), kWhite);
    g.fill(roundRect(14, 76, 32, 38, 4), kWhite);
    g.fill(roundRect(82, 88, 32, 26, 4), kWhite);
    g.fill(star(64, 34, 20, 9, 5, -M_PI / 2), kWhite);
}

void grid(Canvas& c) {
    Ink g = glyph(c);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) g.fill(roundRect(16 + i * 34, 16 + j * 34, 28, 28, 6), kWhite);
}

// Help: a life ring.
void lifeRing(Canvas& c) {
    Ink g = glyph(c);
    g.fill(withHole(circle(64, 64, 48), circle(64, 64, 24)), kWhite);
    // Four gaps split the ring into bands.
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // CLEAR wipes pixels back to transparent. Painting the gaps in a colour would not do, because
    // the icon is tinted as a whole.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int k = 0; k < 4; ++k) {
        const double a = M_PI / 4 + k * M_PI / 2;
        cairo_new_path(cr);
        // The cut runs from radius 27 to 46 inside a ring of 24 to 48, stopping 3 units short of
        // the inner edge and 2 short of the outer one.
        cairo_move_to(cr, 64 + 27 * std::cos(a), 64 + 27 * std::sin(a));
        cairo_line_to(cr, 64 + 46 * std::cos(a), 64 + 46 * std::sin(a));
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Info: a light bulb.
void bulb(Canvas& c) {
    Ink g = glyph(c);
    g.fill(both(circle(64, 50, 36), polygon({{40, 70}, {88, 70}, {80, 92}, {48, 92}})), kWhite);
    g.fill(roundRect(46, 97, 36, 8, 4), kWhite);
    g.fill(roundRect(50, 108, 28, 8, 4), kWhite);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(cr);
    // With y pointing down, 1.1 pi to 1.45 pi is the upper left of the glass, so the cut reads as
    // a reflection.
    cairo_arc(cr, 64, 50, 22, M_PI * 1.1, M_PI * 1.45);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void list(Canvas& c) {
    Ink g = glyph(c);
    for (int j = 0; j < 3; ++j) {
        g.fill(circle(24, 32 + j * 32, 9), kWhite);
        g.fill(roundRect(42, 24 + j * 32, 70, 16, 8), kWhite);
    }
}

// Movie: a clapperboard.
void clapper(Canvas& c) {
    Ink g = glyph(c);
    g.fill(roundRect(16, 54, 96, 58, 8), kWhite);
    g.fill(turned(roundRect(18, 28, 94, 18, 4), -0.22, 18, 46), kWhite);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int k = 0; k < 4; ++k) {
        const double x = 30 + k * 22;
        // The stripes turn by the arm's own angle and pivot, so they stay in line with it. They
        // run from y = 26 to 48, 2 units past the arm's 28 to 46 on both sides, and so cut right
        // through.
        Point a = rotate({x, 26}, -0.22, {18, 46}), b = rotate({x + 10, 26}, -0.22, {18, 46});
        Point d = rotate({x - 8, 48}, -0.22, {18, 46}), e = rotate({x + 2, 48}, -0.22, {18, 46});
        glyph(c).fill(polygon({a, b, e, d}), kWhite);
    }
    cairo_restore(cr);
    // A play mark on the board.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    glyph(c).fill(polygon({{54, 68}, {54, 98}, {80, 83}}), kWhite);
    cairo_restore(cr);
}

void chevron(Canvas& c, bool right) {
    std::vector<Point> p = right ? std::vector<Point>{{46, 20}, {88, 64}, {46, 108}}
                                 : std::vector<Point>{{82, 20}, {40, 64}, {82, 108}};
    bar(c, p, 20);
}
void navigationLeft(Canvas& c) {
    chevron(c, false);
}
void navigationRight(Canvas& c) {
    chevron(c, true);
}

// No ads: a billboard panel struck through.
void noAds(Canvas& c) {
    Ink g = glyph(c);
    g.fill(withHole(roundRect(14, 30, 100, 68, 10), roundRect(26, 42, 76, 44, 4)), kWhite);
    g.fill(roundRect(38, 52, 52, 8, 4), kWhite);
    g.fill(roundRect(38, 68, 34, 8, 4), kWhite);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Wiping a 24-wide strip before drawing the 12-wide bar leaves a clear gap of 6 on both sides
    // of it. In the other order the bar itself would be wiped.
    bar(c, {{20, 108}, {108, 20}}, 24);
    cairo_restore(cr);
    bar(c, {{22, 106}, {106, 22}}, 12);
}

void padlock(Canvas& c) {
    Ink g = glyph(c);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_set_line_width(cr, 14);
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half circle on screen. The legs go down to y = 60, 4 units
    // behind the body that starts at 56, so no gap shows.
    cairo_arc(cr, 64, 46, 24, M_PI, 2 * M_PI);
    cairo_line_to(cr, 88, 60);
    cairo_move_to(cr, 40, 46);
    cairo_line_to(cr, 40, 60);
    cairo_stroke(cr);
    cairo_restore(cr);
    g.fill(roundRect(24, 56, 80, 58, 10), kWhite);
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    g.fill(both(circle(64, 78, 9), polygon({{59, 80}, {69, 80}, {72, 100}, {56, 100}})), kWhite);
    cairo_restore(cr);
}

void refresh(Canvas& c) {
    arrowArc(c, 64, 64, 40, -M_PI * 0.35, M_PI * 1.35, 13, true);
}

void refreshMedium(Canvas& c) {
    // The radius is 38 rather than refresh's 40 because the thicker stroke has a larger head: its
    // outer corner comes to about y = 9, where 40 would put it near 7, inside the clear border.
    arrowArc(c, 64, 64, 38, -M_PI * 0.35, M_PI * 1.35, 19, true);
}

void replay(Canvas& c) {
    arrowArc(c, 64, 66, 38, M_PI * 1.15, -M_PI * 0.45, 14, true);
    glyph(c).fill(polygon({{54, 48}, {54, 84}, {82, 66}}), kWhite);
}

void rightThinArrow(Canvas& c) {
    bar(c, {{18, 64}, {106, 64}}, 8);
    bar(c, {{76, 34}, {108, 64}, {76, 94}}, 8);
}

void settings(Canvas& c) {
    std::vector<Point> p;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        // Four points make one tooth: two at radius 52, then two at 40. The half-step offset puts
        // points 0 and 1 at -pi/32 and +pi/32, which centres the first tooth on angle 0.
        const double a = i * M_PI * 2 / (teeth * 4) - M_PI / (teeth * 4);
        const double r = (i % 4 == 0 || i % 4 == 1) ? 52 : 40;
        p.push_back({64 + r * std::cos(a), 64 + r * std::sin(a)});
    }
    glyph(c).fill(withHole(polygon(p), circle(64, 64, 17)), kWhite);
}

// Skins: a shirt.
void shirt(Canvas& c) {
    glyph(c).fill(polygon({{44, 20},
                           {54, 20},
                           {64, 32},
                           {74, 20},
                           {84, 20},
                           {114, 42},
                           {100, 64},
                           {90, 58},
                           {90, 110},
                           {38, 110},
                           {38, 58},
                           {28, 64},
                           {14, 42}}),
                  kWhite);
}

void thinCross(Canvas& c) {
    bar(c, {{26, 26}, {102, 102}}, 9);
    bar(c, {{102, 26}, {26, 102}}, 9);
}

void tick(Canvas& c) {
    bar(c, {{20, 66}, {50, 96}, {108, 34}}, 18);
}

struct IconRow {
    const char* name;
    const char* function;
    void (*draw)(Canvas&);
    int width;
    int height;
};

// Expands to the name as text and the function itself, filling the row's `function` and `draw`
// members in that order, so the two cannot disagree.
#define KIT(f) #f, f
const char* const kRule = "an icon: 128 x 128";

const IconRow kIcons[] = {
    // clang-format off
    {"Icons/IconViewTypeAdd.png", KIT(add), 128, 128},
    {"Icons/IconViewTypeCrown.png", KIT(crown), 128, 128},
    {"Icons/IconViewTypeGameCenter.png", KIT(podium), 128, 128},
    {"Icons/IconViewTypeGrid.png", KIT(grid), 128, 128},
    {"Icons/IconViewTypeHelp.png", KIT(lifeRing), 128, 128},
    {"Icons/IconViewTypeInfo.png", KIT(bulb), 128, 128},
    {"Icons/IconViewTypeList.png", KIT(list), 128, 128},
    {"Icons/IconViewTypeMovie.png", KIT(clapper), 128, 128},
    {"Icons/IconViewTypeNavigationLeft.png", KIT(navigationLeft), 128, 128},
    {"Icons/IconViewTypeNavigationRight.png", KIT(navigationRight), 128, 128},
    {"Icons/IconViewTypeNoAds.png", KIT(noAds), 128, 128},
    {"Icons/IconViewTypePadlock.png", KIT(padlock), 128, 128},
    {"Icons/IconViewTypeRefresh.png", KIT(refresh), 128, 128},
    {"Icons/IconViewTypeRefreshMedium.png", KIT(refreshMedium), 128, 128},
    {"Icons/IconViewTypeReplay.png", KIT(replay), 128, 128},
    {"Icons/IconViewTypeRightThinArrow.png", KIT(rightThinArrow), 128, 128},
    {"Icons/IconViewTypeSettings.png", KIT(settings), 128, 128},
    {"Icons/IconViewTypeSkins.png", KIT(shirt), 128, 128},
    {"Icons/IconViewTypeThinCross.png", KIT(thinCross), 128, 128},
    {"Icons/IconViewTypeTick.png", KIT(tick), 128, 128},
    // clang-format on
};
#undef KIT

}  // namespace

// Turns the table into recipes in table order. The catalogue goes unused, as no icon depends on
// it.
std::vector<Recipe> iconRecipes(const Catalogue&) {
    std::vector<Recipe> out;
    for (const IconRow& row : kIcons) {
        Recipe r;
        r.name = row.name;
        r.function = row.function;
        r.size = {row.width, row.height};
        r.rule = kRule;
        r.tinted = true;
        // The lambda keeps a copy of the function pointer, so the recipe holds nothing of the loop
        // variable.
        auto draw = row.draw;
        r.draw = [draw](Canvas& c) { draw(c); };
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace pictures
