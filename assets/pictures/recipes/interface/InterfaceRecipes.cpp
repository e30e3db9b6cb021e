// The interface's pictures: counters, the consent popup's switches and warning, the shell's tiles,
// tutorials, buttons, link and connect-page symbols and splash, the economy screens' items, the
// mini games' sprites and tiles, and the dormant catalogue tiles. No words in any of them: every
// text on screen comes from the string tables. Names that point at real services are neutral
// symbols of our own (a speech bubble, a camera, a megaphone, a screen, a globe).
#include "kit/Ink.h"
#include "kit/Random.h"
#include "recipes/Recipes.h"
#include "recipes/characters/FigureScale.h"
#include "recipes/interface/Motifs.h"

#include <cmath>

namespace pictures {

namespace {

using namespace motifs;

// What the drawings need besides the canvas. It is copied into the recipes' lambdas, but the
// catalogue is only pointed at, so it must outlive the recipes made from it.
struct Ctx {
    const Catalogue* catalogue;
    Cast cast;
};

Ink inkOf(Canvas& c) {
    // The style follows the shorter side, so a wide banner does not get the style of a picture as
    // tall as it is wide: 1080 x 400 uses 640, 128 x 64 uses 102.4.
    return Ink(c, Style::forHeight(std::min(c.width(), c.height()) * 1.6));
}

const Color kWhite = Color::white();

// A head of the character tables painted with its centre at (x, y), `size` wide.
void headAt(cairo_t* cr, const HeadLook& look, double x, double y, double size, bool dead = false) {
    // The head is drawn on a canvas of its own at the reference height and then scaled as a
    // picture, so its proportions are the same at any `size`.
    const FigureLayout l = FigureLayout::at(kFigureHeight);
    Canvas head(l.headPictureWidth, l.headPictureHeight);
    drawHead(head, l, look, dead);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // One factor for both axes, taken from the width; the painted height follows from the head
    // picture's own proportions.
    const double k = size / l.headPictureWidth;
    cairo_scale(cr, k, k);
    // Moves the picture back by half its size, in unscaled units, so that its centre falls on the
    // translated origin (x, y).
    cairo_set_source_surface(cr, head.surface(), -l.headPictureWidth / 2.0, -l.headPictureHeight / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Places a figure by the middle of its feet rather than by a corner. An empty `weapon` leaves the
// hands empty.
void figure(cairo_t* cr, const Outfit& o, const HeadLook& h, double cx, double bottom, double height,
            bool mirrored, const std::function<void(Canvas&)>& weapon = {}) {
    // drawStandingFigure wants the top left corner of a box 0.45 of the height wide. A 300-high
    // figure centred at 211 with its feet at 468 gets a 135-wide box from about (143.5, 168).
    drawStandingFigure(cr, {cx - 0.45 * height / 2, bottom - height}, height, o, h, mirrored, weapon);
}

std::function<void(Canvas&)> swordDrawing(const Catalogue& catalogue, const std::string& name) {
    // Builds the list of sword recipes on each call and searches it by exact name. The drawing is
    // returned by value, so it does not depend on that list afterwards.
    for (Recipe& r : swordRecipes(catalogue))
        if (r.name == name) return r.draw;
    // An unknown name gives an empty function, which drawStandingFigure tests for and takes as no
    // weapon: a misspelt name shows up as bare hands, not as an error.
    return {};
}

// --- Counters ------------------------------------------------------------------------------------

void coins(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    // Here and in the other drawings that work from a single `s`, the width measures both axes, so
    // their table rows must stay square.
    const double s = c.width();
    coinStack(ink, s * 0.36, s * 0.86, s * 0.26, 4);
    // Drawn after the stack so that the single coin lies in front of it.
    coin(ink, s * 0.64, s * 0.56, s * 0.28);
}

void ticketPicture(Canvas& c, const Ctx&) {
    const double s = c.width();
    ticket(inkOf(c), s / 2, s / 2, s * 0.8, -0.25);
}

void tickets(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ticket(ink, s * 0.44, s * 0.42, s * 0.7, -0.35);
    ticket(ink, s * 0.56, s * 0.6, s * 0.7, 0.1);
}

void victory(Canvas& c, const Ctx&) {
    const double s = c.width();
    trophy(inkOf(c), s / 2, s * 0.5, s * 0.86);
}

// The experience icon (white: the counter tints it): a star in a ring.
void experience(Canvas& c, const Ctx&) {
    // A plain style and white alone, without the ink colour: the row is marked as tinted, and a
    // dark line would take on the tint as well.
    const Ink ink(c, Style{});
    const double s = c.width();
    // The stroke straddles its radius, so the ring runs from 0.33 to 0.43 of the width and stays
    // inside the picture.
    ink.stroke(circle(s / 2, s / 2, s * 0.38), kWhite, s * 0.1);
    // The centre sits a little low because the two lower points of an upright five-pointed star
    // reach down only about 0.81 of its radius. At 0.52 the star spans 0.28 to 0.71, close to even
    // about the middle.
    ink.fill(star(s / 2, s * 0.52, s * 0.24, s * 0.11, 5, -M_PI / 2), kWhite);
}

// --- Consent popup -------------------------------------------------------------------------------

void toggle(Canvas& c, bool on) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    ink.shape(capsule(6, 6, w - 12, h - 12), on ? Color::hex("3fbf6a") : Color::hex("b8bec6"));
    // The track is inset by 6 and the knob by another 6. At 160 x 96 the radius is 36, and the
    // knob's centre is at x = 48 when off and 112 when on, the same distance from either end.
    const double r = (h - 12) / 2 - 6;
    ink.shape(circle(on ? w - 6 - r - 6 : 6 + r + 6, h / 2, r), kWhite);
}
void switchOn(Canvas& c, const Ctx&) {
    toggle(c, true);
}
void switchOff(Canvas& c, const Ctx&) {
    toggle(c, false);
}

void warning(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ink.shape(polygon({{s / 2, s * 0.1}, {s * 0.92, s * 0.86}, {s * 0.08, s * 0.86}}), Color::hex("ffc83a"));
    // The mark is filled without an outline, as it is in the outline's own colour. The corner
    // radius is half the bar's width, which rounds both ends fully.
    ink.fill(roundRect(s * 0.455, s * 0.34, s * 0.09, s * 0.3, s * 0.045), inkColor());
    ink.fill(circle(s / 2, s * 0.74, s * 0.055), inkColor());
}

// --- Shell ---------------------------------------------------------------------------------------

// The game's emblem without words: two crossed blades behind a star on a round badge.
void emblem(const Ink& ink, const Ctx& x, double cx, double cy, double r) {
    // Painted back to front: two discs that form a rim, the blades turned 45 degrees either way,
    // then the star over the point where they cross. The radius r scales the whole emblem.
    ink.shape(circle(cx, cy, r), Color::hex("2f5fa8"));
    ink.shape(circle(cx, cy, r * 0.84), Color::hex("0e65b6"));
    swordPicture(ink.cr(), *x.catalogue, "Swords/katana.png", cx, cy, r * 0.42, -M_PI / 4);
    swordPicture(ink.cr(), *x.catalogue, "Swords/golden_katana.png", cx, cy, r * 0.42, M_PI / 4);
    ink.shape(star(cx, cy, r * 0.36, r * 0.16, 5, -M_PI / 2), Color::hex("ffc21a"));
}

void title(Canvas& c, const Ctx& x) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    // The middle points of the two ends lie 0.06 w further in than the corners, which gives the
    // banner its notched tails.
    ink.shape(polygon({{w * 0.04, h * 0.3},
                       {w * 0.96, h * 0.3},
                       {w * 0.9, h * 0.5},
                       {w * 0.96, h * 0.7},
                       {w * 0.04, h * 0.7},
                       {w * 0.1, h * 0.5}}),
              Color::hex("d6453d"));
    // The radius comes from the height. At 720 x 300 it is 138, so the badge covers x = 222 to 498
    // and leaves the stars at 144 and 576 clear.
    emblem(ink, x, w / 2, h / 2, h * 0.46);
    starShape(ink, w * 0.2, h * 0.5, h * 0.1, Color::hex("ffc21a"));
    starShape(ink, w * 0.8, h * 0.5, h * 0.1, Color::hex("ffc21a"));
}

void splash(Canvas& c, const Ctx& x) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    // Sky and floor share one colour and the floor line is at the bottom edge, so the backdrop
    // shows no horizon.
    backdrop(ink, w, h, Color::hex("fdc500"), Color::hex("fdc500"), h, w / 2, h / 2);
    // The radius comes from the width because the picture is much taller than wide: 0.34 of 512 is
    // about 174.
    emblem(ink, x, w / 2, h / 2, w * 0.34);
}

// The scenes modeScene can draw. Several table rows may share one, at other sizes or colours, and
// the tutorials reuse five of them.
enum class Mode {
    Classic,
    Shuriken,
    Grenade,
    Hostage,
    Backfire,
    Mission,
    Mix,
    Season,
    Shop,
    Games,
    Skins,
    Bulletz,
    Flip,
    Flappy,
    Hitlist,
    Operation
};

// The look of one tile. The colours are hex digits without a leading sign, read by Color::hex at
// drawing time; the pointers must stay valid as long as the recipe, which string literals do.
struct TileLook {
    Mode mode;
    const char* sky;
    const char* floor;
    // The top share of the picture where the owner writes a white title; 0 for none.
    double titleBand;
};

double relativeLuminance(const Color& c) {
    // Undoes the sRGB curve for a channel between 0 and 1. The weights add up to 1, so white gives
    // 1 and black gives 0.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The white titles stand at the top of these pictures: a pale sky gets a darker band of its own
// colour there, deepened towards brown or navy (a darkened yellow alone reads as olive), dark
// enough for white text at 4.5 : 1. A dark sky is left as it is.
void titleBand(const Ink& ink, double w, double h, const Color& sky, double share) {
    // The contrast ratio against white, whose luminance of 1 gives the 1.05. The test passes when
    // the colour's luminance is at most about 0.183; the yellow fdc500 has about 0.61, a ratio
    // near 1.6, and fails.
    auto readable = [](const Color& c) { return 1.05 / (relativeLuminance(c) + 0.05) >= 4.5; };
    // The slate sky 5d6776, for example, reaches about 5.7 and gets no band.
    if (readable(sky)) return;
    // Red above blue counts as a warm sky and leans to brown; otherwise it leans to navy. The mix
    // alone may still be too light, so it is then darkened in steps of 0.05 until the test passes.
    Color band = sky.mix(Color::hex(sky.r > sky.b ? "7a2000" : "0a2a6a"), 0.35);
    while (!readable(band)) band = band.darker(0.05);
    ink.fill(rect(0, 0, w, h * share), band);
    // A darker edge just under the band. On a 600-high tile with a share of 0.32 the band is 192
    // high and the edge 9.
    ink.fill(rect(0, h * share, w, h * 0.015), band.darker(0.2));
}

void modeScene(Canvas& c, const Ctx& x, const TileLook& t) {
    const Ink ink = inkOf(c);
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    // The figures stand on the floor line and take up half the height: at 600 high the floor is at
    // 468 and a full figure reaches up to 168.
    const double floorY = h * 0.78, fig = h * 0.5;
    backdrop(ink, w, h, Color::hex(t.sky), Color::hex(t.floor), floorY, w / 2, h * 0.55);
    // Painted before the figures, because full-size ones reach into it: their tops at 168 lie
    // above the band's lower end at 192, and the band would cut off their heads if it came later.
    if (t.titleBand > 0) titleBand(ink, w, h, Color::hex(t.sky), t.titleBand);
    const Cast& k = x.cast;
    // Looked up before the switch because two scenes, Classic and Mix, put it in the hero's hand.
    const auto katana = swordDrawing(*x.catalogue, "Swords/katana.png");
    // There is no default case: a new Mode without a case of its own would show the backdrop
    // alone.
    switch (t.mode) {
        case Mode::Classic:
            // Shorter than the others: the mode card's title stands over the hero, a quarter in.
            figure(cr, k.hero, k.heroHead, w * 0.28, floorY, 0.88 * fig, false, katana);
            // At 600 high, 0.88 of the figure is 264, so the tops are at 204, just below the band
            // and its edge, which end at 201. The victim is mirrored to face the hero.
            figure(cr, k.victim, k.victimHead, w * 0.72, floorY, 0.88 * fig, true);
            // The same curve twice: 18 wide in ink, then 9 wide in white, which leaves an ink
            // border of 4.5 on both sides. The widths are in pixels, so they weigh more on the
            // smaller cards.
            ink.stroke(curve({{w * 0.45, h * 0.22}, {w * 0.6, h * 0.42}, {w * 0.66, h * 0.72}}), inkColor(),
                       18);
            ink.stroke(curve({{w * 0.45, h * 0.22}, {w * 0.6, h * 0.42}, {w * 0.66, h * 0.72}}), kWhite, 9);
            break;
        case Mode::Shuriken:
        case Mode::Backfire: {
            figure(cr, k.hero, k.heroHead, w * 0.22, floorY, fig, false);
            figure(cr, k.victim, k.victimHead, w * 0.78, floorY, fig, true);
            // Shuriken flies in one straight leg. Backfire has two, turning at 0.22 h, just under
            // the plate drawn next, which ends at 0.19 h.
            std::vector<Point> path =
                t.mode == Mode::Shuriken
                    ? std::vector<Point>{{w * 0.3, h * 0.45}, {w * 0.66, h * 0.42}}
                    : std::vector<Point>{{w * 0.3, h * 0.45}, {w * 0.5, h * 0.22}, {w * 0.66, h * 0.42}};
            if (t.mode == Mode::Backfire)
                ink.shape(rect(w * 0.42, h * 0.14, w * 0.16, h * 0.05), Color::hex("8e979f"));
            // Walks the legs between neighbouring points; one point fewer legs than points, hence
            // the i + 1 in the test.
            for (size_t i = 0; i + 1 < path.size(); ++i)
                for (int d = 0; d < 7; ++d) {
                    // Runs from 0 to 6/7 and never reaches 1. The next leg starts with its own dot
                    // at the turn, so two half-clear dots never pile up there, and the last point
                    // is left to the shuriken.
                    const double f = d / 7.0;
                    ink.fill(circle(path[i].x + (path[i + 1].x - path[i].x) * f,
                                    path[i].y + (path[i + 1].y - path[i].y) * f, h * 0.01),
                             inkColor().withAlpha(0.6));
                }
            swordPicture(cr, *x.catalogue, "Swords/shuriken.png", path.back().x, path.back().y, h * 0.14,
                         0.3);
            break;
        }
        case Mode::Grenade:
            figure(cr, k.hero, k.heroHead, w * 0.2, floorY, fig, false);
            // Two victims at 0.9 of the size, close together; the second overlaps the first, and
            // the blast is painted over both afterwards.
            figure(cr, k.victim, k.victimHead, w * 0.7, floorY, fig * 0.9, true);
            figure(cr, k.victim, k.victimHead, w * 0.84, floorY, fig * 0.9, true);
            ink.stroke(curve({{w * 0.28, h * 0.42}, {w * 0.48, h * 0.14}, {w * 0.66, h * 0.36}}),
                       inkColor().withAlpha(0.5), 6);
            explosion(ink, w * 0.68, h * 0.42, h * 0.16);
            // Near the top of the throwing curve, painted after it so that the grenade covers the
            // line.
            swordPicture(cr, *x.catalogue, "Characters/weapon_grenade.png", w * 0.5, h * 0.2, h * 0.14, 0.4);
            break;
        case Mode::Hostage:
            figure(cr, k.victim, k.victimHead, w * 0.3, floorY, fig, false);
            figure(cr, k.hostage, k.hostageHead, w * 0.66, floorY, fig, true);
            // Centred over the hostage at the same 0.66 w, so move the two together.
            ink.shape(circle(w * 0.66, h * 0.18, h * 0.07), Color::hex("3fbf6a"));
            ink.stroke(polyline({{w * 0.635, h * 0.18}, {w * 0.655, h * 0.21}, {w * 0.69, h * 0.15}}), kWhite,
                       7);
            break;
        case Mode::Mission:
        case Mode::Hitlist:
        case Mode::Operation: {
            // Operation shares the case but has a board of its own: a route ending in a red spot.
            // The break inside leaves the whole switch, so the notices below are not drawn for it.
            if (t.mode == Mode::Operation) {
                ink.shape(roundRect(w * 0.18, h * 0.14, w * 0.64, h * 0.6, 18), Color::hex("c9b07a"));
                ink.stroke(
                    curve(
                        {{w * 0.24, h * 0.6}, {w * 0.4, h * 0.4}, {w * 0.56, h * 0.5}, {w * 0.7, h * 0.28}}),
                    Color::hex("8a5a34").withAlpha(0.7), 6);
                ink.shape(circle(w * 0.7, h * 0.28, h * 0.05), Color::hex("d6453d"));
                break;
            }
            // The wanted notices pinned on both sides of the board: the cards centre their title.
            const double board = t.mode == Mode::Hitlist ? 0.05 : 0.18;
            // The margin is taken off both sides: 0.05 gives a board 0.9 of the width, 0.18 one of
            // 0.64.
            ink.shape(roundRect(w * board, h * 0.14, w * (1 - 2 * board), h * 0.6, 18), Color::hex("9a6a3e"));
            // Runs in step with xs. The positions mirror each other about the middle (0.14 with
            // 0.86, 0.265 with 0.735), which keeps the centre free.
            const HeadLook* heads[4] = {&k.victimHead, &k.heroHead, &k.victimHead, &k.hostageHead};
            const double xs[4] = {0.14, 0.265, 0.735, 0.86};
            for (int i = 0; i < 4; ++i) {
                const double px = w * xs[i], py = h * 0.42;
                // From back to front: paper, head, pin. The head's centre is at py - 0.01 h, which
                // is 0.41 h, the height the sight below is aimed at.
                ink.shape(rect(px - h * 0.085, py - h * 0.13, h * 0.17, h * 0.24), Color::hex("f4f0e6"));
                headAt(cr, *heads[i], px, py - h * 0.01, h * 0.15);
                ink.fill(circle(px, py - h * 0.14, h * 0.02), Color::hex("d6453d"));
            }
            // The sight lies on the first notice. Its ring has a radius of 0.085 h and the cross
            // lines reach 0.11 h, so they stick out by 0.025 h all round.
            const double aim = w * xs[0];
            ink.stroke(circle(aim, h * 0.41, h * 0.085), Color::hex("d6453d"), 6);
            ink.stroke(polyline({{aim - h * 0.11, h * 0.41}, {aim + h * 0.11, h * 0.41}}), Color::hex("d6453d"), 4);
            ink.stroke(polyline({{aim, h * 0.3}, {aim, h * 0.52}}), Color::hex("d6453d"), 4);
            break;
        }
        case Mode::Mix:
            figure(cr, k.hero, k.heroHead, w * 0.5, floorY, fig, false, katana);
            swordPicture(cr, *x.catalogue, "Swords/shuriken.png", w * 0.24, h * 0.36, h * 0.12, 0.2);
            swordPicture(cr, *x.catalogue, "Characters/weapon_grenade.png", w * 0.78, h * 0.36, h * 0.14,
                         -0.3);
            break;
        case Mode::Season:
            ink.fill(circle(w * 0.74, h * 0.3, h * 0.16), Color::hex("f4e6b0"));
            for (int i = 0; i < 3; ++i) {
                // The middle bat hangs 0.06 h lower than its neighbours. Its outline below is in
                // fixed pixels, 88 across, so on the 480-wide card the bats look twice as large
                // for the scene as on the 960-wide tile.
                const double bx = w * (0.2 + 0.14 * i), by = h * (0.24 + 0.06 * (i % 2));
                ink.fill(polygon({{bx, by},
                                  {bx - 36, by - 12},
                                  {bx - 26, by + 2},
                                  {bx - 44, by + 6},
                                  {bx, by + 12},
                                  {bx + 44, by + 6},
                                  {bx + 26, by + 2},
                                  {bx + 36, by - 12}}),
                         inkColor());
            }
            {
                // Works on a copy of the victim's look, so that the cast shared by the other
                // scenes stays as it is when figureHead is given the copy to change.
                HeadLook pumpkin = k.victimHead;
                figureHead(*x.catalogue, "pumpkin_head.png", pumpkin);
                headAt(cr, pumpkin, w * 0.36, floorY - h * 0.14, h * 0.42);
                headAt(cr, pumpkin, w * 0.62, floorY - h * 0.1, h * 0.3);
            }
            break;
        case Mode::Shop:
            ink.shape(rect(w * 0.16, h * 0.3, w * 0.68, h * 0.48), Color::hex("c98a4a"));
            // Eight stripes at a pitch of 0.095 w make up the awning's 0.76 w exactly. Each is
            // half a pitch wide, so stripes and gaps are equal; another count needs another pitch.
            ink.clipped(rect(w * 0.12, h * 0.14, w * 0.76, h * 0.18), [&]() {
                for (int i = 0; i < 8; ++i)
                    ink.fill(rect(w * 0.12 + i * w * 0.095, h * 0.14, w * 0.0475, h * 0.18),
                             Color::hex("d6453d"));
            });
            // Outlined after the stripes, which would otherwise cover the inner half of the line.
            ink.outline(rect(w * 0.12, h * 0.14, w * 0.76, h * 0.18));
            coinStack(ink, w * 0.34, floorY - h * 0.02, h * 0.1, 5);
            gift(ink, w * 0.62, floorY - h * 0.16, h * 0.26, Color::hex("3aa0c8"), Color::hex("ffc21a"));
            break;
        case Mode::Games:
            ink.shape(roundRect(w * 0.26, h * 0.3, w * 0.48, h * 0.34, h * 0.16), Color::hex("5a4a8a"));
            // Two crossed bars make the pad. Both are centred on (0.36 w, 0.48 h), so shift them
            // together.
            ink.shape(rect(w * 0.36 - h * 0.03, h * 0.4, h * 0.06, h * 0.16),
                      Color::hex("2a2131").lighter(0.3));
            ink.shape(rect(w * 0.36 - h * 0.08, h * 0.45, h * 0.16, h * 0.06),
                      Color::hex("2a2131").lighter(0.3));
            ink.shape(circle(w * 0.6, h * 0.44, h * 0.04), Color::hex("d6453d"));
            ink.shape(circle(w * 0.66, h * 0.52, h * 0.04), Color::hex("3fbf6a"));
            ink.shape(circle(w * 0.54, h * 0.52, h * 0.04), Color::hex("ffc21a"));
            break;
        case Mode::Skins:
            // A strip of 0.12 w down either side frames the scene like a curtain.
            ink.fill(rect(0, 0, w * 0.12, h), Color::hex("b3202a"));
            ink.fill(rect(w * 0.88, 0, w * 0.12, h), Color::hex("b3202a"));
            // The clothes hang right of the middle: the tile centres its title and the hero's
            // portrait covers the left third.
            ink.stroke(polyline({{w * 0.6, h * 0.2}, {w * 0.86, h * 0.2}}), Color::hex("8e979f"), 10);
            for (int i = 0; i < 3; ++i) {
                // Three hangers at 0.66, 0.76 and 0.86 of the width; `colors` needs one entry for
                // each of them.
                const double sx = w * (0.66 + 0.1 * i);
                const char* colors[] = {"0e65b6", "e158bf", "41b256"};
                ink.stroke(curve({{sx - 20, h * 0.3}, {sx, h * 0.22}, {sx + 20, h * 0.3}}), inkColor(), 5);
                // The shirts are 104 pixels across the sleeves while their centres are 96 apart on
                // a 960-wide tile, so neighbours overlap by 8 and the later one lies on top. The
                // fixed size suits that width.
                ink.shape(polygon({{sx - 40, h * 0.3},
                                   {sx + 40, h * 0.3},
                                   {sx + 52, h * 0.4},
                                   {sx + 34, h * 0.44},
                                   {sx + 30, h * 0.62},
                                   {sx - 30, h * 0.62},
                                   {sx - 34, h * 0.44},
                                   {sx - 52, h * 0.4}}),
                          Color::hex(colors[i]));
            }
            break;
        case Mode::Bulletz:
            // Bricks 0.12 w wide at a pitch of 0.15 w leave gaps of 0.03 w. Odd ones hang 0.08 h
            // lower and take the other colour.
            for (int i = 0; i < 5; ++i)
                ink.shape(
                    roundRect(w * (0.14 + 0.15 * i), h * (0.2 + 0.08 * (i % 2)), w * 0.12, h * 0.14, 10),
                    Color::hex(i % 2 ? "f2566a" : "3aa0c8"));
            ink.stroke(polyline({{w * 0.5, h * 0.74}, {w * 0.3, h * 0.44}, {w * 0.62, h * 0.36}}),
                       inkColor().withAlpha(0.5), 5);
            // Sits on the last point of the track, so that the line appears to end at the ball.
            ink.shape(circle(w * 0.62, h * 0.36, h * 0.04), kWhite);
            break;
        case Mode::Flip:
            for (int i = 0; i < 3; ++i) coin(ink, w * (0.25 + 0.25 * i), h * 0.3, h * 0.07);
            // The large radius, half the height of the shape, rounds one end into a bullet's nose
            // while the other stays nearly square. It turns about its own centre (0.5 w, 0.55 h).
            ink.shape(turned(roundRect4(w * 0.4, h * 0.5, w * 0.2, h * 0.1, 6, h * 0.05, h * 0.05, 6), -0.5,
                             w * 0.5, h * 0.55),
                      Color::hex("ffc21a"));
            ink.stroke(curve({{w * 0.36, h * 0.66}, {w * 0.5, h * 0.74}, {w * 0.64, h * 0.66}}),
                       inkColor().withAlpha(0.5), 5);
            break;
        case Mode::Flappy:
            for (int i = 0; i < 2; ++i) {
                const double px = w * (0.3 + 0.45 * i);
                // The upper and lower pipe of a pair shift by the same i * 0.06 h, so the opening
                // stays 0.28 h high: from 0.22 h to 0.5 h, then from 0.28 h to 0.56 h.
                ink.shape(rect(px - w * 0.05, 0, w * 0.1, h * 0.22 + i * h * 0.06), Color::hex("8e979f"));
                // The height takes back what the top has moved down, so the lower pipe always ends
                // on the floor line.
                ink.shape(
                    rect(px - w * 0.05, h * 0.5 + i * h * 0.06, w * 0.1, floorY - h * 0.5 - i * h * 0.06),
                    Color::hex("8e979f"));
            }
            // The bullet has its rounded nose to the right; the pale ellipse painted after it
            // overlaps its upper edge as a wing.
            ink.shape(roundRect4(w * 0.45, h * 0.38, w * 0.14, h * 0.09, 5, h * 0.045, h * 0.045, 5),
                      Color::hex("ffc21a"));
            ink.shape(ellipse(w * 0.49, h * 0.36, w * 0.04, h * 0.04), kWhite);
            break;
    }
}

void tutorialScene(Canvas& c, const Ctx& x, Mode mode) {
    // The title share is left out and so becomes 0: a tutorial picture has no darker band. The
    // five tutorials share this sky and floor.
    TileLook look{mode, "bfe8ff", "c9a66b"};
    modeScene(c, x, look);
    const Ink ink = inkOf(c);
    // Comes last, so that no part of the scene covers the frame.
    ink.outline(rect(0, 0, c.width(), c.height()), 1.5);
}

void tutorialShoot(Canvas& c, const Ctx& x) {
    tutorialScene(c, x, Mode::Shuriken);
}
void tutorialGrenade(Canvas& c, const Ctx& x) {
    tutorialScene(c, x, Mode::Grenade);
}
void tutorialHostage(Canvas& c, const Ctx& x) {
    tutorialScene(c, x, Mode::Hostage);
}
void tutorialBackfire(Canvas& c, const Ctx& x) {
    tutorialScene(c, x, Mode::Backfire);
}
void tutorialMission(Canvas& c, const Ctx& x) {
    tutorialScene(c, x, Mode::Mission);
}

void rewardBox(Canvas& c, const Ctx&) {
    const double s = c.width();
    gift(inkOf(c), s / 2, s * 0.56, s * 0.78, Color::hex("d6453d"), Color::hex("ffc21a"));
}

void bonusBox(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        // Eight wedges of 0.3 radians, one every 45 degrees. They reach a full width from the
        // centre, while the corners are only about 0.71 of it away, so the rays run off the
        // picture on all sides.
        ink.fill(polygon({{s / 2, s / 2},
                          {s / 2 + s * std::cos(a), s / 2 + s * std::sin(a)},
                          {s / 2 + s * std::cos(a + 0.3), s / 2 + s * std::sin(a + 0.3)}}),
                 Color::hex("ffd23a").withAlpha(0.5));
    }
    // The gift is painted over the middle, where the half-clear wedges meet.
    gift(ink, s / 2, s * 0.56, s * 0.74, Color::hex("5704bd"), Color::hex("ffc21a"));
    starShape(ink, s * 0.8, s * 0.2, s * 0.08, Color::hex("fff1a8"));
}

// Laid over the home view's red pattern of bullets and stars, which shows through: soft rays of
// light from the upper middle and a darker floor band.
void homeBackground(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    const double fx = w / 2, fy = h * 0.4;
    // The step of 2 skips every other wedge of pi/8: eight rays with gaps as wide as themselves.
    for (int i = 0; i < 16; i += 2) {
        const double a = i * M_PI / 8;
        // The rays reach 3 w, or 1620 at 540 wide, well beyond the farthest corner at about 636,
        // so their straight outer edges stay out of the picture. Nothing is filled beneath them,
        // which keeps the rest transparent.
        ink.fill(polygon({{fx, fy},
                          {fx + 3 * w * std::cos(a), fy + 3 * w * std::sin(a)},
                          {fx + 3 * w * std::cos(a + M_PI / 8), fy + 3 * w * std::sin(a + M_PI / 8)}}),
                 Color::white(0.08));
    }
    ink.fill(rect(0, h * 0.86, w, h * 0.14), Color::hex("000000").withAlpha(0.18));
}

void plate(Canvas& c, const char* color) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    ink.shape(roundRect(8, 8, w - 16, h - 16, h * 0.3), Color::hex(color));
    // The gloss near the upper edge. Its radius is half its height, so its ends are round, and it
    // is inset by 0.2 h to stay clear of the plate's rounded corners.
    ink.fill(roundRect(h * 0.2, 16, w - h * 0.4, h * 0.2, h * 0.1), Color::white(0.35));
}
void leaveButton(Canvas& c, const Ctx&) {
    plate(c, "d6453d");
}
void stayButton(Canvas& c, const Ctx&) {
    plate(c, "3fbf6a");
}

