// Swords, their throwing stars and the hand-held weapons. Swords and hand weapons point up in the
// 1 : 3 box of weaponSize (s, 3s), their grip at the bottom where the hand holds them (the poses
// anchor a weapon half its width above its lower end); stars are square. Sword colours come from
// the catalogue's slash gradient of the sword, as flat steps along the blade.
#include "kit/Ink.h"
#include "kit/Random.h"
#include "recipes/Recipes.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// These texts go into each recipe's rule field and describe the box. The sizes themselves stand in
// the tables below, so changing a box means changing both.
const char* const kSwordRule = "sword: the 1 : 3 box of weaponSize (s, 3s), pointing up";
const char* const kStarRule = "throwing star: square";
const char* const kWeaponRule = "hand weapon: the 1 : 3 box of weaponSize (s, 3s), pointing up";

// What a drawing gets: its box and the sword's colours.
struct Tone {
    // May be empty, as in broadSword, which sets just the accent and grip for `hilt`; `at` then
    // answers with a plain light colour.
    std::vector<Color> steps;  // blade colours, tip first
    Color accent;              // guard, pommel
    Color grip;
    // Feeds the random spark positions in thunderDagger. toneFor derives it from the picture's
    // name, so each sword can scatter its sparks differently.
    uint64_t seed = 1;

    // Blends between neighbouring steps. With three steps, t = 0.5 gives f = 1.0, the middle step
    // itself, and t = 0.25 gives f = 0.5, halfway between the first two.
    Color at(double t) const {  // t from 0 (tip) to 1 (guard)
        // Must come before the arithmetic below: size() is unsigned, so size() - 1 on an empty
        // list would wrap to a huge number.
        if (steps.empty()) return Color::hex("dfe6ec");
        if (steps.size() == 1) return steps[0];
        // Clamping t keeps the index in range. The cap of 0.999 holds f below the last index, so t
        // = 1 with three steps gives f = 1.998: index 1, blended 0.998 of the way to the last
        // step. A negative t counts as the tip.
        const double f = std::min(0.999, std::max(0.0, t)) * (steps.size() - 1);
        const size_t i = static_cast<size_t>(f);
        return steps[i].mix(steps[std::min(steps.size() - 1, i + 1)], f - i);
    }
};

// The style follows the longer side, so the rocket, 480 x 160 and lying down, gets the same style
// as a 160 x 480 weapon standing up. A square star of 160 gets the style for 160.
Ink inkFor(Canvas& c) {
    return Ink(c, Style::forHeight(std::max(c.width(), c.height())));
}

