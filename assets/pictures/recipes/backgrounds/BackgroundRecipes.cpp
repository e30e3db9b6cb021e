// Level backgrounds: 1080 × 2340, so they cover tall screens. The play view stands a
// background on the screen's bottom edge and a shorter screen loses its top; the world
// introduction crops the middle. So the top and bottom fifths hold nothing that matters: a sky in
// the theme's background colour, then two or three quiet silhouette layers of the theme's scenery
// in tints of its ground colours, ending in a plain floor. The level's own ground and bodies are
// painted over it at run time.
#include "kit/Ink.h"
#include "kit/Random.h"
#include "recipes/Recipes.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2340;
const char* const kRule = "background: 1080 x 2340, covering tall screens";

// The layers' colours: the sky, then far to near, each a tint of the theme's ground colours, and
// the floor.
struct Palette {
    Color sky, far, mid, near, floor, glow;
};

// The mix amount climbs by 0.10 per layer, 0.22, 0.32, 0.42 and 0.52, while the ground index falls
// from 2 to 0. near and floor share ground[0], so only their amounts tell them apart; with the
// grey fallback, where the three grounds are equal, that holds for all four layers.
Palette paletteFor(const ThemeColors& t) {
    Palette p;
    p.sky = t.background;
    p.far = t.background.mix(t.ground[2], 0.22);
    p.mid = t.background.mix(t.ground[1], 0.32);
    p.near = t.background.mix(t.ground[0], 0.42);
    p.floor = t.background.mix(t.ground[0], 0.52);
    p.glow = t.background.lighter(0.35);
    return p;
}

// What one drawing of a background works with. It holds the canvas by reference, so it must not
// outlive the draw call. rng is shared by the whole scene and each number taken moves it on, so
// adding, dropping or reordering a random piece changes the random shapes after it. The scenery
// pieces take a const Scene, which cannot advance rng: the scenes pick the random values and pass
// them in.
struct Scene {
    Canvas& canvas;
    Ink ink;
    Palette p;
    Random rng;

    double w() const { return kWidth; }
    void fill(const Path& path, const Color& c) const { ink.fill(path, c); }
};

// A smooth ridge across the whole width from `y` with hills of `amplitude`, filled to the bottom.
Path ridge(Random& rng, double y, double amplitude, int bumps) {
    // There are bumps + 3 points, one step beyond the picture on both sides, so no end of the
    // curve shows. For y 1650, amplitude 90 and 4 bumps the step is 270, x runs from -270 to 1350
    // and the heights fall in 1560 to 1632, so the crest stays above y. bumps must be at least 1,
    // as it divides the width.
    std::vector<Point> top;
    for (int i = -1; i <= bumps + 1; ++i)
        top.push_back({i * kWidth / static_cast<double>(bumps), y - rng.range(0.2, 1.0) * amplitude});
    // The random heights are settled before this point and copied into the path, so the path gives
    // the same ridge however often it is run.
    return [top](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, top[0].x, kHeight + 10);
        cairo_line_to(cr, top[0].x, top[0].y);
        for (size_t i = 1; i < top.size(); ++i) {
            const Point& a = top[i - 1];
            const Point& b = top[i];
            // Both control points sit halfway across, each at the height of its own end. The curve
            // is therefore level at each point, which joins the pieces without a kink and keeps it
            // between the heights of its two ends.
            const double mx = (a.x + b.x) / 2;
            cairo_curve_to(cr, mx, a.y, mx, b.y, b.x, b.y);
        }
        cairo_line_to(cr, top.back().x, kHeight + 10);
        cairo_close_path(cr);
    };
}

// A jagged mountain line: for each step a summit half a step to the left of x, then a dip at x.
// Summits rise 0.5 to 1.0 of height above y and dips 0.05 to 0.25, so a dip is never above a
// summit. With a count of 3 the step is 360, the summits are at -180, 180, 540 and 900, and the
// dips at 0, 360, 720 and 1080. It takes two random numbers per step, 2 * (count + 1) in all.
Path peaks(Random& rng, double y, double height, int count) {
    std::vector<Point> p{{-40, kHeight + 10}, {-40, y}};
    for (int i = 0; i <= count; ++i) {
        const double x = i * kWidth / static_cast<double>(count);
        p.push_back({x - kWidth / (2.0 * count), y - rng.range(0.5, 1.0) * height});
        p.push_back({x, y - rng.range(0.05, 0.25) * height});
    }
    p.push_back({kWidth + 40, y});
    p.push_back({kWidth + 40, kHeight + 10});
    return polygon(p);
}