// The settings page's links: a page for the user agreement, a shield for the privacy policy.
void agreement(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ink.shape(polygon({{s * 0.2, s * 0.08},
                       {s * 0.64, s * 0.08},
                       {s * 0.8, s * 0.24},
                       {s * 0.8, s * 0.92},
                       {s * 0.2, s * 0.92}}),
              kWhite);
    // Fills the corner cut from the page: two of its points are the ends of the slanted edge and
    // the third lies inside the page, so it looks folded over. Change both shapes together.
    ink.fill(polygon({{s * 0.64, s * 0.08}, {s * 0.64, s * 0.24}, {s * 0.8, s * 0.24}}),
             Color::hex("c9ced6"));
    // Four lines of text at a pitch of 0.13 s, the last one shorter, as at the end of a paragraph.
    for (int i = 0; i < 4; ++i)
        ink.fill(roundRect(s * 0.3, s * (0.36 + 0.13 * i), s * (i == 3 ? 0.24 : 0.4), s * 0.06, s * 0.03),
                 Color::hex("8e979f"));
}

void privacy(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ink.shape(blob({{s * 0.5, s * 0.08},
                    {s * 0.84, s * 0.2},
                    {s * 0.8, s * 0.6},
                    {s * 0.5, s * 0.92},
                    {s * 0.2, s * 0.6},
                    {s * 0.16, s * 0.2}}),
              Color::hex("3aa0c8"));
    // The width follows the picture's size, since this one is only 20 pixels wide: 0.08 of it is
    // 1.6, where a fixed width would fill the shield.
    ink.stroke(polyline({{s * 0.34, s * 0.5}, {s * 0.46, s * 0.62}, {s * 0.68, s * 0.36}}), kWhite, s * 0.08);
}