// The shade step over an already painted shape: the shape minus itself moved towards the light,
// darkened.
void shadeOver(const Ink& ink, const Path& shape, double depth) {
    // The clip limits the darkening to the shape itself. Without it the even-odd fill below would
    // darken the whole canvas around the moved copy.
    ink.clipped(shape, [&]() {
        cairo_t* cr = ink.cr();
        cairo_save(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, kShadeDarkening);
        // Even-odd makes the moved shape a hole in the big rectangle: a point inside both is
        // counted twice and stays unpainted. What is left inside the clip is a strip of `depth`
        // pixels along the lower right edges.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_new_path(cr);
        // Far larger than the pictures here (at most 480 pixels a side), so its own edges stay out
        // of sight. It is added before the translation, which therefore moves just the shape.
        cairo_rectangle(cr, -1000, -1000, 3000, 3000);
        cairo_translate(cr, -depth, -depth);
        // The shape has to add to the current path, not start a fresh one, or the rectangle would
        // be lost. The paths written by hand in this file open with cairo_new_sub_path for that
        // reason.
        shape(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

// Paints `shape` in flat bands across its height (tip to base), each band one step of the tone.
void banded(const Ink& ink, const Path& shape, const Tone& tone, double top, double bottom, int bands) {
    // `top` and `bottom` should enclose the shape, since a part outside them gets no band. For the
    // katana, 14 to 334 in three bands gives bands about 107 pixels high, coloured at t = 0, 0.5
    // and 1.
    ink.clipped(shape, [&]() {
        for (int i = 0; i < bands; ++i) {
            const double y0 = top + (bottom - top) * i / bands;
            // The extra pixel makes each band run under the next one, which is painted over it.
            // Bands that merely touched could show a thin seam where a boundary falls between
            // pixels.
            const double y1 = top + (bottom - top) * (i + 1) / bands + 1;
            ink.fill(rect(-1000, y0, 3000, y1 - y0),
                     tone.at(bands > 1 ? static_cast<double>(i) / (bands - 1) : 0));
        }
    });
    // Shade follows the bands so that it darkens them, and the outline comes last, outside the
    // clip, so that neither the bands nor the shade cover it.
    shadeOver(ink, shape, ink.style().shade * 0.6);
    ink.outline(shape);
}

// The lower part every sword shares: guard, wrapped grip, pommel. The grip is centred where the
// hand holds it, half the picture's width above its lower end.
void hilt(const Ink& ink, double w, double h, const Tone& tone, double guardW, bool round) {
    // The fixed pixel offsets here suit the 160 x 480 box. There `hand` is 400 and the grip runs
    // from 348 to 454, its middle at 401. Call this after painting the blade: the guard is what
    // hides the blade's lower end.
    const double cx = w / 2;
    const double hand = h - w / 2;
    const double gripTop = hand - 52, gripBottom = h - 26;
    const Path grip = roundRect(cx - 15, gripTop, 30, gripBottom - gripTop, 6);
    ink.shaded(grip, tone.grip);
    ink.clipped(grip, [&]() {
        // Each pass draws one cross of the wrapping, eight in all from y = 354 to 452. The strokes
        // reach 16 pixels from the centre while the grip is 15 wide on each side, so the clip cuts
        // their ends flush with the edge.
        for (double y = gripTop + 6; y < gripBottom; y += 14) {
            ink.stroke(polyline({{cx - 16, y}, {cx + 16, y + 8}}), tone.grip.lighter(0.25), 3);
            ink.stroke(polyline({{cx + 16, y}, {cx - 16, y + 8}}), tone.grip.lighter(0.25), 3);
        }
    });
    // Drawn after the wrapping, which runs right up to the edge and would otherwise cover the
    // inner part of the line.
    ink.outline(grip);
    ink.shape(roundRect(cx - 19, gripBottom - 4, 38, 16, 7), tone.accent);
    // Both guards cover the height where the blades end. In the 160 x 480 box blades end at 334,
    // the round guard spans 331 to 353 and the straight one 332 to 348.
    if (round)
        ink.shape(ellipse(cx, gripTop - 6, guardW / 2, 11), tone.accent);
    else
        ink.shape(roundRect(cx - guardW / 2, gripTop - 16, guardW, 16, 6), tone.accent);
}

// --- Swords --------------------------------------------------------------------------------------

void katana(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    // `base` is the blade's lower end, 66 pixels above the hand: 480 - 80 - 66 = 334. That is 14
    // pixels above the grip's top and just inside the guard `hilt` paints later. The sword blades
    // that use `hilt` share this sum, so a change to the guard's place in `hilt` must be matched
    // here and in them.
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    // A slightly curved single-edged blade.
    const Path blade = blob({{cx - 14, base},
                             {cx - 12, base * 0.5},
                             {cx - 4, 34},
                             {cx + 8, 14},
                             {cx + 16, 40},
                             {cx + 16, base * 0.5},
                             {cx + 14, base}});
    banded(ink, blade, t, 14, base, 3);
    // Runs near the right side of the blade and stops short of both ends. Strokes outside a clip
    // are not cut to the blade, so its points have to lie inside the outline.
    ink.stroke(curve({{cx + 8, base - 6}, {cx + 10, base * 0.5}, {cx + 6, 44}}), Color::white(0.8), 3);
    hilt(ink, w, h, t, 70, true);
}

void flameSword(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    std::vector<Point> p{{cx - 22, base}};
    // Goes up the left side in steps of (334 - 60) / 6, about 46 pixels. Odd points bulge 10
    // pixels outwards here, while on the right side it is the even ones. Both edges thus shift
    // together and the blade sways at a constant width of 54 instead of swelling and narrowing.
    for (int i = 1; i <= 5; ++i) p.push_back({cx - 22 - (i % 2 ? 10 : 0), base - i * (base - 60) / 6});
    p.push_back({cx, 12});
    // Counts down so that the points continue from the tip back to the base. Counting up would
    // make the outline cross itself.
    for (int i = 5; i >= 1; --i) p.push_back({cx + 22 + (i % 2 ? 0 : 10), base - i * (base - 60) / 6});
    p.push_back({cx + 22, base});
    const Path blade = polygon(p);
    // Four bands over a three-step tone fall between steps: the second band has t = 1/3, so f =
    // 0.67, two thirds of the way from the first colour to the second.
    banded(ink, blade, t, 12, base, 4);
    ink.stroke(polyline({{cx, 40}, {cx, base - 8}}), t.at(0).lighter(0.5), 4);
    hilt(ink, w, h, t, 120, false);
    // Painted after `hilt` so that it sits on top of the guard. Its centre is at y = 330, near the
    // straight guard's upper edge.
    ink.shape(circle(cx, h - w / 2 - 70, 9), t.at(0.2));
}

void crystalBlade(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    // The two sides differ on purpose in height and slope (0.55 against 0.5 of the base, 40
    // against 46 near the tip), which keeps the blade from looking mirrored.
    const Path blade = polygon({{cx - 24, base},
                                {cx - 30, base * 0.55},
                                {cx - 12, 40},
                                {cx, 10},
                                {cx + 14, 46},
                                {cx + 30, base * 0.5},
                                {cx + 24, base}});
    banded(ink, blade, t, 10, base, 3);
    // Two facet lines: one down the middle, bent 6 pixels to the left, and a fainter one slanting
    // across it. Neither is clipped, so both must stay inside the blade when its points are moved.
    ink.stroke(polyline({{cx, 18}, {cx - 6, base * 0.55}, {cx, base - 6}}), Color::white(0.7), 3);
    ink.stroke(polyline({{cx - 24, base * 0.6}, {cx + 10, base * 0.35}}), Color::white(0.5), 2.5);
    hilt(ink, w, h, t, 100, false);
}

void darkKatana(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    // The second to fourth points form a barb on the left edge: it leaves the blade at y = 150,
    // juts out 9 pixels at 134 and returns at 114. The right edge stays straight.
    const Path blade = polygon({{cx - 15, base},
                                {cx - 15, base * 0.45},
                                {cx - 24, base * 0.4},
                                {cx - 12, base * 0.34},
                                {cx - 8, 30},
                                {cx + 10, 10},
                                {cx + 16, 38},
                                {cx + 16, base}});
    banded(ink, blade, t, 10, base, 3);
    // The line's colour is fixed, not taken from the tone, so it stays the same whatever gradient
    // the catalogue gives this sword.
    ink.stroke(polyline({{cx + 9, 40}, {cx + 9, base - 6}}), Color::hex("b0243a"), 3);
    hilt(ink, w, h, t, 76, true);
}

void evilDagger(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    // A wavy dagger blade: shorter, with a ringed guard.
    const double tip = base * 0.35;
    std::vector<Point> left, right;
    // Both edges take the same `wave`, so the blade keeps its width of 40 while its middle swings:
    // 9 pixels to the left at odd points, 3 to the right at even ones. The last pair lies 30
    // pixels below the tip, leaving room for the point.
    for (int i = 0; i <= 6; ++i) {
        const double y = base - i * (base - tip - 30) / 6;
        const double wave = (i % 2 ? 9 : -3);
        left.push_back({cx - 20 - wave, y});
        right.push_back({cx + 20 - wave, y});
    }
    std::vector<Point> p = left;
    p.push_back({cx, tip});
    // The right side was collected from the base upwards, so it is added in reverse to lead from
    // the tip back down and keep the outline a simple ring.
    for (auto it = right.rbegin(); it != right.rend(); ++it) p.push_back(*it);
    const Path blade = blob(p);
    banded(ink, blade, t, tip, base, 3);
    hilt(ink, w, h, t, 104, false);
    ink.shape(circle(cx, h - w / 2 - 70, 10), t.at(1).lighter(0.3));
}

void thunderDagger(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    // Walks up the left side and down the right. On each side the edge jumps in and out twice at
    // slightly different heights, which gives the zigzag.
    const Path blade = polygon({{cx - 18, base},
                                {cx - 4, base * 0.72},
                                {cx - 26, base * 0.66},
                                {cx - 2, base * 0.34},
                                {cx - 18, base * 0.3},
                                {cx + 14, 20},
                                {cx + 6, base * 0.28},
                                {cx + 26, base * 0.32},
                                {cx + 6, base * 0.64},
                                {cx + 24, base * 0.7},
                                {cx + 18, base}});
    banded(ink, blade, t, 20, base, 2);
    // The generator is created afresh from the seed on each call, so repeated drawings put the
    // sparks in the same places.
    Random rng(t.seed);
    for (int i = 0; i < 5; ++i) {
        // Sparks may land beside the blade, since they are not clipped to it. The margin of 18
        // against a spark radius of 9 keeps them whole at the picture's sides. x is drawn before
        // y; swapping them would move the sparks.
        const double x = rng.range(18, w - 18), y = rng.range(30, base * 0.8);
        ink.fill(star(x, y, 9, 3, 4, 0), Color::white(0.9));
    }
    hilt(ink, w, h, t, 96, false);
}

void stinger(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    const Path blade = polygon({{cx - 12, base}, {cx - 5, 30}, {cx, 8}, {cx + 5, 30}, {cx + 12, base}});
    // Four pairs of thorns, at about y = 100, 154, 207 and 261, with the right one of each pair 8
    // pixels lower. They are painted before the blade so that it covers their roots.
    for (int i = 0; i < 4; ++i) {
        const double y = base * (0.3 + 0.16 * i);
        ink.shape(polygon({{cx - 6, y}, {cx - 26, y + 20}, {cx - 8, y + 14}}), t.at(0.6));
        ink.shape(polygon({{cx + 6, y + 8}, {cx + 26, y + 28}, {cx + 8, y + 22}}), t.at(0.6));
    }
    banded(ink, blade, t, 8, base, 3);
    hilt(ink, w, h, t, 92, true);
}

// Has no `hilt`: the shaft takes the tone's grip colour and runs from 140 to 460. The prongs end
// at `head` = 150 and so cover its top, and the collar then hides their lower edge.
void trident(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, head = 150;
    ink.shape(roundRect(cx - 9, head - 10, 18, h - head - 10, 8), t.grip);
    const Path prongs = polygon({{cx - 52, head},
                                 {cx - 56, 50},
                                 {cx - 44, 26},
                                 {cx - 40, 58},
                                 {cx - 12, 58},
                                 {cx - 12, 30},
                                 {cx, 8},
                                 {cx + 12, 30},
                                 {cx + 12, 58},
                                 {cx + 40, 58},
                                 {cx + 44, 26},
                                 {cx + 56, 50},
                                 {cx + 52, head}});
    banded(ink, prongs, t, 8, head, 4);
    ink.shape(roundRect(cx - 30, head - 6, 60, 18, 8), t.accent);
    // A ring centred on the hand: y = 392 to 408 around 400.
    ink.shape(roundRect(cx - 16, h - w / 2 - 8, 32, 16, 6), t.accent);
}

void wand(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    const Path shaft = roundRect(cx - 12, 110, 24, h - 130, 10);
    // Twice as many bands as colour steps, so blended colours appear between the steps: three
    // steps give six bands at t = 0, 0.2, 0.4 and so on. The minimum of 2 covers a shorter tone.
    banded(ink, shaft, t, 110, h - 20, static_cast<int>(std::max<size_t>(2, t.steps.size())) * 2);
    // The star's colours are fixed; just the shaft shows the sword's gradient.
    ink.shape(star(cx, 70, 58, 26, 5, -M_PI / 2), Color::hex("ffe04a"));
    ink.fill(star(cx, 70, 30, 13, 5, -M_PI / 2), Color::hex("fff4b0"));
}

void bloodAxe(Canvas& c, const Tone& t) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    ink.shape(roundRect(cx - 11, 30, 22, h - 44, 9), Color::hex("6b4226"));
    // The cutting edge faces right and the head starts 4 pixels right of the centre, within the
    // handle's half width of 11, so no gap shows between them. The smaller spike on the left
    // overlaps the handle in the same way.
    const Path head = blob({{cx + 4, 40}, {cx + 60, 26}, {cx + 72, 110}, {cx + 58, 190}, {cx + 4, 170}});
    banded(ink, head, t, 26, 190, 2);
    ink.stroke(curve({{cx + 62, 36}, {cx + 70, 110}, {cx + 60, 182}}), Color::white(0.6), 3);
    ink.shape(polygon({{cx - 6, 70}, {cx - 44, 56}, {cx - 44, 130}, {cx - 6, 116}}), t.at(1).darker(0.2));
    // The wrapped part of the handle, y = 350 to 410, takes in the hand at 400.
    ink.shape(roundRect(cx - 15, h - w / 2 - 50, 30, 60, 6), Color::hex("2a2131").lighter(0.2));
}

// --- Stars ---------------------------------------------------------------------------------------

enum class StarShape { Classic, Flame, Crystal, Blades, Bolt, Needles, Prongs, Points, Hooks, Gem };

// Builds the outline for `kind`, then colours, shades and outlines every star alike. Only the
// width is read, so the picture has to be square. With s = 160, R is 70.4, which leaves nearly 10
// pixels on each side for the outline.
void drawStar(Canvas& c, const Tone& t, StarShape kind) {
    const Ink ink = inkFor(c);
    const double s = c.width(), cx = s / 2, cy = s / 2, R = s * 0.44;
    Path shape;
    // There is no default case: a new StarShape needs its own branch here, or `shape` keeps its
    // default value when it reaches the clip below.
    switch (kind) {
        case StarShape::Classic:
        // Both use the same four-pointed outline; Gem differs by the four small stones added at
        // the end.
        case StarShape::Gem:
            shape = star(cx, cy, R, R * 0.34, 4, -M_PI / 2);
            break;
        case StarShape::Flame: {
            std::vector<Point> p;
            // Each quarter turn adds a tip, a shoulder at 0.55 R and a hollow at 0.3 R, at growing
            // angles (0, 0.5, 0.9 radians, then the next tip at 1.57). Having the shoulder on one
            // side of the tip alone makes the flames seem to spin.
            for (int i = 0; i < 4; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 2;
                p.push_back({cx + R * std::cos(a), cy + R * std::sin(a)});
                p.push_back({cx + R * 0.55 * std::cos(a + 0.5), cy + R * 0.55 * std::sin(a + 0.5)});
                p.push_back({cx + R * 0.3 * std::cos(a + 0.9), cy + R * 0.3 * std::sin(a + 0.9)});
            }
            shape = blob(p);
            break;
        }
        case StarShape::Crystal:
            shape = star(cx, cy, R, R * 0.45, 6, -M_PI / 2);
            break;
        case StarShape::Blades: {
            std::vector<Point> p;
            // Three arms 120 degrees apart. Each starts in the hollow 0.9 radians before its tip
            // and ends on a shoulder 0.35 after it; the next hollow follows at about 1.19, so the
            // angles keep rising.
            for (int i = 0; i < 3; ++i) {
                const double a = -M_PI / 2 + i * 2 * M_PI / 3;
                p.push_back({cx + R * 0.3 * std::cos(a - 0.9), cy + R * 0.3 * std::sin(a - 0.9)});
                p.push_back({cx + R * std::cos(a), cy + R * std::sin(a)});
                p.push_back({cx + R * 0.55 * std::cos(a + 0.35), cy + R * 0.55 * std::sin(a + 0.35)});
            }
            shape = blob(p);
            break;
        }
        case StarShape::Bolt: {
            std::vector<Point> p;
            for (int i = 0; i < 4; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 2;
                // The six points describe one jagged arm pointing up, turned about the centre into
                // each quarter. As `a` starts at -90 degrees, adding 90 leaves the first arm
                // unturned.
                p.push_back(rotate({cx - R * 0.12, cy - R * 0.25}, a + M_PI / 2, {cx, cy}));
                p.push_back(rotate({cx + R * 0.08, cy - R * 0.55}, a + M_PI / 2, {cx, cy}));
                p.push_back(rotate({cx - R * 0.08, cy - R * 0.6}, a + M_PI / 2, {cx, cy}));
                p.push_back(rotate({cx + R * 0.05, cy - R}, a + M_PI / 2, {cx, cy}));
                p.push_back(rotate({cx + R * 0.2, cy - R * 0.5}, a + M_PI / 2, {cx, cy}));
                p.push_back(rotate({cx + R * 0.3, cy - R * 0.2}, a + M_PI / 2, {cx, cy}));
            }
            shape = polygon(p);
            break;
        }
        case StarShape::Needles:
            shape = star(cx, cy, R, R * 0.22, 8, -M_PI / 2);
            break;
        case StarShape::Prongs:
            shape = star(cx, cy, R, R * 0.3, 3, -M_PI / 2);
            break;
        case StarShape::Points:
            shape = star(cx, cy, R, R * 0.45, 5, -M_PI / 2);
            break;
        case StarShape::Hooks: {
            std::vector<Point> p;
            for (int i = 0; i < 4; ++i) {
                const double a = -M_PI / 2 + i * M_PI / 2;
                p.push_back({cx + R * 0.32 * std::cos(a - 0.6), cy + R * 0.32 * std::sin(a - 0.6)});
                p.push_back({cx + R * 0.9 * std::cos(a - 0.15), cy + R * 0.9 * std::sin(a - 0.15)});
                // The tip lies at +0.3 radians but the next point, halfway in, steps back to
                // +0.25. This small undercut makes the hook.
                p.push_back({cx + R * std::cos(a + 0.3), cy + R * std::sin(a + 0.3)});
                p.push_back({cx + R * 0.5 * std::cos(a + 0.25), cy + R * 0.5 * std::sin(a + 0.25)});
            }
            shape = blob(p);
            break;
        }
    }
    // Flat rings of the tone from the rim (first step) to the middle.
    ink.clipped(shape, [&]() {
        // Two to five rings, one per colour step within those limits. With three steps the discs
        // have radii R, 0.75 R and 0.5 R. They must go from large to small, as each covers the
        // middle of the one before.
        const int rings = static_cast<int>(std::max<size_t>(2, std::min<size_t>(5, t.steps.size())));
        for (int i = 0; i < rings; ++i)
            ink.fill(circle(cx, cy, R * (1.0 - 0.75 * i / rings)),
                     t.at(static_cast<double>(i) / std::max(1, rings - 1)));
    });
    shadeOver(ink, shape, ink.style().shade * 0.5);
    ink.outline(shape);
    // The hub is painted after the outline and outside the clip, so it covers the point where the
    // rings meet.
    ink.shape(circle(cx, cy, s * 0.09), t.accent);
    ink.fill(circle(cx, cy, s * 0.035), inkColor());
    if (kind == StarShape::Gem)
        for (int i = 0; i < 4; ++i) {
            // Starts at 45 degrees so that the stones sit between the points. Their centres are
            // 0.17 s out and the notches about 0.15 s, so each stone covers the corner of a notch
            // and its outline.
            const double a = -M_PI / 4 + i * M_PI / 2;
            ink.shape(circle(cx + s * 0.17 * std::cos(a), cy + s * 0.17 * std::sin(a), s * 0.035),
                      Color::hex("e0413a"));
        }
}

// --- Hand weapons --------------------------------------------------------------------------------

const Color kWood = Color::hex("9a6a3e");
// Shared by several weapons below; changing one recolours all that use it.
const Color kSteel = Color::hex("c9d1d8");
const Color kDarkSteel = Color::hex("7d8790");

// The corner radius is just under half the width (10 for a width of 22), so the ends come out
// nearly round. The weapons draw the handle first and put the head over its upper end.
void shaft(const Ink& ink, double cx, double top, double bottom, double width, const Color& c) {
    ink.shape(roundRect(cx - width / 2, top, width, bottom - top, width / 2.2), c);
}

void balloon(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    // Painted from the bottom up: the knot covers the string's upper end at 230, and the balloon,
    // reaching down to 226, covers the knot's point at 218.
    ink.stroke(curve({{cx, 230}, {cx - 12, 300}, {cx + 10, 370}, {cx, h - 20}}), inkColor(), 4);
    ink.shape(polygon({{cx - 10, 236}, {cx + 10, 236}, {cx, 218}}), Color::hex("d6453d"));
    ink.shape(ellipse(cx, 126, 62, 100), Color::hex("e8503f"));
    ink.fill(ellipse(cx - 26, 84, 12, 24), Color::white(0.6));
    // Marks where the string is held: at the hand's height, y = 400.
    ink.shape(circle(cx, h - w / 2, 12), Color::hex("f2c29b"));
}

void bat(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    ink.shape(blob({{cx - 26, 30},
                    {cx + 26, 30},
                    {cx + 24, 220},
                    {cx + 10, 360},
                    {cx + 10, h - 30},
                    {cx - 10, h - 30},
                    {cx - 10, 360},
                    {cx - 24, 220}}),
              Color::hex("d9a66a"));
    // The wrapping runs from y = 360 to 430, around the hand at 400. The knob below it is drawn
    // separately because it is wider than the handle.
    ink.shape(roundRect(cx - 13, h - w / 2 - 40, 26, 70, 8), Color::hex("3a3a44"));
    ink.shape(roundRect(cx - 18, h - 32, 36, 16, 8), Color::hex("d9a66a").darker(0.1));
}

void cavestick(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    ink.shape(blob({{cx - 44, 70},
                    {cx - 20, 20},
                    {cx + 30, 24},
                    {cx + 46, 90},
                    {cx + 26, 220},
                    {cx + 12, h - 36},
                    {cx - 12, h - 36},
                    {cx - 26, 220}}),
              Color::hex("8a5a34"));
    // Knots at fixed places in the wide upper part of the club; below about y = 220 it narrows
    // towards the handle.
    for (const Point& p : std::vector<Point>{{cx - 14, 80}, {cx + 18, 140}, {cx - 4, 200}})
        ink.shape(ellipse(p.x, p.y, 10, 7), Color::hex("6b4226"));
}

void crook(Canvas& c) {
    const Ink ink = inkFor(c);
    // The staff stands 14 pixels right of the middle to make room for the hook, which reaches left
    // to x = 28.
    const double w = c.width(), h = c.height(), cx = w / 2 + 14;
    const Path hook = [cx](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // With y pointing down, the angles from pi to 2 pi pass over the top, so this is the upper
        // half of the circle, open downwards.
        cairo_arc(cr, cx - 26, 66, 40, M_PI, 2 * M_PI);
    };
    // An open arc has no inside to fill, so its outline comes from two strokes: 28 wide in ink,
    // then 16 in colour, leaving 6 pixels of ink on each side.
    ink.stroke(hook, inkColor(), 28);
    ink.stroke(hook, Color::hex("e0b040"), 16);
    const Path staff = roundRect(cx - 8 - 0, 62, 16, h - 84, 7);
    ink.shaded(staff, Color::hex("e0b040"));
    ink.clipped(staff, [&]() {
        // Stripes every 40 pixels. They span the whole picture and rely on the clip to trim them
        // to the staff.
        for (double y = 80; y < h; y += 40) ink.fill(rect(0, y, w, 18), Color::hex("2f5fa8"));
    });
    ink.outline(staff);
    // Caps the hook's free end: 28 pixels wide from x = 14, so centred on the arc's end at 28.
    ink.shape(roundRect(cx - 66 - 14, 60, 28, 28, 10), Color::hex("2f5fa8"));
}

void crucifix(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    // The two bars are passed as one path and so painted in one go, instead of one bar being drawn
    // across the other. The stud at y = 104 sits at the middle of the crossbar, which spans 92 to
    // 116.
    ink.shape(both(roundRect(cx - 12, 24, 24, h - 46, 6), roundRect(cx - 52, 92, 104, 24, 6)),
              Color::hex("d8dee4"));
    ink.shape(circle(cx, 104, 10), Color::hex("e0b040"));
}

// `y` is the height of the blade's inner upper corner; the blade itself reaches from y - 16 to y +
// 130. It begins 4 pixels from `cx`, inside the handle, so handle and head must be given the same
// `cx`.
void axeHead(const Ink& ink, double cx, double y, bool twoSided) {
    ink.shape(
        blob({{cx + 4, y}, {cx + 58, y - 16}, {cx + 68, y + 60}, {cx + 56, y + 130}, {cx + 4, y + 110}}),
        kSteel);
    if (twoSided)
        ink.shape(
            blob({{cx - 4, y}, {cx - 58, y - 16}, {cx - 68, y + 60}, {cx - 56, y + 130}, {cx - 4, y + 110}}),
            kSteel);
}

void doubleAxe(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    shaft(ink, cx, 20, h - 18, 22, kWood);
    axeHead(ink, cx, 46, true);
    // The metal sleeve is drawn last to hide where the blades meet the handle.
    ink.shape(roundRect(cx - 15, 40, 30, 130, 8), kDarkSteel);
}

void axe(Canvas& c) {
    const Ink ink = inkFor(c);
    // Moved 18 pixels left because the single blade reaches 68 pixels to the right: the picture
    // then spans about 48 to 130 and looks balanced in its width of 160.
    const double w = c.width(), h = c.height(), cx = w / 2 - 18;
    shaft(ink, cx, 30, h - 18, 22, kWood);
    axeHead(ink, cx, 50, false);
    ink.shape(roundRect(cx - 14, 44, 28, 120, 8), kDarkSteel);
}

void pitchfork(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    shaft(ink, cx, 130, h - 18, 20, kWood);
    // One outline for all three prongs and the bar that joins them, y = 124 to 150. Drawn after
    // the handle, the bar covers its upper end at 130.
    const Path tines = polygon({{cx - 50, 150},
                                {cx - 50, 34},
                                {cx - 44, 18},
                                {cx - 38, 34},
                                {cx - 38, 124},
                                {cx - 6, 124},
                                {cx - 6, 28},
                                {cx, 12},
                                {cx + 6, 28},
                                {cx + 6, 124},
                                {cx + 38, 124},
                                {cx + 38, 34},
                                {cx + 44, 18},
                                {cx + 50, 34},
                                {cx + 50, 150}});
    ink.shape(tines, kDarkSteel.lighter(0.2));
}

void knife(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    // The point is at about y = 120 and the space above stays empty, which keeps the short knife
    // in the same box as the long weapons with its handle near the hand. The blade's end at 300
    // disappears under the guard at 296 to 310.
    ink.shape(blob({{cx - 16, 300}, {cx - 18, 200}, {cx + 4, 120}, {cx + 20, 200}, {cx + 18, 300}}), kSteel);
    ink.shape(roundRect(cx - 30, 296, 60, 14, 5), kDarkSteel);
    ink.shape(roundRect(cx - 15, 308, 30, h - 330, 10), Color::hex("3a2a20"));
    for (int i = 0; i < 3; ++i) ink.fill(circle(cx, 340 + i * 40, 4), kSteel);
}

void energyBlade(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    // Three layers from wide to narrow, 52, 32 and 12 pixels: a see-through glow, the outlined
    // blade and a bright core. The glow and the core are plain fills, so just the middle layer has
    // an outline.
    ink.fill(capsule(cx - 26, 10, 52, h - w / 2 - 70), Color::hex("ff5ad2").withAlpha(0.35));
    ink.shape(capsule(cx - 16, 20, 32, h - w / 2 - 86), Color::hex("ff86e0"));
    ink.fill(capsule(cx - 6, 32, 12, h - w / 2 - 110), Color::white(0.9));
    // The handle starts at y = 328 and covers the lower ends of the glow (340) and the blade
    // (334), so it has to follow them.
    ink.shape(roundRect(cx - 18, h - w / 2 - 72, 36, 130, 8), Color::hex("9aa4ad"));
    for (int i = 0; i < 4; ++i) ink.fill(rect(cx - 18, h - w / 2 - 48 + i * 24, 36, 8), Color::hex("3a3a44"));
    ink.shape(roundRect(cx - 22, h - w / 2 - 80, 44, 16, 6), Color::hex("5a646e"));
}

void pipe(Canvas& c) {
    const Ink ink = inkFor(c);
    // Moved 10 pixels right, as the short arm at the top reaches 54 pixels to the left.
    const double w = c.width(), h = c.height(), cx = w / 2 + 10;
    ink.shape(roundRect(cx - 14, 60, 28, h - 80, 6), Color::hex("8e979f"));
    ink.shape(roundRect(cx - 14 - 40, 40, 54, 28, 6), Color::hex("8e979f"));
    // The elbow fitting is painted over both tubes to hide the corner where they meet.
    ink.shape(roundRect(cx - 22, 34, 44, 40, 8), Color::hex("6f7880"));
    ink.shape(roundRect(cx - 20, 220, 40, 22, 6), Color::hex("6f7880"));
}

void sabre(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 60;
    ink.shape(blob({{cx - 12, base},
                    {cx - 14, base * 0.5},
                    {cx + 10, 50},
                    {cx + 40, 16},
                    {cx + 30, 70},
                    {cx + 16, base * 0.55},
                    {cx + 12, base}}),
              kSteel);
    // The hand guard is an open curve, so it is stroked twice: 12 wide in ink, then 6 in colour,
    // which leaves a 3 pixel rim. The two point lists must stay the same. The handle and pommel
    // follow and cover its inner parts.
    ink.stroke(curve({{cx + 24, base - 10}, {cx - 4, base - 10}, {cx - 30, base + 30}, {cx - 18, h - 40}}),
               inkColor(), 12);
    ink.stroke(curve({{cx + 24, base - 10}, {cx - 4, base - 10}, {cx - 30, base + 30}, {cx - 18, h - 40}}),
               Color::hex("e0b040"), 6);
    ink.shape(roundRect(cx - 14, base, 28, h - base - 30, 8), Color::hex("4a3326"));
    ink.shape(circle(cx, h - 30, 14), Color::hex("e0b040"));
}

void sandShovel(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    shaft(ink, cx, 150, h - 40, 22, Color::hex("f4c430"));
    ink.shape(roundRect(cx - 30, h - 52, 60, 26, 12), Color::hex("f4c430"));
    // The last four numbers are corner radii, the upper pair first: 50 is half the width of 100,
    // which gives a fully round top, while the lower corners are barely rounded. It covers the
    // handle's upper end at 150.
    ink.shape(roundRect4(cx - 50, 22, 100, 140, 50, 50, 14, 14), Color::hex("3aa0e0"));
    ink.stroke(polyline({{cx, 40}, {cx, 140}}), Color::hex("3aa0e0").darker(0.25), 5);
}

void shovel(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    shaft(ink, cx, 140, h - 50, 20, kWood);
    ink.shape(roundRect(cx - 34, h - 58, 68, 30, 10), Color::hex("3a3a44"));
    ink.shape(blob({{cx - 52, 150}, {cx - 54, 70}, {cx, 14}, {cx + 54, 70}, {cx + 52, 150}}),
              kDarkSteel.lighter(0.15));
}

void spanner(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2;
    ink.shape(roundRect(cx - 17, 110, 34, h - 130, 12), kDarkSteel.lighter(0.3));
    // The head: a ring open at the top, the jaws either side of the gap.
    const Path head = [cx](cairo_t* cr) {
        cairo_new_sub_path(cr);
        // Leaves 0.42 radians open on each side of the top. The arc starts at the right jaw, goes
        // round the bottom and ends at the left jaw, about 23 pixels left of the centre.
        cairo_arc(cr, cx, 84, 56, -M_PI / 2 + 0.42, 3 * M_PI / 2 - 0.42);
        // The notch has to begin on the left, where the arc ended; going to the right side first
        // would make the outline cross itself. Closing the path draws the right jaw's inner edge.
        cairo_line_to(cr, cx - 18, 60);
        cairo_line_to(cr, cx + 18, 60);
        cairo_close_path(cr);
    };
    ink.shape(head, kDarkSteel.lighter(0.3));
    // The sleeve for the hand, y = 360 to 440, centred on 400.
    ink.shape(roundRect(cx - 12, h - 120, 24, 80, 10), Color::hex("d6453d"));
}

void broadSword(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cx = w / 2, base = h - w / 2 - 66;
    ink.shape(polygon({{cx - 22, base}, {cx - 22, 60}, {cx, 12}, {cx + 22, 60}, {cx + 22, base}}), kSteel);
    ink.stroke(polyline({{cx, 44}, {cx, base - 6}}), kDarkSteel, 4);
    // `hilt` reads just the accent and the grip, so the blade steps are left empty; this blade has
    // a flat colour of its own.
    Tone t;
    t.accent = Color::hex("c8963a");
    t.grip = Color::hex("5a3a22");
    hilt(ink, w, h, t, 124, false);
}

// --- Drawn weapons -------------------------------------------------------------------------------

void grenade(Canvas& c, bool super) {
    const Ink ink = inkFor(c);
    const double s = c.width(), cx = s / 2, cy = s * 0.58;
    const Color body = super ? Color::hex("d6453d") : Color::hex("5e7a3a");
    // Must come before the ball. Its radius of 0.4 s against the ball's 0.34 s leaves a ring of
    // light around it.
    if (super) ink.fill(circle(cx, s * 0.56, s * 0.4), Color::hex("ffd23a").withAlpha(0.45));
    const Path ball = circle(cx, cy, s * 0.34);
    ink.shaded(ball, body);
    // The grooves are longer than the ball and are cut to it by the clip. The belt comes last here
    // because it is meant to cover the horizontal groove and the middle of the upright ones.
    ink.clipped(ball, [&]() {
        for (int i = -1; i <= 1; ++i)
            ink.stroke(polyline({{cx + i * s * 0.16, cy - s * 0.4}, {cx + i * s * 0.16, cy + s * 0.4}}),
                       body.darker(0.3), 3);
        ink.stroke(polyline({{0, cy}, {s, cy}}), body.darker(0.3), 3);
        if (super) ink.fill(rect(0, cy - s * 0.08, s, s * 0.16), Color::hex("ffd23a"));
    });
    ink.outline(ball);
    ink.shape(roundRect(cx - s * 0.13, s * 0.14, s * 0.26, s * 0.14, 5), Color::hex("8e979f"));
    ink.shape(polygon({{cx + s * 0.1, s * 0.16},
                       {cx + s * 0.34, s * 0.26},
                       {cx + s * 0.3, s * 0.32},
                       {cx + s * 0.08, s * 0.26}}),
              Color::hex("8e979f"));
    ink.stroke(circle(cx - s * 0.2, s * 0.16, s * 0.07), inkColor(), 3.5);
}

// The weapon table holds functions that take just a canvas, so these two wrappers fix the `super`
// choice.
void grenadePicture(Canvas& c) {
    grenade(c, false);
}
void superGrenadePicture(Canvas& c) {
    grenade(c, true);
}

void rocketPicture(Canvas& c) {
    const Ink ink = inkFor(c);
    const double w = c.width(), h = c.height(), cy = h / 2;
    // Lies on its side with the nose to the right. Fins and flame come first so that the tube, y =
    // 50 to 110 in the 480 x 160 box, covers their inner edges.
    ink.shape(polygon({{40, cy - 20}, {16, cy - 58}, {70, cy - 30}}), Color::hex("d6453d"));
    ink.shape(polygon({{40, cy + 20}, {16, cy + 58}, {70, cy + 30}}), Color::hex("d6453d"));
    ink.fill(polygon({{34, cy - 14}, {14, cy}, {34, cy + 14}}), Color::hex("ffb02a"));
    // A round-backed tube and a pointed nose.
    const Path body = [w, cy](cairo_t* cr) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 44, cy - 30);
        // Straight up to 0.7 of the width, then two mirrored curves meet at the tip, 12 pixels
        // before the right edge. The last curve bulges to the left for the round back.
        cairo_line_to(cr, w * 0.7, cy - 30);
        cairo_curve_to(cr, w * 0.86, cy - 30, w - 14, cy - 10, w - 12, cy);
        cairo_curve_to(cr, w - 14, cy + 10, w * 0.86, cy + 30, w * 0.7, cy + 30);
        cairo_line_to(cr, 44, cy + 30);
        cairo_curve_to(cr, 30, cy + 30, 30, cy - 30, 44, cy - 30);
        cairo_close_path(cr);
    };
    ink.shaded(body, Color::hex("dfe6ec"));
    // The red nose and the band are plain rectangles shaped by the clip. The nose starts at 0.72
    // of the width, just past the point where the tube begins to narrow.
    ink.clipped(body, [&]() {
        ink.fill(rect(w * 0.72, 0, w, h), Color::hex("d6453d"));
        ink.fill(rect(w * 0.3, 0, 26, h), Color::hex("d6453d"));
    });
    ink.outline(body);
}

// One sword picture. `function` holds the name of `draw` as text, and the three colours are hex
// strings that toneFor turns into a Tone.
struct SwordRow {
    const char* name;
    const char* function;
    void (*draw)(Canvas&, const Tone&);
    int width, height;
    const char* rule;
    // Blade colours when the catalogue gives the sword no gradient; accent; grip.
    const char* fallback;
    const char* accent;
    const char* grip;
};

// Has no function, rule or grip: the stars all go through drawStar with kStarRule, and drawStar
// does not read a grip colour.
struct StarRow {
    const char* name;
    StarShape shape;
    int width, height;
    const char* fallback;
    const char* accent;
};

// Has no colours, because the hand weapons carry theirs in their drawing code and do not ask the
// catalogue.
struct WeaponRow {
    const char* name;
    const char* function;
    void (*draw)(Canvas&);
    int width, height;
    const char* rule;
};

// Fills two columns from one word: KIT(katana) becomes "katana", katana. The text and the function
// thus cannot drift apart when a drawing is renamed.
#define KIT(f) #f, f
// Names are keys: the play recipes look up "Swords/golden_katana.png" by its exact name and get an
// empty drawing if it is not found, and they paint it at 160 x 480. Keep both in step. Many
// drawings also use fixed pixel positions made for this size.
const SwordRow kSwords[] = {
    // clang-format off
    {"Swords/katana.png", KIT(katana), 160, 480, kSwordRule, "dfe6ec", "3a3a4a", "24305a"},
    {"Swords/golden_katana.png", KIT(katana), 160, 480, kSwordRule, "ffd23a", "b07a1a", "6b2a1a"},
    {"Swords/dragon.png", KIT(flameSword), 160, 480, kSwordRule, "ff4014", "6b2a1a", "3a2020"},
    {"Swords/blue.png", KIT(flameSword), 160, 480, kSwordRule, "1d5dd2", "1b2f5a", "20283a"},
    {"Swords/ice.png", KIT(crystalBlade), 160, 480, kSwordRule, "37d1df", "e2fbff", "2a4a5a"},
    {"Swords/dark.png", KIT(darkKatana), 160, 480, kSwordRule, "2f2f2f", "4a4a4a", "1b1b1f"},
    {"Swords/purple.png", KIT(evilDagger), 160, 480, kSwordRule, "5704bd", "2a1a3a", "3a2a4e"},
    {"Swords/sparkly.png", KIT(thunderDagger), 160, 480, kSwordRule, "ffe04a", "3a3a4a", "24305a"},
    {"Swords/sting.png", KIT(stinger), 160, 480, kSwordRule, "49aa35", "224c1a", "1b2a14"},
    {"Swords/trident.png", KIT(trident), 160, 480, kSwordRule, "1698eb", "e0b040", "2a4a6a"},
    {"Swords/rainbow.png", KIT(wand), 160, 480, kSwordRule, "fd08ff", "ffe04a", "3a2a4e"},
    {"Swords/blood.png", KIT(bloodAxe), 160, 480, kSwordRule, "da1c24", "3a2a20", "3a2a20"},
    // clang-format on
};

// Several swords share an outline and differ just in colour, such as the two Flame rows. The play
// recipes also fetch the golden star by name and draw it at 160 x 160.
const StarRow kStars[] = {
    // clang-format off
    {"Swords/shuriken.png", StarShape::Classic, 160, 160, "c9d1d8", "5a646e"},
    {"Swords/golden_shuriken.png", StarShape::Gem, 160, 160, "ffd23a", "b07a1a"},
    {"Swords/dragon_shuriken.png", StarShape::Flame, 160, 160, "ff4014", "6b2a1a"},
    {"Swords/blue_shuriken.png", StarShape::Flame, 160, 160, "1d5dd2", "1b2f5a"},
    {"Swords/ice_shuriken.png", StarShape::Crystal, 160, 160, "37d1df", "e2fbff"},
    {"Swords/dark_shuriken.png", StarShape::Classic, 160, 160, "2f2f2f", "b0243a"},
    {"Swords/purple_shuriken.png", StarShape::Blades, 160, 160, "5704bd", "2a1a3a"},
    {"Swords/sparkly_shuriken.png", StarShape::Bolt, 160, 160, "ffe04a", "3a3a4a"},
    {"Swords/sting_shuriken.png", StarShape::Needles, 160, 160, "49aa35", "224c1a"},
    {"Swords/trident_shuriken.png", StarShape::Prongs, 160, 160, "1698eb", "e0b040"},
    {"Swords/rainbow_shuriken.png", StarShape::Points, 160, 160, "fd08ff", "ffe04a"},
    {"Swords/blood_shuriken.png", StarShape::Hooks, 160, 160, "da1c24", "3a2a20"},
    // clang-format on
};

// The upright weapons share the 160 x 480 box. The grenades are square and the rocket lies down,
// so these rows carry rule texts of their own.
const WeaponRow kWeapons[] = {
    // clang-format off
    {"Characters/balloon.png", KIT(balloon), 160, 480, kWeaponRule},
    {"Characters/bat.png", KIT(bat), 160, 480, kWeaponRule},
    {"Characters/cavestick.png", KIT(cavestick), 160, 480, kWeaponRule},
    {"Characters/crook.png", KIT(crook), 160, 480, kWeaponRule},
    {"Characters/crucifix.png", KIT(crucifix), 160, 480, kWeaponRule},
    {"Characters/double_hax.png", KIT(doubleAxe), 160, 480, kWeaponRule},
    {"Characters/fork.png", KIT(pitchfork), 160, 480, kWeaponRule},
    {"Characters/hax.png", KIT(axe), 160, 480, kWeaponRule},
    {"Characters/knife.png", KIT(knife), 160, 480, kWeaponRule},
    {"Characters/lightsaber.png", KIT(energyBlade), 160, 480, kWeaponRule},
    {"Characters/pipe.png", KIT(pipe), 160, 480, kWeaponRule},
    {"Characters/sabre.png", KIT(sabre), 160, 480, kWeaponRule},
    {"Characters/sand_shovel.png", KIT(sandShovel), 160, 480, kWeaponRule},
    {"Characters/shovel.png", KIT(shovel), 160, 480, kWeaponRule},
    {"Characters/spanner.png", KIT(spanner), 160, 480, kWeaponRule},
    {"Characters/sword.png", KIT(broadSword), 160, 480, kWeaponRule},
    {"Characters/weapon_grenade.png", KIT(grenadePicture), 160, 160, "grenade: drawn at a rectangle's width, proportions kept: square"},
    {"Characters/weapon_super_grenade.png", KIT(superGrenadePicture), 160, 160, "super grenade: as the grenade: square"},
    {"Characters/weapon_rocket.png", KIT(rocketPicture), 480, 160, "rocket: the launcher's tube, 3 : 1, pointing along it"},
    // clang-format on
};
#undef KIT

std::string baseName(const std::string& path) {
    // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string comes back.
    // "Swords/blue.png" becomes "blue.png".
    return path.substr(path.rfind('/') + 1);
}

// The blade steps: the catalogue's gradient of the sword, tip first (its end colour), else the row's.
Tone toneFor(const Catalogue& catalogue, const std::string& name, const char* fallback, const char* accent,
             const char* grip) {
    Tone t;
    SwordColors sword;
    // The catalogue is asked for the bare file name, while the seed below uses the full one. If it
    // has no such sword, the steps stay empty and the row's colour is used.
    if (catalogue.swordForPicture(baseName(name), sword)) {
        if (!sword.gradient.empty()) {
            // Copied in reverse, because the steps run from tip to guard: a gradient of A, B, C
            // becomes C, B, A.
            t.steps.assign(sword.gradient.rbegin(), sword.gradient.rend());
        } else if (sword.index == 10) {
            t.steps = {sword.slash.lighter(0.25), sword.slash, sword.slash.darker(0.35)};
        }
    }
    // Makes a light tip, the plain colour and a slightly darker base from one fallback colour, so
    // a Tone from here has at least one step.
    if (t.steps.empty()) {
        const Color c = Color::hex(fallback);
        t.steps = {c.lighter(0.45), c, c.darker(0.12)};
    }
    t.accent = Color::hex(accent);
    t.grip = Color::hex(grip);
    t.seed = seedOf(name);
    return t;
}

}  // namespace