// Reaches 10 pixels past the sides and the bottom, so no soft edge shows there. floorBand(1880) is
// 470 high and ends at 2350.
Path floorBand(double y) {
    return rect(-10, y, kWidth + 20, kHeight - y + 10);
}

// --- Scenery pieces ------------------------------------------------------------------------------

void pine(const Scene& s, double x, double base, double h, const Color& c) {
    // For h 100 the tiers, as heights above base, span 100 to 54, 76 to 30 and 52 to 6, with half
    // widths of 18.9, 28.1 and 37.4: each starts inside the one before, so no gap opens between
    // them. The trunk fills the lowest 30.
    const double w = h * 0.42;
    for (int k = 0; k < 3; ++k) {
        const double top = base - h + k * h * 0.24,
                     bottom = base - h * 0.22 + k * h * 0.08 - (2 - k) * h * 0.16;
        const double half = w * (0.45 + 0.22 * k);
        s.fill(polygon({{x, top}, {x + half, bottom}, {x - half, bottom}}), c);
    }
    s.fill(rect(x - h * 0.04, base - h * 0.3, h * 0.08, h * 0.3), c);
}

void roundTree(const Scene& s, double x, double base, double h, const Color& c) {
    s.fill(rect(x - h * 0.05, base - h * 0.5, h * 0.1, h * 0.5), c);
    s.fill(both(circle(x, base - h * 0.68, h * 0.3), both(circle(x - h * 0.2, base - h * 0.5, h * 0.22),
                                                          circle(x + h * 0.2, base - h * 0.52, h * 0.22))),
           c);
}

void palm(const Scene& s, double x, double base, double h, const Color& c, double lean) {
    s.ink.stroke(curve({{x, base}, {x + lean * 0.4, base - h * 0.5}, {x + lean, base - h}}), c, h * 0.06);
    const Point top{x + lean, base - h};
    for (int k = 0; k < 6; ++k) {
        // Six fronds over the upper half turn, from -pi to 0 in steps of pi / 5. The tips lie on a
        // flat ellipse lowered by 0.12 h, so the outer two hang 0.12 h below the crown while the
        // middle two rise about 0.07 h above it.
        const double a = -M_PI + k * M_PI / 5;
        const Point tip{top.x + std::cos(a) * h * 0.42, top.y + std::sin(a) * h * 0.2 + h * 0.12};
        s.ink.stroke(curve({top, {(top.x + tip.x) / 2, top.y - h * 0.08}, tip}), c, h * 0.05);
    }
}

// The stem runs on below base by its own width, so its lower end lies under the ground line. Each
// bar joins the middle of an arm to the stem and ends inside it, which leaves no gap.
void cactus(const Scene& s, double x, double base, double h, const Color& c) {
    const double w = h * 0.16;
    s.fill(capsule(x - w / 2, base - h, w, h + w), c);
    s.fill(capsule(x - w * 2.1, base - h * 0.62, w * 0.8, h * 0.34), c);
    s.fill(rect(x - w * 2.1 + w * 0.4, base - h * 0.36, w * 1.8, w * 0.7), c);
    s.fill(capsule(x + w * 1.3, base - h * 0.78, w * 0.8, h * 0.4), c);
    s.fill(rect(x + w * 0.3, base - h * 0.44, w * 1.4, w * 0.7), c);
}

// x is the left edge here, as in castle and arches; the other pieces stand with their middle on x.
// The wall goes 4 pixels below base so that it overlaps the ground there.
void building(const Scene& s, double x, double base, double w, double h, const Color& c, const Color& window,
              bool lit) {
    s.fill(rect(x, base - h, w, h + 4), c);
    if (!lit) return;
    // The limits keep whole windows inside the wall: a column ends more than 10 pixels from the
    // right side and a row more than 12 above base. A wall 130 wide and 240 high gets columns at
    // 18 and 62 and rows at 30, 86, 142 and 198, eight windows.
    for (double y = base - h + 30; y < base - 40; y += 56)
        for (double wx = x + 18; wx < x + w - 30; wx += 44) s.fill(rect(wx, y, 20, 28), window);
}