// The connect page: generic symbols on round badges of our own colours.
void badge(const Ink& ink, double s, const char* color) {
    // Leaves 0.06 s free around the disc for its outline.
    ink.shape(circle(s / 2, s / 2, s * 0.44), Color::hex(color));
}

void speechBubble(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    badge(ink, s, "3fa7a0");
    // The tail is joined to the bubble before drawing, so that one outline runs round both. As two
    // shapes they would show a line across the joint.
    ink.shape(both(roundRect(s * 0.24, s * 0.28, s * 0.52, s * 0.36, s * 0.12),
                   polygon({{s * 0.34, s * 0.6}, {s * 0.3, s * 0.76}, {s * 0.48, s * 0.62}})),
              kWhite);
    // The dots take the badge's colour again, which makes them look like holes in the bubble; pass
    // the same value here when the badge changes.
    for (int i = 0; i < 3; ++i)
        ink.fill(circle(s * (0.38 + 0.12 * i), s * 0.46, s * 0.035), Color::hex("3fa7a0"));
}

void camera(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    badge(ink, s, "e88a2a");
    ink.shape(roundRect(s * 0.22, s * 0.34, s * 0.56, s * 0.38, s * 0.06), kWhite);
    // Overlaps the body by 0.02 s and is painted after it, so the two stay joined.
    ink.shape(rect(s * 0.4, s * 0.28, s * 0.2, s * 0.08), kWhite);
    ink.shape(circle(s * 0.5, s * 0.53, s * 0.12), Color::hex("2a2131").lighter(0.3));
    ink.fill(circle(s * 0.46, s * 0.5, s * 0.035), Color::white(0.8));
}