// Lists swords, then stars, then hand weapons, each in table order. Colours are worked out here,
// once per row; the drawing itself happens when a recipe's function is called.
std::vector<Recipe> swordRecipes(const Catalogue& catalogue) {
    std::vector<Recipe> out;
    for (const SwordRow& row : kSwords) {
        // The lambda keeps its own copy of the tone and the function pointer, so the recipe can be
        // drawn after this loop and does not need the catalogue again.
        const Tone tone = toneFor(catalogue, row.name, row.fallback, row.accent, row.grip);
        auto draw = row.draw;
        out.push_back(
            {row.name, row.function, {row.width, row.height}, row.rule, false, [draw, tone](Canvas& c) {
                 draw(c, tone);
             }});
    }
    for (const StarRow& row : kStars) {
        // The grip colour is a filler: drawStar does not use it, but toneFor requires one.
        const Tone tone = toneFor(catalogue, row.name, row.fallback, row.accent, "000000");
        const StarShape shape = row.shape;
        out.push_back(
            {row.name, "drawStar", {row.width, row.height}, kStarRule, false, [tone, shape](Canvas& c) {
                 drawStar(c, tone, shape);
             }});
    }
    // These need no Tone, so the lambda captures just the drawing function.
    for (const WeaponRow& row : kWeapons) {
        auto draw = row.draw;
        out.push_back({row.name, row.function, {row.width, row.height}, row.rule, false, [draw](Canvas& c) {
                           draw(c);
                       }});
    }
    return out;
}

}  // namespace pictures