void pagoda(const Scene& s, double x, double base, double h, const Color& c) {
    const double w = h * 0.55;
    for (int k = 0; k < 3; ++k) {
        const double y = base - h * (0.25 + 0.25 * k), half = w * (0.5 - 0.1 * k);
        s.fill(rect(x - half * 0.6, y, half * 1.2, h * 0.25), c);
        s.fill(polygon({{x - half * 1.15, y + 6},
                        {x - half * 0.7, y - h * 0.09},
                        {x + half * 0.7, y - h * 0.09},
                        {x + half * 1.15, y + 6}}),
               c);
    }
    s.fill(rect(x - 6, base - h * 1.02, 12, h * 0.2), c);
}

void gate(const Scene& s, double x, double base, double h, const Color& c) {
    const double w = h * 1.1;
    s.fill(rect(x - w * 0.36, base - h, h * 0.08, h), c);
    s.fill(rect(x + w * 0.28, base - h, h * 0.08, h), c);
    s.fill(polygon({{x - w * 0.55, base - h * 1.02},
                    {x + w * 0.55, base - h * 1.02},
                    {x + w * 0.5, base - h * 0.9},
                    {x - w * 0.5, base - h * 0.9}}),
           c);
    s.fill(rect(x - w * 0.42, base - h * 0.76, w * 0.84, h * 0.06), c);
}

// x to x + w is the full width, towers included. Teeth and gaps are each w / 14 wide, and the
// teeth dip 0.01 h into the wall. The towers come last and cover the teeth at both ends.
void castle(const Scene& s, double x, double base, double w, double h, const Color& c) {
    s.fill(rect(x, base - h * 0.6, w, h * 0.6 + 4), c);
    for (double cx = x; cx < x + w; cx += w / 7) s.fill(rect(cx, base - h * 0.66, w / 14, h * 0.07), c);
    for (int side = 0; side < 2; ++side) {
        const double tx = side ? x + w - w * 0.18 : x;
        s.fill(rect(tx, base - h, w * 0.18, h + 4), c);
        s.fill(
            polygon({{tx - 10, base - h}, {tx + w * 0.09, base - h * 1.22}, {tx + w * 0.18 + 10, base - h}}),
            c);
    }
}

void tombstone(const Scene& s, double x, double base, double h, const Color& c) {
    s.fill(roundRect4(x - h * 0.3, base - h, h * 0.6, h + 4, h * 0.3, h * 0.3, 0, 0), c);
}

// Takes rng apart from the scene, which is const here; callers pass the scene's own, so a tree
// moves the scene's sequence on by ten numbers. Branches alternate sides, the first to the left.
void bareTree(const Scene& s, double x, double base, double h, const Color& c, Random& rng) {
    s.ink.stroke(polyline({{x, base}, {x, base - h * 0.55}}), c, h * 0.07);
    for (int k = 0; k < 5; ++k) {
        const double y = base - h * (0.35 + 0.12 * k), side = (k % 2) ? 1 : -1;
        // Braces evaluate their values from left to right, so the sideways number is taken before
        // the upward one with any compiler.
        const Point tip{x + side * h * rng.range(0.2, 0.38), y - h * rng.range(0.15, 0.3)};
        s.ink.stroke(curve({{x, y}, {(x + tip.x) / 2, y - h * 0.05}, tip}), c, h * 0.035);
    }
}

void pyramid(const Scene& s, double x, double base, double h, const Color& c) {
    s.fill(polygon({{x - h * 1.05, base + 4}, {x, base - h}, {x + h * 1.05, base + 4}}), c);
    s.fill(polygon({{x, base - h}, {x + h * 1.05, base + 4}, {x + h * 0.3, base + 4}}), c.darker(0.05));
}

void column(const Scene& s, double x, double base, double h, const Color& c) {
    const double w = h * 0.12;
    s.fill(rect(x - w / 2, base - h, w, h), c);
    s.fill(rect(x - w * 0.8, base - h, w * 1.6, h * 0.05), c);
    s.fill(rect(x - w * 0.8, base - h * 0.05, w * 1.6, h * 0.05), c);
}

// The openings are painted in hole, not cut out, so the caller picks the colour that seems to lie
// behind. Each takes 0.6 of its bay with 0.2 left on both sides: for w 500 a bay is 100, an
// opening 60 and each margin 20.
void arches(const Scene& s, double x, double base, double w, double h, const Color& c, const Color& hole) {
    s.fill(rect(x, base - h, w, h + 4), c);
    const int n = 5;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < n; ++i) {
            const double aw = w / n * 0.6, ax = x + (i + 0.2) * w / n,
                         ay = base - h + row * h * 0.5 + h * 0.12;
            s.fill(roundRect4(ax, ay, aw, h * 0.32, aw / 2, aw / 2, 0, 0), hole);
        }
}