void megaphone(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    badge(ink, s, "7a5ac8");
    ink.shape(
        polygon({{s * 0.26, s * 0.42}, {s * 0.66, s * 0.26}, {s * 0.66, s * 0.74}, {s * 0.26, s * 0.58}}),
        kWhite);
    ink.shape(roundRect(s * 0.2, s * 0.4, s * 0.1, s * 0.2, 4), kWhite);
    ink.stroke(curve({{s * 0.74, s * 0.38}, {s * 0.8, s * 0.5}, {s * 0.74, s * 0.62}}), kWhite, s * 0.04);
}

void screen(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    badge(ink, s, "3f8f4a");
    ink.shape(roundRect(s * 0.22, s * 0.28, s * 0.56, s * 0.4, s * 0.04), kWhite);
    // Filled with the badge's own colour, so the play mark looks cut out of the screen.
    ink.fill(polygon({{s * 0.44, s * 0.38}, {s * 0.44, s * 0.58}, {s * 0.6, s * 0.48}}),
             Color::hex("3f8f4a"));
    ink.shape(rect(s * 0.4, s * 0.7, s * 0.2, s * 0.05), kWhite);
}

void globe(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    badge(ink, s, "2f5fa8");
    ink.stroke(circle(s / 2, s / 2, s * 0.26), kWhite, s * 0.05);
    ink.stroke(ellipse(s / 2, s / 2, s * 0.11, s * 0.26), kWhite, s * 0.04);
    // Runs from 0.24 to 0.76, exactly the diameter of the ring, whose radius is 0.26.
    ink.stroke(polyline({{s * 0.24, s * 0.5}, {s * 0.76, s * 0.5}}), kWhite, s * 0.04);
    ink.stroke(curve({{s * 0.3, s * 0.36}, {s * 0.5, s * 0.4}, {s * 0.7, s * 0.36}}), kWhite, s * 0.035);
    ink.stroke(curve({{s * 0.3, s * 0.64}, {s * 0.5, s * 0.6}, {s * 0.7, s * 0.64}}), kWhite, s * 0.035);
}

// --- Economy -------------------------------------------------------------------------------------

// The capsule machine's cabinet. The screen draws the capsules and the glass itself, over the
// upper half of the picture between 0.28 and 0.72 of its width: that window stays clear. The chute
// opening (0.42 to 0.58 across, 0.715 to 0.875 down) is dark, for the capsule that drops out of it.
void gashapon(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    const Color red = Color::hex("d6453d");
    // The pillars either side of the window and the cap over it.
    ink.shape(roundRect(s * 0.2, s * 0.04, s * 0.08, s * 0.5, s * 0.02), red);
    // The pillars' inner edges lie at 0.28 (0.2 + 0.08) and 0.72, the limits of the window. They
    // run down to 0.54 and the base starts at 0.5, so it covers their lower ends.
    ink.shape(roundRect(s * 0.72, s * 0.04, s * 0.08, s * 0.5, s * 0.02), red);
    ink.shape(roundRect(s * 0.18, s * 0.01, s * 0.64, s * 0.05, s * 0.025), red.lighter(0.15));
    // An outline with no fill, so the window stays transparent for what the screen draws there.
    ink.outline(rect(s * 0.28, s * 0.06, s * 0.44, s * 0.44), 0.6);
    // The base with its coin knob and the chute.
    ink.shape(roundRect(s * 0.16, s * 0.5, s * 0.68, s * 0.46, s * 0.05), red);
    // Larger than the opening by 0.01 s on every side, about 5 pixels at 512, which leaves a dark
    // rim around the capsule.
    ink.shape(roundRect(s * 0.41, s * 0.705, s * 0.18, s * 0.18, s * 0.03), Color::hex("2a2131"));
    ink.shape(circle(s * 0.7, s * 0.6, s * 0.055), Color::hex("e0b040"));
    ink.shape(rect(s * 0.67, s * 0.585, s * 0.06, s * 0.03), Color::hex("8e979f"));
    ink.shape(roundRect(s * 0.22, s * 0.56, s * 0.14, s * 0.08, 6), inkColor().lighter(0.2));
}

// A prize capsule: an egg-shaped shell, its upper half clear and tinted, its lower half solid,
// the prize showing through the top.
void capsuleBall(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    const Path shell = ellipse(s / 2, s / 2, s * 0.36, s * 0.42);
    ink.shaded(shell, Color::hex("8fd6e8"));
    // The clip keeps the lower half and the seam inside the egg: both are drawn wider than the
    // shell, the rectangle even past the bottom of the picture.
    ink.clipped(shell, [&]() {
        // The star ends at about 0.47 s, above the solid half that starts at 0.52 s, so it is not
        // covered.
        ink.fill(star(s * 0.5, s * 0.36, s * 0.14, s * 0.06, 5, -M_PI / 2), Color::hex("ffc21a"));
        ink.shaded(rect(0, s * 0.52, s, s), Color::hex("f4ead2"));
        ink.stroke(curve({{s * 0.1, s * 0.52},
                          {s * 0.3, s * 0.56},
                          {s * 0.5, s * 0.52},
                          {s * 0.7, s * 0.48},
                          {s * 0.9, s * 0.52}}),
                   inkColor(), ink.style().outline * 0.7);
    });
    // Drawn again after the clip, because the solid half has painted over the inner part of the
    // shell's line.
    ink.outline(shell);
    ink.fill(ellipse(s * 0.36, s * 0.22, s * 0.05, s * 0.08), Color::white(0.7));
}