void tent(const Scene& s, double x, double base, double w, double h, const Color& c, const Color& stripe) {
    const Path body = polygon({{x - w / 2, base + 4},
                               {x - w / 2, base - h * 0.45},
                               {x, base - h},
                               {x + w / 2, base - h * 0.45},
                               {x + w / 2, base + 4}});
    s.fill(body, c);
    // The stripes fan out from the tip, and at the foot each covers one seventh of w. The last
    // runs from 3/7 to 4/7, past the wall at 3.5/7, so the clip is what keeps it inside.
    s.ink.clipped(body, [&]() {
        for (int i = -3; i <= 3; i += 2)
            s.fill(polygon({{x, base - h}, {x + i * w / 7, base + 4}, {x + (i + 1) * w / 7, base + 4}}),
                   stripe);
    });
    s.fill(
        polygon({{x - 5, base - h}, {x - 5, base - h - 70}, {x + 40, base - h - 55}, {x + 5, base - h - 40}}),
        c);
}

// shields picks between two vessels. True gives a raised prow on the left and six shields in the
// sail's colour, centred from -0.35 w to 0.35 w; false gives a second mast and a smaller sail on
// the right. w sets the height too: the main mast ends 0.85 w above base.
void ship(const Scene& s, double x, double base, double w, const Color& c, bool shields, const Color& sail) {
    s.fill(polygon({{x - w / 2, base - w * 0.12},
                    {x + w / 2, base - w * 0.12},
                    {x + w * 0.4, base},
                    {x - w * 0.4, base}}),
           c);
    if (shields) {
        s.fill(blob({{x - w * 0.5, base - w * 0.1},
                     {x - w * 0.62, base - w * 0.3},
                     {x - w * 0.56, base - w * 0.12}}),
               c);
        for (int i = 0; i < 6; ++i)
            s.fill(circle(x - w * 0.35 + i * w * 0.14, base - w * 0.13, w * 0.05), sail);
    }
    s.fill(rect(x - 6, base - w * 0.85, 12, w * 0.75), c);
    s.fill(polygon({{x - w * 0.3, base - w * 0.78},
                    {x + w * 0.3, base - w * 0.78},
                    {x + w * 0.26, base - w * 0.3},
                    {x - w * 0.26, base - w * 0.3}}),
           sail);
    if (!shields) {
        s.fill(rect(x + w * 0.28, base - w * 0.65, 10, w * 0.55), c);
        s.fill(polygon({{x + w * 0.14, base - w * 0.6},
                        {x + w * 0.45, base - w * 0.6},
                        {x + w * 0.42, base - w * 0.25},
                        {x + w * 0.16, base - w * 0.25}}),
               sail);
    }
}

// Points every 90 pixels, in turn amplitude above and below y. The band then fills from the lowest
// of them down, so the water is solid whatever course the curve takes to the bottom corners.
void waves(const Scene& s, double y, const Color& c, double amplitude) {
    std::vector<Point> p{{-20, kHeight + 10.0}};
    for (int i = 0; i <= 12; ++i) p.push_back({i * kWidth / 12.0, y + ((i % 2) ? amplitude : -amplitude)});
    p.push_back({kWidth + 20.0, kHeight + 10.0});
    s.fill(curve(p), c);
    s.fill(floorBand(y + amplitude), c);
}

void flask(const Scene& s, double x, double base, double h, const Color& c) {
    s.fill(both(rect(x - h * 0.08, base - h, h * 0.16, h * 0.45), polygon({{x - h * 0.08, base - h * 0.6},
                                                                           {x - h * 0.3, base},
                                                                           {x + h * 0.3, base},
                                                                           {x + h * 0.08, base - h * 0.6}})),
           c);
}

void orb(const Scene& s, double x, double y, double r, const Color& c) {
    s.fill(circle(x, y, r), c);
}

// --- The scenes, one per background --------------------------------------------------------------

void japan(Scene& s, bool blossoms) {
    // As in the other scenes, pieces are painted from far to near and a later layer covers the
    // feet of earlier ones. blossoms adds trees without taking a random number, so the near ridge
    // gets the same numbers with or without them.
    orb(s, 760, 980, 150, s.p.glow);
    s.fill(peaks(s.rng, 1500, 420, 3), s.p.far);
    s.fill(ridge(s.rng, 1650, 90, 4), s.p.mid);
    pagoda(s, 250, 1660, 380, s.p.mid);
    if (blossoms)
        for (int i = 0; i < 4; ++i) roundTree(s, 560 + i * 150, 1700, 200, s.p.mid);
    s.fill(ridge(s.rng, 1820, 50, 3), s.p.near);
    gate(s, 760, 1830, 230, s.p.near);
    s.fill(floorBand(1880), s.p.floor);
}