void gamesReward(Canvas& c, const Ctx&) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ink.shape(roundRect(s * 0.12, s * 0.32, s * 0.76, s * 0.42, s * 0.2), Color::hex("5a4a8a"));
    // As in the Games scene, two bars with a common centre make the pad, here at (0.31 s, 0.53 s).
    ink.shape(rect(s * 0.28, s * 0.44, s * 0.06, s * 0.18), Color::hex("2a2131").lighter(0.3));
    ink.shape(rect(s * 0.22, s * 0.5, s * 0.18, s * 0.06), Color::hex("2a2131").lighter(0.3));
    ink.shape(circle(s * 0.64, s * 0.46, s * 0.05), Color::hex("d6453d"));
    ink.shape(circle(s * 0.72, s * 0.56, s * 0.05), Color::hex("3fbf6a"));
    ink.shape(star(s * 0.8, s * 0.22, s * 0.12, s * 0.05, 5, -M_PI / 2), Color::hex("ffc21a"));
}

// The shop lays a pack's picture over its whole card, under its white amounts, and the reward
// popups put their white title over the top of a gift's picture: each item stands on a rounded
// tile of its own, dark enough for white text, drawn inside the middle band that the shop's
// amounts and button leave.
constexpr double kItemShare = 0.5;

void onItemTile(Canvas& c, const std::function<void(Canvas&)>& item) {
    const double s = c.width();
    const Ink ink = inkOf(c);
    // Filled without an outline, with clear corners, so the picture beneath a card's text has no
    // hard frame.
    ink.fill(roundRect(0, 0, s, s, 0.16 * s), Color::hex("274a86"));
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6, b = a + M_PI / 14;
        // The rays reach a full width from the centre, past the tile's edge; without the clip they
        // would fill the rounded corners.
        ink.clipped(roundRect(0, 0, s, s, 0.16 * s), [&] {
            ink.fill(polygon({{s / 2, s / 2},
                              {s / 2 + s * std::cos(a), s / 2 + s * std::sin(a)},
                              {s / 2 + s * std::cos(b), s / 2 + s * std::sin(b)}}),
                     Color::hex("2f5899"));
        });
    }
    // A 256-pixel tile gives the item a square of 128.
    const int side = static_cast<int>(std::lround(kItemShare * s));
    Canvas art(side, side);
    // The item gets a smaller canvas of its own, not a scaled context. It can lay itself out by
    // c.width() as if it were the whole picture, and inkOf picks a style for the smaller size.
    item(art);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Centred and painted pixel for pixel: at 256 the offset is (256 - 128) / 2 = 64 on both axes.
    cairo_set_source_surface(cr, art.surface(), (s - side) / 2, (s - side) / 2);
    cairo_paint(cr);
    cairo_restore(cr);
}

void goldenGunArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    const Color gold = Color::hex("ffc83a");
    ink.shape(roundRect(s * 0.14, s * 0.34, s * 0.72, s * 0.18, s * 0.04), gold);
    // The grip turns about a point near its upper end, so it leans while that end stays on the
    // barrel.
    ink.shape(turned(roundRect(s * 0.2, s * 0.46, s * 0.18, s * 0.36, s * 0.05), 0.25, s * 0.29, s * 0.5),
              gold.darker(0.1));
    ink.stroke(curve({{s * 0.4, s * 0.52}, {s * 0.44, s * 0.62}, {s * 0.5, s * 0.52}}), inkColor(), s * 0.03);
    ink.fill(rect(s * 0.2, s * 0.38, s * 0.6, s * 0.03), Color::white(0.5));
}

void powerArt(Canvas& c, const Ctx& x, const char* sword, double width, double angle) {
    const double s = c.width();
    // `width` is a share of the item's square, not of the tile: 0.3 on a 256 tile means 0.3 of
    // 128, about 38 pixels.
    swordPicture(c.cr(), *x.catalogue, sword, s / 2, s / 2, s * width, angle);
}
void goldenGun(Canvas& c, const Ctx&) { onItemTile(c, goldenGunArt); }
void katanaPower(Canvas& c, const Ctx& x) {
    // Capturing by reference is enough, because onItemTile calls the function before it returns
    // and does not keep it.
    onItemTile(c, [&](Canvas& art) { powerArt(art, x, "Swords/golden_katana.png", 0.3, M_PI / 4); });
}
void starPower(Canvas& c, const Ctx& x) {
    onItemTile(c, [&](Canvas& art) { powerArt(art, x, "Swords/golden_shuriken.png", 0.7, 0.3); });
}
void superGrenadePower(Canvas& c, const Ctx& x) {
    onItemTile(c, [&](Canvas& art) { powerArt(art, x, "Characters/weapon_super_grenade.png", 0.76, 0); });
}

void reloadArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    for (int i = 0; i < 3; ++i) {
        const double x = s * (0.3 + 0.2 * i);
        ink.shape(roundRect4(x - s * 0.07, s * 0.22, s * 0.14, s * 0.56, s * 0.07, s * 0.07, 4, 4),
                  Color::hex("e0a020"));
        // The casing covers the lower part of the round down to the same 0.78 s and paints over
        // its line, so the outline is drawn again next with the same measures.
        ink.fill(rect(x - s * 0.07, s * 0.62, s * 0.14, s * 0.16), Color::hex("c9d1d8"));
        ink.outline(roundRect4(x - s * 0.07, s * 0.22, s * 0.14, s * 0.56, s * 0.07, s * 0.07, 4, 4));
    }
}

void launcherArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    // The launcher is laid out level, and its four parts turn by the same angle about the same
    // centre. A new part needs both to stay attached.
    ink.shape(turned(roundRect(s * 0.08, s * 0.4, s * 0.84, s * 0.2, s * 0.04), -0.35, s / 2, s / 2),
              Color::hex("43613e"));
    ink.shape(turned(rect(s * 0.12, s * 0.38, s * 0.08, s * 0.24), -0.35, s / 2, s / 2),
              Color::hex("31402c"));
    ink.shape(turned(rect(s * 0.8, s * 0.38, s * 0.08, s * 0.24), -0.35, s / 2, s / 2), Color::hex("31402c"));
    ink.shape(turned(roundRect(s * 0.44, s * 0.58, s * 0.08, s * 0.2, 4), -0.35, s / 2, s / 2),
              Color::hex("31402c"));
}

void reload(Canvas& c, const Ctx&) { onItemTile(c, reloadArt); }
void launcher(Canvas& c, const Ctx&) { onItemTile(c, launcherArt); }

void shopBanner(Canvas& c, const Ctx& x) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    // As on the splash, one colour for sky and floor and a floor line at the bottom edge give a
    // plain ground.
    backdrop(ink, w, h, Color::hex("ff9a2a"), Color::hex("ff9a2a"), h, w / 2, h / 2);
    // The sizes follow the height of this wide strip: 112, 240 and 224 pixels at 400 high.
    swordPicture(c.cr(), *x.catalogue, "Swords/golden_katana.png", w * 0.3, h * 0.5, h * 0.28, M_PI / 4);
    swordPicture(c.cr(), *x.catalogue, "Swords/golden_shuriken.png", w * 0.5, h * 0.5, h * 0.6, 0.2);
    swordPicture(c.cr(), *x.catalogue, "Characters/weapon_super_grenade.png", w * 0.7, h * 0.52, h * 0.56, 0);
}

void coinPileArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    coinStack(ink, s * 0.3, s * 0.86, s * 0.18, 3);
    coinStack(ink, s * 0.7, s * 0.86, s * 0.18, 4);
    // The tallest stack is painted last and stands a little lower, which puts it in front of the
    // other two.
    coinStack(ink, s * 0.5, s * 0.9, s * 0.2, 6);
}
void coinFewArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    coin(ink, s * 0.38, s * 0.56, s * 0.24);
    coin(ink, s * 0.62, s * 0.44, s * 0.24);
}
void coinBagArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ink.shape(blob({{s * 0.5, s * 0.3},
                    {s * 0.84, s * 0.62},
                    {s * 0.72, s * 0.9},
                    {s * 0.28, s * 0.9},
                    {s * 0.16, s * 0.62}}),
              Color::hex("b08a5a"));
    ink.shape(polygon({{s * 0.38, s * 0.14}, {s * 0.62, s * 0.14}, {s * 0.54, s * 0.3}, {s * 0.46, s * 0.3}}),
              Color::hex("b08a5a"));
    // The tie runs from 0.28 to 0.33 and hides the seam at 0.3, where the neck meets the bag.
    ink.shape(rect(s * 0.4, s * 0.28, s * 0.2, s * 0.05), Color::hex("7a4a2a"));
    coin(ink, s * 0.5, s * 0.64, s * 0.14);
}
void coinSafeArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    ink.shape(roundRect(s * 0.14, s * 0.14, s * 0.72, s * 0.72, s * 0.06), Color::hex("6f7880"));
    ink.shape(roundRect(s * 0.22, s * 0.22, s * 0.56, s * 0.56, s * 0.04), Color::hex("8e979f"));
    ink.shape(circle(s * 0.5, s * 0.5, s * 0.14), Color::hex("c9d1d8"));
    // Four lines through the centre, 45 degrees apart, make eight spokes. They reach 0.12 s from
    // it and so end inside the dial's radius of 0.14 s.
    for (int i = 0; i < 4; ++i)
        ink.stroke(
            turned(polyline({{s * 0.5, s * 0.38}, {s * 0.5, s * 0.62}}), i * M_PI / 4, s * 0.5, s * 0.5),
            inkColor(), 5);
    coinStack(ink, s * 0.8, s * 0.92, s * 0.12, 3);
}
void coinSuitcaseArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    // The handle goes first: its lower end at 0.34 lies behind the case, which starts at 0.28.
    ink.shape(roundRect(s * 0.38, s * 0.18, s * 0.24, s * 0.16, s * 0.05), Color::hex("3a2a20"));
    ink.shape(roundRect(s * 0.1, s * 0.28, s * 0.8, s * 0.56, s * 0.06), Color::hex("7a4a2a"));
    ink.shape(rect(s * 0.1, s * 0.48, s * 0.8, s * 0.06), Color::hex("5a3a22"));
    ink.shape(rect(s * 0.44, s * 0.44, s * 0.12, s * 0.14), Color::hex("e0b040"));
    coin(ink, s * 0.78, s * 0.78, s * 0.12);
}
void oneTicketArt(Canvas& c) {
    ticket(inkOf(c), c.width() / 2, c.width() / 2, c.width() * 0.8, -0.25);
}
void manyTicketsArt(Canvas& c) {
    const Ink ink = inkOf(c);
    const double s = c.width();
    // The tickets fan out in steps of 0.3 radians, the later ones over the earlier.
    ticket(ink, s * 0.42, s * 0.38, s * 0.66, -0.4);
    ticket(ink, s * 0.5, s * 0.52, s * 0.66, -0.1);
    ticket(ink, s * 0.58, s * 0.66, s * 0.66, 0.2);
}
void coinPile(Canvas& c, const Ctx&) { onItemTile(c, coinPileArt); }
void coinFew(Canvas& c, const Ctx&) { onItemTile(c, coinFewArt); }
void coinBag(Canvas& c, const Ctx&) { onItemTile(c, coinBagArt); }
void coinSafe(Canvas& c, const Ctx&) { onItemTile(c, coinSafeArt); }
void coinSuitcase(Canvas& c, const Ctx&) { onItemTile(c, coinSuitcaseArt); }
void oneTicket(Canvas& c, const Ctx&) { onItemTile(c, oneTicketArt); }
void manyTickets(Canvas& c, const Ctx&) { onItemTile(c, manyTicketsArt); }

// --- Mini games ----------------------------------------------------------------------------------

void miniCoin(Canvas& c, const Ctx&) {
    coin(inkOf(c), c.width() / 2, c.height() / 2, c.width() * 0.42);
}

void flappyBullet(Canvas& c, bool wingsUp) {
    const Ink ink = inkOf(c);
    const double w = c.width(), h = c.height();
    // The two pictures differ only in this tip: 0.06 h or 0.94 h, mirrored about the middle. The
    // wing is painted before the body, which hides its root.
    ink.shape(polygon({{w * 0.42, h * 0.5}, {w * 0.22, wingsUp ? h * 0.06 : h * 0.94}, {w * 0.56, h * 0.5}}),
              kWhite);
    ink.shape(roundRect4(w * 0.12, h * 0.3, w * 0.76, h * 0.4, 6, h * 0.2, h * 0.2, 6), Color::hex("ffc21a"));
    ink.shape(rect(w * 0.12, h * 0.3, w * 0.16, h * 0.4), Color::hex("e0a020"));
    ink.fill(circle(w * 0.68, h * 0.44, h * 0.05), inkColor());
}
void flappyBulletUp(Canvas& c, const Ctx&) {
    flappyBullet(c, true);
}
void flappyBulletDown(Canvas& c, const Ctx&) {
    flappyBullet(c, false);
}

// One picture with a drawing function of its own. `function` is that function's name as text, and
// `rule` is the sizing note handed on to the recipe.
struct Row {
    const char* name;
    const char* function;
    void (*draw)(Canvas&, const Ctx&);
    int width, height;
    bool tinted;
    const char* rule;
};

// A picture drawn by modeScene: instead of a function the row names the scene and its two colours.
struct TileRow {
    const char* name;
    Mode mode;
    const char* sky;
    const char* floor;
    int width, height;
    const char* rule;
};

const char* const kCounter = "counter icon: s x s";
const char* const kItem = "shop and reward item: a square w x w";
const char* const kPack = "coin, ticket or power-up item on its tile: covers a shop card, w x w elsewhere";
// interfaceRecipes compares this pointer, not the text, to decide on a title band. A row must use
// the constant itself; a literal with the same words is not certain to match.
const char* const kTile = "home tile: fitted to cover the tile, drawn for a 1080-wide screen";
const char* const kCard = "card tile: fitted to its card";
// A mini-game card is 5 : 4 and fits its picture by width: the picture fills it, title band too.
const char* const kGameCard = "mini-game card (5 : 4, fills the card)";
// The new-mode popup fits its picture by width into a window of 10 : 7 under the title.
const char* const kAnnouncement = "new-mode popup (10 : 7, fills its window) and home tile";