// The table needs functions that take a Scene and nothing else, so the variants that pass a flag
// get a named function each.
void japan8(Scene& s) {
    japan(s, false);
}
void japan9(Scene& s) {
    japan(s, true);
}

void fortress(Scene& s) {
    s.fill(ridge(s.rng, 1560, 160, 3), s.p.far);
    castle(s, 300, 1640, 480, 420, s.p.mid);
    s.fill(ridge(s.rng, 1700, 60, 4), s.p.mid);
    // The near ridge has its crest between 1800 and 1832, higher than the pines' base at 1840, so
    // painting it after them buries the trunks' feet in the same colour.
    for (int i = 0; i < 5; ++i) pine(s, 80 + i * 230, 1840, 190, s.p.near);
    s.fill(ridge(s.rng, 1840, 40, 3), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void pirateSea(Scene& s) {
    orb(s, 280, 1000, 120, s.p.glow);
    waves(s, 1640, s.p.far, 8);
    ship(s, 720, 1660, 420, s.p.mid, false, s.p.sky.mix(s.p.mid, 0.5));
    s.fill(ridge(s.rng, 1760, 40, 2), s.p.mid);
    palm(s, 160, 1800, 300, s.p.near, 60);
    waves(s, 1840, s.p.near, 12);
    s.fill(floorBand(1890), s.p.floor);
}

void cityScape(Scene& s, bool night) {
    if (night) orb(s, 800, 940, 90, s.p.glow);
    Random& r = s.rng;
    // The step is drawn after each building, between 110 and 170, so the row holds 7 to 10
    // buildings and the count of random numbers used varies with it. The nearer row takes up the
    // sequence from there: changing a range here reshapes it too.
    for (double x = -20; x < kWidth; x += r.range(110, 170))
        building(s, x, 1640, r.range(90, 150), r.range(260, 620), s.p.far, s.p.far, false);
    for (double x = -40; x < kWidth; x += r.range(150, 220)) {
        const double w = r.range(130, 200);
        building(s, x, 1780, w, r.range(240, 460), s.p.mid,
                 night ? s.p.glow.withAlpha(0.55) : s.p.mid.lighter(0.12), true);
    }
    s.fill(floorBand(1780), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void cityNight(Scene& s) {
    cityScape(s, true);
}
void cityDay(Scene& s) {
    cityScape(s, false);
}

void forest(Scene& s) {
    s.fill(ridge(s.rng, 1560, 140, 3), s.p.far);
    for (int i = 0; i < 8; ++i) pine(s, 40 + i * 145, 1700, s.rng.range(260, 360), s.p.mid);
    s.fill(ridge(s.rng, 1720, 30, 4), s.p.mid);
    for (int i = 0; i < 4; ++i) roundTree(s, 120 + i * 290, 1850, s.rng.range(220, 280), s.p.near);
    s.fill(ridge(s.rng, 1850, 30, 3), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void prehistory(Scene& s) {
    s.fill(polygon({{380, 1640}, {560, 1180}, {640, 1180}, {820, 1640}}), s.p.far);
    s.fill(blob({{560, 1170}, {600, 1080}, {660, 1010}, {700, 1060}, {640, 1170}}), s.p.glow.withAlpha(0.7));
    s.fill(ridge(s.rng, 1620, 80, 3), s.p.far);
    for (int i = 0; i < 4; ++i)
        palm(s, 100 + i * 300, 1760, s.rng.range(300, 380), s.p.mid, s.rng.range(-60, 60));
    s.fill(ridge(s.rng, 1760, 40, 4), s.p.mid);
    for (int i = 0; i < 6; ++i) s.fill(ellipse(90 + i * 190, 1850, 90, 46), s.p.near);
    s.fill(floorBand(1870), s.p.floor);
}

void rome(Scene& s) {
    s.fill(ridge(s.rng, 1560, 120, 3), s.p.far);
    arches(s, 520, 1700, 500, 330, s.p.mid, s.p.far);
    for (int i = 0; i < 4; ++i) column(s, 90 + i * 110, 1760, 330, s.p.mid);
    // The columns are 330 high on 1760, so their tops are at 1430, where this beam lies. It spans
    // 40 to 480 and so reaches past the outer columns at 90 and 420.
    s.fill(rect(40, 1430, 440, 30), s.p.mid);
    for (int i = 0; i < 5; ++i) {
        const double x = 80 + i * 240;
        s.fill(ellipse(x, 1720, 30, 120), s.p.near);
        s.fill(rect(x - 5, 1760, 10, 90), s.p.near);
    }
    s.fill(ridge(s.rng, 1840, 30, 3), s.p.near);
    s.fill(floorBand(1880), s.p.floor);
}

void beach(Scene& s) {
    orb(s, 720, 1060, 160, s.p.glow);
    waves(s, 1620, s.p.far, 6);
    s.fill(ridge(s.rng, 1760, 60, 2), s.p.mid);
    palm(s, 220, 1760, 420, s.p.mid, 90);
    palm(s, 880, 1780, 340, s.p.mid, -70);
    s.fill(ridge(s.rng, 1860, 30, 3), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void graveyard(Scene& s) {
    orb(s, 300, 980, 120, s.p.glow);
    s.fill(ridge(s.rng, 1600, 140, 3), s.p.far);
    bareTree(s, 820, 1700, 420, s.p.mid, s.rng);
    s.fill(ridge(s.rng, 1720, 50, 4), s.p.mid);
    for (int i = 0; i < 6; ++i) tombstone(s, 80 + i * 185, 1830, s.rng.range(90, 140), s.p.near);
    for (double x = 0; x < kWidth; x += 46) s.fill(rect(x, 1790, 10, 60), s.p.near);
    s.fill(rect(0, 1800, kWidth, 10), s.p.near);
    s.fill(floorBand(1850), s.p.floor);
}

void western(Scene& s) {
    orb(s, 520, 1100, 170, s.p.glow);
    s.fill(polygon({{60, 1640}, {120, 1360}, {420, 1360}, {470, 1640}}), s.p.far);
    s.fill(polygon({{640, 1640}, {700, 1440}, {980, 1440}, {1040, 1640}}), s.p.far);
    s.fill(ridge(s.rng, 1660, 40, 3), s.p.far);
    s.fill(ridge(s.rng, 1760, 40, 3), s.p.mid);
    cactus(s, 200, 1800, 240, s.p.near);
    cactus(s, 860, 1820, 200, s.p.near);
    s.fill(ridge(s.rng, 1850, 24, 3), s.p.near);
    s.fill(floorBand(1880), s.p.floor);
}

void vampireCastle(Scene& s) {
    orb(s, 780, 960, 130, s.p.glow);
    s.fill(ridge(s.rng, 1600, 160, 3), s.p.far);
    const Color c = s.p.mid;
    s.fill(rect(280, 1340, 520, 380), c);
    for (int i = 0; i < 4; ++i) {
        const double x = 240 + i * 180, h = (i == 1 || i == 2) ? 560 : 440;
        s.fill(rect(x, 1720 - h, 90, h), c);
        s.fill(polygon({{x - 14, 1720 - h}, {x + 45, 1720 - h - 170}, {x + 104, 1720 - h}}), c);
    }
    s.fill(ridge(s.rng, 1740, 40, 4), c);
    for (int i = 0; i < 3; ++i) bareTree(s, 120 + i * 420, 1860, 260, s.p.near, s.rng);
    s.fill(ridge(s.rng, 1860, 30, 3), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void mars(Scene& s) {
    orb(s, 260, 900, 110, s.p.glow);
    orb(s, 840, 1120, 60, s.p.far);
    s.fill(ridge(s.rng, 1600, 120, 3), s.p.far);
    for (int i = 0; i < 4; ++i) {
        const double x = 120 + i * 280, h = s.rng.range(200, 360);
        // The top slopes: the left corner is h above the foot and the right one 0.8 h, so an h of
        // 200 gives 1520 and 1560.
        s.fill(polygon({{x - 50, 1720}, {x - 20, 1720 - h}, {x + 24, 1720 - h * 0.8}, {x + 60, 1720}}),
               s.p.mid);
    }
    s.fill(ridge(s.rng, 1720, 40, 3), s.p.mid);
    s.fill(ridge(s.rng, 1850, 30, 3), s.p.near);
    for (int i = 0; i < 4; ++i) s.fill(ellipse(150 + i * 260, 1900, 80, 16), s.p.near);
    s.fill(floorBand(1880), s.p.floor);
    for (int i = 0; i < 4; ++i) s.fill(ellipse(150 + i * 260, 1950, 80, 16), s.p.near);
}

void snowForest(Scene& s) {
    s.fill(peaks(s.rng, 1560, 380, 3), s.p.far);
    for (int i = 0; i < 7; ++i) pine(s, 60 + i * 165, 1720, s.rng.range(280, 380), s.p.mid);
    s.fill(ridge(s.rng, 1730, 30, 3), s.p.mid);
    for (int i = 0; i < 4; ++i) pine(s, 150 + i * 260, 1860, s.rng.range(200, 260), s.p.near);
    s.fill(ridge(s.rng, 1860, 26, 3), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void circus(Scene& s) {
    for (int i = 0; i < 7; ++i) orb(s, 100 + i * 150, 900 + (i % 2) * 140, 6, s.p.glow);
    tent(s, 540, 1720, 640, 560, s.p.mid, s.p.far);
    tent(s, 130, 1760, 300, 300, s.p.far, s.p.mid);
    tent(s, 950, 1760, 300, 300, s.p.far, s.p.mid);
    std::vector<Point> flags;
    for (int i = 0; i < 9; ++i) flags.push_back({i * 135.0, 1400 + ((i % 2) ? 50.0 : 0.0)});
    s.ink.stroke(curve(flags), s.p.mid, 5);
    // Nine points make eight spans, hence the i + 1. Each pennant hangs near the middle of its 135
    // pixel span, from 40 to 90, with its top at 1420, close to the 1425 halfway between the
    // string's high and low points.
    for (int i = 0; i + 1 < 9; ++i)
        s.fill(polygon({{i * 135.0 + 40, 1420}, {i * 135.0 + 90, 1420}, {i * 135.0 + 65, 1470}}), s.p.mid);
    s.fill(ridge(s.rng, 1840, 20, 3), s.p.near);
    s.fill(floorBand(1870), s.p.floor);
}

void prison(Scene& s) {
    s.fill(ridge(s.rng, 1560, 120, 3), s.p.far);
    s.fill(rect(0, 1420, kWidth, 320), s.p.mid);
    for (double x = 20; x < kWidth; x += 70) s.fill(rect(x, 1400, 30, 30), s.p.mid);
    s.fill(rect(780, 1080, 160, 400), s.p.mid);
    s.fill(polygon({{760, 1090}, {860, 1000}, {960, 1090}}), s.p.mid);
    s.fill(rect(800, 1110, 120, 60), s.p.far);
    for (double x = 0; x < kWidth; x += 40) s.fill(rect(x, 1720, 8, 150), s.p.near);
    s.fill(rect(0, 1730, kWidth, 10), s.p.near);
    s.fill(rect(0, 1800, kWidth, 10), s.p.near);
    s.fill(floorBand(1870), s.p.floor);
}

void egypt(Scene& s) {
    orb(s, 800, 1060, 150, s.p.glow);
    pyramid(s, 340, 1660, 420, s.p.far);
    pyramid(s, 760, 1680, 300, s.p.far);
    s.fill(ridge(s.rng, 1700, 60, 3), s.p.mid);
    palm(s, 120, 1760, 300, s.p.mid, 40);
    palm(s, 990, 1780, 260, s.p.mid, -40);
    s.fill(ridge(s.rng, 1850, 40, 3), s.p.near);
    s.fill(floorBand(1890), s.p.floor);
}

void drakkar(Scene& s) {
    s.fill(peaks(s.rng, 1620, 460, 3), s.p.far);
    waves(s, 1680, s.p.mid, 8);
    ship(s, 560, 1700, 520, s.p.near.mix(s.p.mid, 0.4), true, s.p.sky.mix(s.p.mid, 0.6));
    waves(s, 1840, s.p.near, 12);
    s.fill(floorBand(1880), s.p.floor);
}

void laboratory(Scene& s) {
    // A wall with shelves of flasks, pipes and two tanks.
    for (int row = 0; row < 2; ++row) {
        const double y = 1300 + row * 220;
        s.fill(rect(60, y, 420, 16), s.p.far);
        for (int i = 0; i < 5; ++i) flask(s, 100 + i * 80, y, s.rng.range(70, 120), s.p.far);
    }
    s.ink.stroke(polyline({{0, 1180}, {640, 1180}, {640, 1500}}), s.p.far, 26);
    for (int i = 0; i < 2; ++i) {
        const double x = 700 + i * 200;
        s.fill(roundRect(x, 1320, 150, 420, 60), s.p.mid);
        s.fill(roundRect(x + 24, 1380, 102, 290, 44), s.p.glow.withAlpha(0.45));
    }
    s.fill(rect(0, 1740, kWidth, 40), s.p.mid);
    s.fill(rect(0, 1820, kWidth, 60), s.p.near);
    s.fill(floorBand(1880), s.p.floor);
}

// The seed is the one thing that varies the random pieces of a scene. Rows may share a seed, as
// each recipe builds its own Random: 8 serves both background_japan_8 and background_sea.
struct BackgroundRow {
    const char* name;
    const char* function;
    void (*draw)(Scene&);
    int width, height;
    uint64_t seed;
};

// Writes a function's name as text and then the function itself: KIT(rome) becomes "rome", rome.
// The listed name therefore cannot drift from the function that draws.
#define KIT(f) #f, f
const BackgroundRow kBackgrounds[] = {
    // clang-format off
    {"Backgrounds/background_japan_8.png", KIT(japan8), kWidth, kHeight, 8},
    {"Backgrounds/background_japan_9.png", KIT(japan9), kWidth, kHeight, 9},
    {"Backgrounds/background_castle.png", KIT(fortress), kWidth, kHeight, 11},
    {"Backgrounds/background_pirate.png", KIT(pirateSea), kWidth, kHeight, 16},
    {"Backgrounds/background_city_night.png", KIT(cityNight), kWidth, kHeight, 9},
    {"Backgrounds/background_city.png", KIT(cityDay), kWidth, kHeight, 10},
    {"Backgrounds/background_forest.png", KIT(forest), kWidth, kHeight, 13},
    {"Backgrounds/background_prehistory.png", KIT(prehistory), kWidth, kHeight, 22},
    {"Backgrounds/background_rome.png", KIT(rome), kWidth, kHeight, 23},
    {"Backgrounds/background_sea.png", KIT(beach), kWidth, kHeight, 8},
    {"Backgrounds/background_graveyard.png", KIT(graveyard), kWidth, kHeight, 5},
    {"Backgrounds/background_western.png", KIT(western), kWidth, kHeight, 7},
    {"Backgrounds/background_vampire.png", KIT(vampireCastle), kWidth, kHeight, 17},
    {"Backgrounds/background_mars.png", KIT(mars), kWidth, kHeight, 10},
    {"Backgrounds/background_snow_forest.png", KIT(snowForest), kWidth, kHeight, 14},
    {"Backgrounds/background_circus.png", KIT(circus), kWidth, kHeight, 15},
    {"Backgrounds/background_prison.png", KIT(prison), kWidth, kHeight, 20},
    {"Backgrounds/background_egypt.png", KIT(egypt), kWidth, kHeight, 12},
    {"Backgrounds/background_viking.png", KIT(drakkar), kWidth, kHeight, 21},
    {"Backgrounds/background_laboratory.png", KIT(laboratory), kWidth, kHeight, 24},
    // clang-format on
};
#undef KIT

}  // namespace

// Looks up the theme colours and fixes the palette while the table is built, so drawing later
// needs no catalogue. Each row gives one recipe, whether or not a theme uses its picture.
std::vector<Recipe> backgroundRecipes(const Catalogue& catalogue) {
    std::vector<Recipe> out;
    for (const BackgroundRow& row : kBackgrounds) {
        ThemeColors colors;
        const std::string name = row.name;
        // The lookup goes by the file name alone: Backgrounds/background_rome.png is asked for as
        // background_rome.png.
        if (!catalogue.themeForBackground(name.substr(name.rfind('/') + 1), colors)) {
            // No theme shows it: neutral greys keep it visible on the sheet.
            colors.background = Color::hex("9aa4ad");
            colors.ground[0] = colors.ground[1] = colors.ground[2] = Color::hex("5a646e");
        }
        const Palette palette = paletteFor(colors);
        // Copies for the lambda, which the recipe keeps after this loop has ended.
        auto draw = row.draw;
        const uint64_t seed = row.seed;
        out.push_back(
            {row.name, row.function, {row.width, row.height}, kRule, false, [draw, palette, seed](Canvas& c) {
                 // A new Scene with a new Random on each call, so drawing a recipe twice starts
                 // from the same numbers.
                 Scene scene{c, Ink(c, Style::forHeight(kHeight)), palette, Random(seed)};
                 // The scenes paint no sky of their own, and this covers the whole picture, so it
                 // must come first.
                 scene.fill(rect(0, 0, kWidth, kHeight), palette.sky);
                 draw(scene);
             }});
    }
    return out;
}

}  // namespace pictures