#define KIT(f) #f, f
// The rows become recipes in this order. The size given here is the canvas the drawing gets, and
// the drawings take their proportions from it.
const Row kRows[] = {
    // clang-format off
    {"Misc/coins.png", KIT(coins), 128, 128, false, kCounter},
    {"Misc/ticket.png", KIT(ticketPicture), 128, 128, false, kCounter},
    {"Misc/tickets.png", KIT(tickets), 128, 128, false, kCounter},
    {"Misc/victory.png", KIT(victory), 128, 128, false, kCounter},
    {"Misc/xp_icon.png", KIT(experience), 128, 128, true, kCounter},
    {"Symbols/switch_off.png", KIT(switchOff), 160, 96, false, "consent switch"},
    {"Symbols/switch_on.png", KIT(switchOn), 160, 96, false, "consent switch"},
    {"Symbols/warning.png", KIT(warning), 160, 160, false, "consent warning: img x img"},
    {"Misc/title.png", KIT(title), 720, 300, false, "home title: fitted to 0.65 W"},
    {"splash.png", KIT(splash), 512, 1110, false, "splash: scaled by the screen width / 512, covering tall screens"},
    {"Misc/tutorial_shoot.png", KIT(tutorialShoot), 640, 400, false, "tutorial popup"},
    {"Misc/tutorial_grenade.png", KIT(tutorialGrenade), 640, 400, false, "tutorial popup"},
    {"Misc/tutorial_hostage.png", KIT(tutorialHostage), 640, 400, false, "tutorial popup"},
    {"Misc/tutorial_backfire.png", KIT(tutorialBackfire), 640, 400, false, "tutorial popup"},
    {"Misc/tutorial_mission.png", KIT(tutorialMission), 640, 400, false, "tutorial popup"},
    {"Modes/normal_reward.png", KIT(rewardBox), 256, 256, false, "reward button: square"},
    {"Modes/bonus_reward.png", KIT(bonusBox), 256, 256, false, "reward category: w x w"},
    {"image/bg.png", KIT(homeBackground), 540, 960, false, "home background: stretched to W x H"},
    {"image/crlk_button.png", KIT(leaveButton), 360, 124, false, "exit button: at (H / W) / 1.775 x 0.5, a third of a 540-point width; two fit the card"},
    {"image/jxyx_button.png", KIT(stayButton), 360, 124, false, "exit button: at (H / W) / 1.775 x 0.5, a third of a 540-point width; two fit the card"},
    {"image/ui_yhxy.png", KIT(agreement), 20, 20, false, "settings link: at scale 1.8 it stays in the 70-point band"},
    {"image/ui_yszc.png", KIT(privacy), 20, 20, false, "settings link: at scale 1.8 it stays in the 70-point band"},
    {"Social/facebook.png", KIT(speechBubble), 160, 160, false, "connect row"},
    {"Social/instagram.png", KIT(camera), 160, 160, false, "connect row"},
    {"Social/twitter.png", KIT(megaphone), 160, 160, false, "connect row"},
    {"Social/youtube.png", KIT(screen), 160, 160, false, "connect row"},
    {"Social/website.png", KIT(globe), 160, 160, false, "connect row"},
    {"Gashapon/gashapon.png", KIT(gashapon), 512, 512, false, "gashapon machine: m x m"},
    {"Gashapon/gashapon_ball.png", KIT(capsuleBall), 128, 128, false, "gashapon capsule: c x c"},
    {"Misc/games_daily_reward.png", KIT(gamesReward), 256, 256, false, kItem},
    {"PowerUps/golden_gun_2.png", KIT(goldenGun), 256, 256, false, kPack},
    {"PowerUps/golden_katana_powerups.png", KIT(katanaPower), 256, 256, false, kPack},
    {"PowerUps/golden_shuriken_powerups.png", KIT(starPower), 256, 256, false, kPack},
    {"PowerUps/reload.png", KIT(reload), 256, 256, false, kPack},
    {"PowerUps/rocket_launcher.png", KIT(launcher), 256, 256, false, kPack},
    {"PowerUps/super_grenade.png", KIT(superGrenadePower), 256, 256, false, kPack},
    {"PowerUps/shop_image.png", KIT(shopBanner), 1080, 400, false, "shop banner: fitted to W"},
    {"Shop/shop_coin_pile.png", KIT(coinPile), 256, 256, false, kPack},
    {"Shop/shop_coins.png", KIT(coinFew), 256, 256, false, kPack},
    {"Shop/shop_ticket.png", KIT(oneTicket), 256, 256, false, kPack},
    {"Shop/shop_tickets.png", KIT(manyTickets), 256, 256, false, kPack},
    {"Shop/shop_coin_bag.png", KIT(coinBag), 256, 256, false, kPack},
    {"Shop/shop_coin_safe.png", KIT(coinSafe), 256, 256, false, kPack},
    {"Shop/shop_coin_suitcase.png", KIT(coinSuitcase), 256, 256, false, kPack},
    {"Misc/coin.png", KIT(miniCoin), 128, 128, false, "mini-game coin: p x p"},
    {"Misc/flappy_bullet.png", KIT(flappyBulletUp), 128, 64, false, "flappy bullet: the bullet size"},
    {"Misc/flappy_bullet_2.png", KIT(flappyBulletDown), 128, 64, false, "flappy bullet: the bullet size"},
    // clang-format on
};
#undef KIT

// The same scene can appear at 960 x 600 and at 480 x 300. Positions scale with the size, but
// stroke widths and offsets given in pixels do not, so check a changed scene at both.
const TileRow kTiles[] = {
    // clang-format off
    {"Modes/classic_mode_main.png", Mode::Classic, "fdc500", "c9a66b", 960, 600, kTile},
    {"Modes/shuriken_mode_main.png", Mode::Shuriken, "3ecdff", "7c8e95", 960, 600, kTile},
    {"Modes/grenade_mode_main.png", Mode::Grenade, "ffad3c", "ceb570", 960, 600, kTile},
    {"Modes/hostage_mode_main.png", Mode::Hostage, "9eddea", "6f6359", 960, 600, kTile},
    {"Modes/backfire_mode_main.png", Mode::Backfire, "fca0b9", "584a44", 960, 600, kTile},
    {"Modes/mission_mode_main.png", Mode::Mission, "5d6776", "657080", 960, 600, kTile},
    {"Modes/skin_mode_v2.png", Mode::Skins, "f4d6a0", "c98a4a", 960, 600, kTile},
    {"Modes/season_mode.png", Mode::Season, "3a2a4e", "2a2131", 960, 600, kTile},
    {"Shop/shop_mode.png", Mode::Shop, "89e66c", "78944a", 960, 600, kTile},
    {"Modes/games_mode.png", Mode::Games, "24d6ff", "3d5a80", 960, 672, kAnnouncement},
    {"Modes/shuriken_mode.png", Mode::Shuriken, "00e0ff", "d19d60", 960, 672, kAnnouncement},
    {"Modes/hitlist_default.png", Mode::Hitlist, "877755", "895d3d", 640, 400, "tutorial popup"},
    {"Misc/bbtan_game.png", Mode::Bulletz, "152d59", "2a3560", 480, 384, kGameCard},
    {"Misc/flip_game.png", Mode::Flip, "9b69b1", "5e656e", 480, 384, kGameCard},
    {"Misc/flappy_game.png", Mode::Flappy, "00e0ff", "a8cc6d", 480, 384, kGameCard},
    {"Modes/bbtan_game.png", Mode::Bulletz, "2f5fa8", "1f2638", 480, 300, kCard},
    {"Modes/flip_game.png", Mode::Flip, "e158bf", "6b2a5a", 480, 300, kCard},
    {"Modes/flappy_game.png", Mode::Flappy, "3ecdff", "8cc84d", 480, 300, kCard},
    {"Modes/classic_mode_operation.png", Mode::Classic, "ffd94e", "669f2a", 480, 300, kCard},
    {"Modes/grenade_mode_operation.png", Mode::Grenade, "ffad3c", "edd38d", 480, 300, kCard},
    {"Modes/hostage_mode_operation.png", Mode::Hostage, "9eddea", "393732", 480, 300, kCard},
    {"Modes/backfire_mode_operation.png", Mode::Backfire, "fca0b9", "584a44", 480, 300, kCard},
    {"Modes/mix_mode_operation.png", Mode::Mix, "24d6ff", "7c8e95", 480, 300, kCard},
    {"Modes/halloween_season.png", Mode::Season, "3a2a4e", "2a2131", 480, 300, kCard},
    {"Modes/hitlist_menu.png", Mode::Hitlist, "5d6776", "465061", 480, 300, kCard},
    {"Modes/operation_default.png", Mode::Operation, "a0cbd5", "765140", 480, 300, kCard},
    // clang-format on
};

}  // namespace

std::vector<Recipe> interfaceRecipes(const Catalogue& catalogue) {
    // The cast is made once here and copied into the recipes with the context, so drawing does not
    // work it out again. The catalogue is kept by address: the caller must keep it alive while the
    // recipes are in use.
    Ctx context{&catalogue, Cast::from(catalogue)};
    std::vector<Recipe> out;
    for (const Row& row : kRows) {
        // The function pointer is copied for the lambda, which then needs nothing from the loop.
        auto draw = row.draw;
        out.push_back({row.name,
                       row.function,
                       {row.width, row.height},
                       row.rule,
                       row.tinted,
                       [draw, context](Canvas& c) { draw(c, context); }});
    }
    for (const TileRow& row : kTiles) {
        // A home tile and the new-mode popup write their title near the picture's top edge; the
        // skin tile centres its own.
        const bool titled = (row.rule == kTile || row.rule == kAnnouncement) && row.mode != Mode::Skins;
        // A titled tile gives its top 0.32 to the band, if its sky is too light for white text;
        // the cards, the tutorial popup and the skin tile get 0, and modeScene skips the band.
        const TileLook look{row.mode, row.sky, row.floor, titled ? 0.32 : 0.0};
        // These recipes share one function name and are never tinted; what sets them apart is the
        // look, which the lambda holds by value.
        out.push_back(
            {row.name, "modeScene", {row.width, row.height}, row.rule, false, [look, context](Canvas& c) {
                 modeScene(c, context, look);
             }});
    }
    return out;
}

}  // namespace pictures
