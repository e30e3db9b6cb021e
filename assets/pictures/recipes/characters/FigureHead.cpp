// Heads: the face fills the head box of the template's layout; hair and headgear may reach into the
// margin around it (the game draws the head picture into the head box grown by its margin), but
// never to the picture's edge.
#include "kit/Random.h"
#include "recipes/characters/Figure.h"
#include "recipes/characters/FigureScale.h"

#include <algorithm>
#include <cmath>

namespace pictures {

Color heroMarkColor() {
    return Color::hex("ffc21a");
}

namespace {

struct Face {
    double cx, cy, rx, ry;  // the face's ellipse
    double top;             // top of the head box
    double boxW, boxH;
    double eyeY, eyeDx, mouthY;
};

Face faceFor(const FigureLayout& l, HeadShape shape) {
    Face f;
    const double m = l.margin;
    f.boxW = l.headW;
    f.boxH = l.headH;
    f.top = m;
    f.cx = m + l.headW / 2;
    f.cy = m + l.headH * 0.56;
    f.rx = l.headW * 0.47;
    f.ry = l.headH * 0.44;
    if (shape == HeadShape::Oval) f.rx = l.headW * 0.42;
    if (shape == HeadShape::Pumpkin) f.rx = l.headW * 0.52;
    f.eyeY = f.cy - l.headH * 0.03;
    f.eyeDx = l.headW * 0.19;
    f.mouthY = f.cy + l.headH * 0.25;
    return f;
}

class HeadPainter {
  public:
    HeadPainter(const Ink& ink, const Face& face, const HeadLook& look, bool dead)
        : ink_(ink), f_(face), h_(look), dead_(dead), rng_(look.seed) {}

    void draw() {
        backHair();
        backGear();
        face();
        frontHair();
        if (h_.shape != HeadShape::Blank) {
            eyes();
            mouth();
        }
        beard();
        gear();
        if (h_.hero) heroBand();
    }

  private:
    Color hair() const { return h_.hairColor; }
    Color beardColor() const { return h_.beardColor.a > 0 ? h_.beardColor : h_.hairColor; }
    double line() const { return ink_.style().outline; }

    Path facePath() const {
        const double cx = f_.cx, cy = f_.cy, rx = f_.rx, ry = f_.ry;
        switch (h_.shape) {
            case HeadShape::Square:
            case HeadShape::Robot:
                return roundRect(cx - rx, cy - ry, 2 * rx, 2 * ry, rx * 0.3);
            case HeadShape::Skull:
                return both(ellipse(cx, cy - ry * 0.12, rx, ry * 0.86),
                            roundRect(cx - rx * 0.55, cy + ry * 0.3, rx * 1.1, ry * 0.7, rx * 0.2));
            case HeadShape::Alien:
                return blob({{cx, cy - ry * 1.1},
                             {cx + rx * 1.05, cy - ry * 0.5},
                             {cx + rx * 0.75, cy + ry * 0.45},
                             {cx, cy + ry},
                             {cx - rx * 0.75, cy + ry * 0.45},
                             {cx - rx * 1.05, cy - ry * 0.5}});
            case HeadShape::Poop:
                return both(both(ellipse(cx, cy + ry * 0.55, rx * 1.02, ry * 0.45),
                                 ellipse(cx, cy + ry * 0.02, rx * 0.8, ry * 0.4)),
                            blob({{cx - rx * 0.5, cy - ry * 0.3},
                                  {cx, cy - ry * 0.95},
                                  {cx + rx * 0.55, cy - ry * 0.3}}));
            case HeadShape::Chicken:
                return ellipse(cx, cy, rx * 0.92, ry);
            default:
                return ellipse(cx, cy, rx, ry);
        }
    }

    void face() {
        const double cx = f_.cx, cy = f_.cy, rx = f_.rx, ry = f_.ry;
        const Color skin = h_.skin;
        if (h_.shape == HeadShape::Pumpkin) {
            ink_.shape(rect(cx - 6, cy - ry - 16, 12, 22), Color::hex("4d7a2e"));
            ink_.shape(ellipse(cx - rx * 0.45, cy, rx * 0.6, ry), skin.darker(0.08));
            ink_.shape(ellipse(cx + rx * 0.45, cy, rx * 0.6, ry), skin.darker(0.08));
            ink_.shape(ellipse(cx, cy, rx * 0.55, ry * 1.02), skin);
            return;
        }
        if (h_.shape == HeadShape::Pig) {
            for (int side = -1; side <= 1; side += 2)
                ink_.shape(polygon({{cx + side * rx * 0.5, cy - ry * 0.7},
                                    {cx + side * rx * 1.0, cy - ry * 1.1},
                                    {cx + side * rx * 0.95, cy - ry * 0.35}}),
                           skin.darker(0.1));
        }
        if (h_.shape == HeadShape::Round || h_.shape == HeadShape::Oval) {
            // Ears.
            ink_.shape(ellipse(cx - rx * 0.98, cy + ry * 0.05, rx * 0.16, ry * 0.2), skin);
            ink_.shape(ellipse(cx + rx * 0.98, cy + ry * 0.05, rx * 0.16, ry * 0.2), skin);
        }
        const Path path = facePath();
        ink_.shaded(path, skin);
        if (h_.shape == HeadShape::Poop) {
            ink_.stroke(
                curve(
                    {{cx - rx * 0.8, cy + ry * 0.22}, {cx, cy + ry * 0.34}, {cx + rx * 0.8, cy + ry * 0.22}}),
                inkColor(), line() * 0.6);
            ink_.stroke(curve({{cx - rx * 0.55, cy - ry * 0.28},
                               {cx, cy - ry * 0.2},
                               {cx + rx * 0.55, cy - ry * 0.28}}),
                        inkColor(), line() * 0.6);
        }
        if (h_.shape == HeadShape::Robot) {
            ink_.stroke(polyline({{cx - rx, cy + ry * 0.2}, {cx + rx, cy + ry * 0.2}}), skin.darker(0.3),
                        line() * 0.5);
            for (int k = -1; k <= 1; k += 2)
                ink_.fill(circle(cx + k * rx * 0.8, cy - ry * 0.75, 3.5), skin.darker(0.35));
        }
        if (h_.shape == HeadShape::Tree) {
            ink_.clipped(path, [&]() {
                for (double x = cx - rx; x < cx + rx; x += 14)
                    ink_.stroke(curve({{x, cy - ry}, {x + 3, cy}, {x - 2, cy + ry}}), skin.darker(0.22), 2.4);
            });
        }
        ink_.outline(path);
        if (h_.blush && !dead_) {
            ink_.fill(ellipse(cx - f_.eyeDx * 1.35, f_.mouthY - 10, 9, 5),
                      Color::hex("f28b8b").withAlpha(0.6));
            ink_.fill(ellipse(cx + f_.eyeDx * 1.35, f_.mouthY - 10, 9, 5),
                      Color::hex("f28b8b").withAlpha(0.6));
        }
        if (h_.scar) {
            ink_.stroke(polyline({{cx + f_.eyeDx * 0.6, f_.eyeY - 18}, {cx + f_.eyeDx * 1.3, f_.eyeY + 14}}),
                        skin.darker(0.4), 3);
        }
        if (h_.shape == HeadShape::Pig) {
            // The snout sits in the middle of the face.
        }
    }

    void eye(double x, double y) {
        const Color ink = h_.eyeColor;
        if (dead_) {
            const double r = 7;
            ink_.stroke(polyline({{x - r, y - r}, {x + r, y + r}}), ink, 4.2);
            ink_.stroke(polyline({{x + r, y - r}, {x - r, y + r}}), ink, 4.2);
            return;
        }
        switch (h_.eyes) {
            case Eyes::Dots:
                ink_.fill(ellipse(x, y, 5.5, 7), ink);
                break;
            case Eyes::Round:
                ink_.shape(ellipse(x, y, 11, 12), Color::white());
                ink_.fill(circle(x + 2, y + 1, 5.5), ink);
                break;
            case Eyes::Angry:
                ink_.fill(ellipse(x, y + 1, 5.5, 6.5), ink);
                break;
            case Eyes::Sleepy:
                ink_.stroke(curve({{x - 8, y}, {x, y + 4}, {x + 8, y}}), ink, 3.5);
                break;
            case Eyes::Glow:
                ink_.fill(ellipse(x, y, 9, 7), ink);
                ink_.fill(ellipse(x - 2, y - 2, 3, 2.5), Color::white(0.9));
                break;
            case Eyes::Slits:
                ink_.fill(roundRect(x - 8, y - 3, 16, 6, 3), ink);
                break;
            case Eyes::Lashes:
                ink_.fill(ellipse(x, y, 5.5, 7), ink);
                ink_.stroke(polyline({{x + 4, y - 6}, {x + 9, y - 10}}), ink, 2.5);
                ink_.stroke(polyline({{x - 4, y - 6}, {x - 9, y - 10}}), ink, 2.5);
                break;
            default:
                ink_.fill(ellipse(x, y, 5.5, 7), ink);
                break;
        }
    }

    void eyes() {
        const double cx = f_.cx, y = f_.eyeY, dx = f_.eyeDx;
        if (h_.shape == HeadShape::Skull) {
            ink_.fill(ellipse(cx - dx, y, 13, 14), inkColor());
            ink_.fill(ellipse(cx + dx, y, 13, 14), inkColor());
            ink_.fill(polygon({{cx, y + 18}, {cx - 6, y + 30}, {cx + 6, y + 30}}), inkColor());
            if (!dead_) {
                ink_.fill(circle(cx - dx, y, 3.5), h_.eyeColor);
                ink_.fill(circle(cx + dx, y, 3.5), h_.eyeColor);
            } else {
                eye(cx - dx, y);
                eye(cx + dx, y);
            }
            return;
        }
        if (h_.shape == HeadShape::Pumpkin && !dead_) {
            for (int k = -1; k <= 1; k += 2)
                ink_.fill(
                    polygon({{cx + k * dx - 11, y + 8}, {cx + k * dx + 11, y + 8}, {cx + k * dx, y - 10}}),
                    inkColor());
            return;
        }
        const bool covered = h_.eyes == Eyes::Visor || h_.eyes == Eyes::Shades || h_.eyes == Eyes::Glasses;
        if (covered && !dead_) {
            if (h_.eyes == Eyes::Visor) {
                ink_.shape(roundRect(cx - f_.rx * 0.78, y - 11, f_.rx * 1.56, 22, 10), h_.eyeColor);
                ink_.fill(roundRect(cx - f_.rx * 0.6, y - 6, f_.rx * 0.5, 5, 2.5), Color::white(0.7));
                return;
            }
            if (h_.eyes == Eyes::Shades) {
                ink_.shape(roundRect(cx - dx - 15, y - 9, 30, 18, 7), h_.eyeColor);
                ink_.shape(roundRect(cx + dx - 15, y - 9, 30, 18, 7), h_.eyeColor);
                ink_.stroke(polyline({{cx - dx + 15, y - 4}, {cx + dx - 15, y - 4}}), inkColor(), 3);
                return;
            }
            // Glasses: rims over the eyes.
            ink_.fill(ellipse(cx - dx, y, 5, 6.5), inkColor());
            ink_.fill(ellipse(cx + dx, y, 5, 6.5), inkColor());
            ink_.stroke(circle(cx - dx, y, 13), h_.eyeColor, 3.5);
            ink_.stroke(circle(cx + dx, y, 13), h_.eyeColor, 3.5);
            ink_.stroke(polyline({{cx - dx + 13, y}, {cx + dx - 13, y}}), h_.eyeColor, 3.5);
            return;
        }
        if (h_.eyes == Eyes::Patch && !dead_) {
            eye(cx + dx, y);
            ink_.shape(ellipse(cx - dx, y, 13, 12), inkColor().lighter(0.1));
            ink_.stroke(polyline({{cx - f_.rx, y - 22}, {cx + f_.rx * 0.9, y - 30}}), inkColor(), 3);
            return;
        }
        eye(cx - dx, y);
        eye(cx + dx, y);
        // Brows.
        if (h_.eyes == Eyes::Angry && !dead_) {
            ink_.stroke(polyline({{cx - dx - 11, y - 16}, {cx - dx + 9, y - 9}}), inkColor(), 4.5);
            ink_.stroke(polyline({{cx + dx + 11, y - 16}, {cx + dx - 9, y - 9}}), inkColor(), 4.5);
        }
    }

    void mouth() {
        const double cx = f_.cx, y = f_.mouthY;
        const Color ink = inkColor();
        Mouth kind = h_.mouth;
        if (kind == Mouth::Beak) {
            const Color beak = Color::hex("f5a623");
            ink_.shape(polygon({{cx - 16, y - 18}, {cx + 16, y - 18}, {cx, y + (dead_ ? 4 : 2)}}), beak);
            if (dead_)
                ink_.shape(polygon({{cx - 12, y - 8}, {cx + 12, y - 8}, {cx + 2, y + 12}}),
                           beak.darker(0.15));
            ink_.shape(ellipse(cx, y + 16, 8, 11), Color::hex("e0413a"));
            return;
        }
        if (kind == Mouth::Snout) {
            ink_.shape(ellipse(cx, y - 10, 20, 14), h_.skin.darker(0.12));
            ink_.fill(ellipse(cx - 7, y - 10, 3.5, 5), ink);
            ink_.fill(ellipse(cx + 7, y - 10, 3.5, 5), ink);
            if (dead_)
                ink_.shape(ellipse(cx, y + 10, 9, 6), h_.mouthInside);
            else
                ink_.stroke(curve({{cx - 10, y + 8}, {cx, y + 12}, {cx + 10, y + 8}}), ink, 3.5);
            return;
        }
        if (h_.shape == HeadShape::Pumpkin && !dead_) {
            std::vector<Point> p;
            for (int k = 0; k <= 8; ++k) p.push_back({cx - 28 + k * 7, y - 4 + (k % 2 ? 8 : 0)});
            for (int k = 8; k >= 0; --k) p.push_back({cx - 28 + k * 7, y + 10 - (k == 0 || k == 8 ? 10 : 0)});
            ink_.fill(polygon(p), ink);
            return;
        }
        if (dead_) {
            // Slack: a drooping open mouth with the tongue out.
            const Path open = blob(
                {{cx - 16, y - 2}, {cx - 4, y - 5}, {cx + 14, y - 1}, {cx + 8, y + 11}, {cx - 10, y + 10}});
            ink_.shape(open, h_.mouthInside);
            ink_.shape(roundRect4(cx, y + 3, 12, 15, 2, 2, 6, 6), Color::hex("e26d7a"));
            return;
        }
        switch (kind) {
            case Mouth::Smile:
                ink_.stroke([cx, y](cairo_t* cr) { cairo_arc(cr, cx, y - 14, 17, M_PI * 0.22, M_PI * 0.78); },
                            ink, 4);
                break;
            case Mouth::Flat:
                ink_.stroke(polyline({{cx - 11, y}, {cx + 11, y}}), ink, 4);
                break;
            case Mouth::Frown:
                ink_.stroke([cx, y](cairo_t* cr) { cairo_arc(cr, cx, y + 16, 16, M_PI * 1.25, M_PI * 1.75); },
                            ink, 4);
                break;
            case Mouth::Grin:
                ink_.shape(roundRect4(cx - 17, y - 6, 34, 15, 3, 3, 10, 10), Color::white());
                ink_.stroke(polyline({{cx - 15, y + 1}, {cx + 15, y + 1}}), ink, 2);
                break;
            case Mouth::Teeth:
                ink_.shape(roundRect(cx - 15, y - 6, 30, 13, 4), Color::white());
                for (int k = -1; k <= 1; ++k)
                    ink_.stroke(polyline({{cx + k * 7.5, y - 5}, {cx + k * 7.5, y + 6}}), ink, 2);
                break;
            case Mouth::Fangs:
                ink_.stroke([cx, y](cairo_t* cr) { cairo_arc(cr, cx, y - 14, 17, M_PI * 0.25, M_PI * 0.75); },
                            ink, 4);
                ink_.shape(polygon({{cx - 9, y}, {cx - 3, y + 1}, {cx - 6, y + 10}}), Color::white());
                ink_.shape(polygon({{cx + 9, y}, {cx + 3, y + 1}, {cx + 6, y + 10}}), Color::white());
                break;
            case Mouth::Open:
                ink_.shape(ellipse(cx, y + 2, 9, 8), h_.mouthInside);
                break;
            case Mouth::Stitched:
                ink_.stroke(polyline({{cx - 16, y}, {cx + 16, y}}), ink, 3);
                for (int k = -2; k <= 2; ++k)
                    ink_.stroke(polyline({{cx + k * 7, y - 5}, {cx + k * 7, y + 5}}), ink, 2.5);
                break;
            default:
                break;
        }
    }

    void beard() {
        if (h_.beard == Beard::None) return;
        const double cx = f_.cx, y = f_.mouthY;
        const Color c = beardColor();
        switch (h_.beard) {
            case Beard::Stubble:
                ink_.clipped(facePath(), [&]() {
                    ink_.fill(ellipse(cx, f_.cy + f_.ry * 0.75, f_.rx * 0.8, f_.ry * 0.45),
                              c.withAlpha(0.35));
                });
                break;
            case Beard::Moustache:
                ink_.shape(blob({{cx, y - 12},
                                 {cx + 20, y - 14},
                                 {cx + 24, y - 6},
                                 {cx, y - 7},
                                 {cx - 24, y - 6},
                                 {cx - 20, y - 14}}),
                           c);
                break;
            case Beard::Goatee:
                ink_.shape(blob({{cx - 10, y + 10}, {cx + 10, y + 10}, {cx, y + 26}}), c);
                break;
            case Beard::Full:
            case Beard::Long: {
                const double drop = h_.beard == Beard::Long ? 46 : 24;
                const Path b = blob({{cx - f_.rx * 0.95, f_.cy},
                                     {cx - f_.rx * 0.7, y + 4},
                                     {cx - f_.rx * 0.3, y + drop * 0.8},
                                     {cx, y + drop},
                                     {cx + f_.rx * 0.3, y + drop * 0.8},
                                     {cx + f_.rx * 0.7, y + 4},
                                     {cx + f_.rx * 0.95, f_.cy},
                                     {cx + 16, y - 8},
                                     {cx - 16, y - 8}});
                ink_.shape(b, c);
                ink_.fill(ellipse(cx, y + 2, 9, 5), dead_ ? h_.mouthInside : inkColor());
                break;
            }
            default:
                break;
        }
    }

    // Hair behind the face.
    void backHair() {
        const double cx = f_.cx, cy = f_.cy, rx = f_.rx, ry = f_.ry;
        switch (h_.hair) {
            case Hair::Long:
                ink_.shape(roundRect4(cx - rx * 1.12, cy - ry * 1.05, rx * 2.24, ry * 2.1, rx, rx, 14, 14),
                           hair());
                break;
            case Hair::Bob:
                ink_.shape(roundRect4(cx - rx * 1.1, cy - ry * 1.05, rx * 2.2, ry * 1.55, rx, rx, 18, 18),
                           hair());
                break;
            case Hair::Ponytail:
                ink_.shape(blob({{cx + rx * 0.7, cy - ry * 0.5},
                                 {cx + rx * 1.35, cy - ry * 0.2},
                                 {cx + rx * 1.45, cy + ry * 0.6},
                                 {cx + rx * 1.1, cy + ry * 0.15}}),
                           hair());
                break;
            case Hair::Bun:
                ink_.shape(circle(cx, cy - ry * 1.08, rx * 0.36), hair());
                break;
            case Hair::Curly:
                for (int k = 0; k < 9; ++k) {
                    const double a = M_PI + k * M_PI / 8;
                    ink_.shape(circle(cx + rx * 1.0 * std::cos(a), cy - ry * 0.1 + ry * 0.98 * std::sin(a),
                                      rx * 0.3),
                               hair());
                }
                break;
            default:
                break;
        }
    }

    // Hair over the top of the face.
    void frontHair() {
        const double cx = f_.cx, cy = f_.cy, rx = f_.rx, ry = f_.ry;
        const Color c = hair();
        if (h_.hair == Hair::None) return;
        const Path cap = [&]() -> Path {
            switch (h_.hair) {
                case Hair::Spiky: {
                    // Spikes fanning out over the crown, their roots along the hairline.
                    std::vector<Point> p{{cx - rx * 1.02, cy - ry * 0.05}};
                    const int spikes = 7;
                    for (int k = 0; k <= 2 * spikes; ++k) {
                        const double a = M_PI * 1.02 + k * M_PI * 0.96 / (2 * spikes);
                        const double r = (k % 2) ? 1.42 : 0.98;
                        p.push_back({cx + rx * r * std::cos(a), cy - ry * 0.12 + ry * r * std::sin(a)});
                    }
                    p.push_back({cx + rx * 1.02, cy - ry * 0.05});
                    p.push_back({cx + rx * 0.7, cy - ry * 0.5});
                    p.push_back({cx + rx * 0.25, cy - ry * 0.36});
                    p.push_back({cx - rx * 0.2, cy - ry * 0.52});
                    p.push_back({cx - rx * 0.7, cy - ry * 0.4});
                    return polygon(p);
                }
                case Hair::Mohawk:
                    return both(polygon({{cx - 14, cy - ry * 0.85},
                                         {cx - 8, cy - ry * 1.45},
                                         {cx, cy - ry * 1.2},
                                         {cx + 8, cy - ry * 1.5},
                                         {cx + 16, cy - ry * 1.22},
                                         {cx + 16, cy - ry * 0.85}}),
                                rect(cx - 12, cy - ry * 1.0, 24, ry * 0.2));
                case Hair::Side:
                    return blob({{cx - rx * 1.02, cy - ry * 0.1},
                                 {cx - rx * 0.9, cy - ry * 0.85},
                                 {cx, cy - ry * 1.1},
                                 {cx + rx * 0.9, cy - ry * 0.85},
                                 {cx + rx * 1.0, cy - ry * 0.2},
                                 {cx + rx * 0.3, cy - ry * 0.55},
                                 {cx - rx * 0.5, cy - ry * 0.5}});
                case Hair::Wild: {
                    std::vector<Point> p;
                    Random r(h_.seed + 11);
                    for (int k = 0; k <= 12; ++k) {
                        const double a = M_PI * 0.92 + k * M_PI * 1.16 / 12;
                        const double radius = (k % 2 == 0) ? r.range(1.22, 1.36) : 0.98;
                        p.push_back({cx + rx * radius * std::cos(a),
                                     cy - ry * 0.1 + ry * radius * 0.95 * std::sin(a)});
                    }
                    p.push_back({cx + rx * 0.5, cy - ry * 0.5});
                    p.push_back({cx - rx * 0.5, cy - ry * 0.5});
                    return polygon(p);
                }
                case Hair::Fringe:
                    return blob({{cx - rx * 1.02, cy - ry * 0.05},
                                 {cx - rx * 0.9, cy - ry * 0.9},
                                 {cx, cy - ry * 1.1},
                                 {cx + rx * 0.9, cy - ry * 0.9},
                                 {cx + rx * 1.02, cy - ry * 0.05},
                                 {cx + rx * 0.7, cy - ry * 0.42},
                                 {cx, cy - ry * 0.38},
                                 {cx - rx * 0.7, cy - ry * 0.42}});
                default:
                    return blob({{cx - rx * 1.0, cy - ry * 0.2},
                                 {cx - rx * 0.85, cy - ry * 0.85},
                                 {cx, cy - ry * 1.08},
                                 {cx + rx * 0.85, cy - ry * 0.85},
                                 {cx + rx * 1.0, cy - ry * 0.2},
                                 {cx + rx * 0.6, cy - ry * 0.55},
                                 {cx - rx * 0.6, cy - ry * 0.55}});
            }
        }();
        ink_.shape(cap, c);
    }

    void backGear() {
        const double cx = f_.cx, cy = f_.cy, rx = f_.rx, ry = f_.ry;
        if (h_.gear == Gear::Hood) ink_.shape(ellipse(cx, cy - 4, rx * 1.22, ry * 1.2), h_.gearA);
        if (h_.gear == Gear::Leaf) {
            Random r(h_.seed + 5);
            for (int k = 0; k < 9; ++k) {
                const double a = M_PI * 0.9 + k * M_PI * 1.2 / 8;
                ink_.shape(circle(cx + rx * 0.95 * std::cos(a), cy - ry * 0.35 + ry * 0.85 * std::sin(a),
                                  rx * r.range(0.32, 0.42)),
                           k % 2 ? h_.gearA : h_.gearA.darker(0.12));
            }
        }
        if (h_.gear == Gear::ClownWig) {
            for (int side = -1; side <= 1; side += 2)
                for (int k = 0; k < 3; ++k)
                    ink_.shape(circle(cx + side * rx * (1.0 + 0.1 * (k % 2)), cy - ry * 0.5 + k * ry * 0.34,
                                      rx * 0.3),
                               h_.gearA);
        }
        if (h_.gear == Gear::SpaceHelmet)
            ink_.fill(circle(cx, cy - 4, rx * 1.3), Color::hex("bfe8ff").withAlpha(0.35));
    }

    void gear() {
        const double cx = f_.cx, cy = f_.cy, rx = f_.rx, ry = f_.ry;
        const double top = cy - ry;  // top of the face
        const Color a = h_.gearA, b = h_.gearB;
        switch (h_.gear) {
            case Gear::None:
            case Gear::Hood:
            case Gear::Leaf:
                break;
            case Gear::CowboyHat:
                ink_.shape(roundRect4(cx - rx * 0.62, top - 34, rx * 1.24, 48, 18, 18, 4, 4), a);
                ink_.shape(rect(cx - rx * 0.62, top + 2, rx * 1.24, 9), b);
                ink_.shape(blob({{cx - rx * 1.45, top + 6},
                                 {cx, top + 20},
                                 {cx + rx * 1.45, top + 6},
                                 {cx + rx * 1.2, top + 18},
                                 {cx, top + 26},
                                 {cx - rx * 1.2, top + 18}}),
                           a.darker(0.06));
                break;
            case Gear::Tricorn:
                ink_.shape(polygon({{cx - rx * 1.3, top + 14},
                                    {cx, top - 34},
                                    {cx + rx * 1.3, top + 14},
                                    {cx, top + 26}}),
                           a);
                ink_.stroke(polyline({{cx - rx * 1.2, top + 14}, {cx, top + 22}, {cx + rx * 1.2, top + 14}}),
                            b, 5);
                ink_.shape(circle(cx, top - 2, 8), b);
                break;
            case Gear::Bandana: {
                const Path cloth = roundRect4(cx - rx * 1.04, top - 8, rx * 2.08, ry * 0.66, rx, rx, 6, 6);
                ink_.shaded(cloth, a);
                ink_.clipped(cloth, [&]() {
                    for (int k = 0; k < 6; ++k)
                        ink_.fill(circle(cx - rx * 0.8 + k * rx * 0.34, top + 12 + (k % 2) * 10, 4), b);
                });
                ink_.outline(cloth);
                ink_.shape(polygon({{cx + rx * 0.9, top + 20},
                                    {cx + rx * 1.5, top + 36},
                                    {cx + rx * 1.3, top + 48},
                                    {cx + rx * 0.85, top + 30}}),
                           a);
                break;
            }
            case Gear::HornHelmet:
                for (int side = -1; side <= 1; side += 2)
                    ink_.shape(blob({{cx + side * rx * 0.75, top + 14},
                                     {cx + side * rx * 1.35, top - 6},
                                     {cx + side * rx * 1.45, top - 40},
                                     {cx + side * rx * 1.2, top - 10},
                                     {cx + side * rx * 0.8, top}}),
                               b);
                ink_.shape(roundRect4(cx - rx * 1.02, top - 20, rx * 2.04, ry * 0.78, rx, rx, 4, 4), a);
                ink_.shape(rect(cx - rx * 1.06, top + ry * 0.46, rx * 2.12, 12), a.darker(0.15));
                ink_.shape(rect(cx - 6, top - 12, 12, ry * 0.95), a.darker(0.15));
                break;
            case Gear::Kabuto:
                ink_.shape(roundRect4(cx - rx * 1.18, top + 8, rx * 2.36, ry * 0.9, 8, 8, 18, 18),
                           a.darker(0.12));
                ink_.shape(roundRect4(cx - rx * 1.0, top - 20, rx * 2.0, ry * 0.8, rx, rx, 4, 4), a);
                ink_.shape(blob({{cx - 30, top - 40},
                                 {cx, top - 12},
                                 {cx + 30, top - 40},
                                 {cx + 6, top - 4},
                                 {cx - 6, top - 4}}),
                           b);
                break;
            case Gear::NinjaMask: {
                const Path mask = withHole(ellipse(cx, cy, rx * 1.03, ry * 1.03),
                                           roundRect(cx - rx * 0.86, f_.eyeY - 15, rx * 1.72, 30, 15));
                ink_.shape(mask, a);
                ink_.shape(
                    polygon(
                        {{cx + rx * 0.9, top + 24}, {cx + rx * 1.45, top + 12}, {cx + rx * 1.35, top + 34}}),
                    a);
                break;
            }
            case Gear::Crown: {
                const Path crown = polygon({{cx - rx * 0.8, top + 12},
                                            {cx - rx * 0.9, top - 30},
                                            {cx - rx * 0.45, top - 8},
                                            {cx, top - 38},
                                            {cx + rx * 0.45, top - 8},
                                            {cx + rx * 0.9, top - 30},
                                            {cx + rx * 0.8, top + 12}});
                ink_.shape(crown, a);
                for (int k = -1; k <= 1; ++k) ink_.shape(circle(cx + k * rx * 0.45, top + 2, 6), b);
                break;
            }
            case Gear::TopHat:
                ink_.shape(rect(cx - rx * 0.62, top - 36, rx * 1.24, 50), a);
                ink_.shape(rect(cx - rx * 0.62, top + 2, rx * 1.24, 9), b);
                ink_.shape(roundRect(cx - rx * 1.1, top + 10, rx * 2.2, 10, 5), a);
                break;
            case Gear::PoliceCap:
                ink_.shape(roundRect4(cx - rx * 1.02, top - 22, rx * 2.04, 38, 14, 14, 2, 2), a);
                ink_.shape(rect(cx - rx * 0.98, top + 6, rx * 1.96, 10), a.darker(0.3));
                ink_.shape(blob({{cx - rx * 0.8, top + 14},
                                 {cx + rx * 0.8, top + 14},
                                 {cx + rx * 0.5, top + 26},
                                 {cx - rx * 0.5, top + 26}}),
                           inkColor().lighter(0.15));
                ink_.shape(star(cx, top - 4, 10, 5, 5, -M_PI / 2), b);
                break;
            case Gear::FurHat:
                ink_.shape(roundRect(cx - rx * 0.95, top - 26, rx * 1.9, 40, 18), a);
                for (int side = -1; side <= 1; side += 2)
                    ink_.shape(roundRect(cx + side * rx * 0.98 - 14, top + 6, 28, ry * 0.95, 14), b);
                ink_.shape(roundRect(cx - rx * 1.08, top + 2, rx * 2.16, 18, 9), b);
                break;
            case Gear::WitchHat:
                ink_.shape(polygon({{cx - rx * 0.7, top + 10},
                                    {cx + 30, top - 38},
                                    {cx + 50, top - 28},
                                    {cx + rx * 0.72, top + 10}}),
                           a);
                ink_.shape(rect(cx - rx * 0.68, top + 1, rx * 1.38, 9), b);
                ink_.shape(roundRect(cx - rx * 1.35, top + 8, rx * 2.7, 11, 5.5), a);
                break;
            case Gear::CrestHelmet:
                ink_.shape(blob({{cx - rx * 0.9, top - 14},
                                 {cx, top - 42},
                                 {cx + rx * 0.9, top - 14},
                                 {cx + rx * 0.5, top - 26},
                                 {cx, top - 32},
                                 {cx - rx * 0.5, top - 26}}),
                           b);
                ink_.shape(roundRect4(cx - rx * 1.02, top - 20, rx * 2.04, ry * 0.82, rx, rx, 4, 4), a);
                for (int side = -1; side <= 1; side += 2)
                    ink_.shape(roundRect(cx + side * rx * 0.88 - 10, top + ry * 0.4, 20, ry * 0.9, 8),
                               a.darker(0.08));
                break;
            case Gear::Antennae:
                for (int side = -1; side <= 1; side += 2) {
                    ink_.stroke(curve({{cx + side * 16, top + 6},
                                       {cx + side * 26, top - 18},
                                       {cx + side * 34, top - 30}}),
                                inkColor(), 4);
                    ink_.shape(circle(cx + side * 34, top - 30, 8), b);
                }
                break;
            case Gear::Bandages:
                ink_.clipped(facePath(), [&]() {
                    for (double y = top + 6; y < cy + ry; y += 15) {
                        if (std::fabs(y - f_.eyeY) < 9) continue;
                        ink_.stroke(polyline({{cx - rx, y + 4}, {cx + rx, y - 3}}), a.darker(0.25), 2.5);
                    }
                });
                break;
            case Gear::ClownWig:
                ink_.shape(circle(cx, f_.eyeY + 20, 11), b);
                break;
            case Gear::KnightHelmet: {
                const Path helmet =
                    roundRect4(cx - rx * 1.04, top - 14, rx * 2.08, ry * 2.18, rx * 0.9, rx * 0.9, 12, 12);
                ink_.shaded(helmet, a);
                ink_.fill(roundRect(cx - rx * 0.82, f_.eyeY - 6, rx * 1.64, 12, 4), inkColor());
                for (int k = 0; k < 4; ++k)
                    ink_.fill(circle(cx - 18 + k * 12, f_.mouthY + 2, 3), a.darker(0.4));
                ink_.outline(helmet);
                ink_.stroke(polyline({{cx, top - 12}, {cx, f_.eyeY - 8}}), a.darker(0.25), 4);
                // The eyes show in the slit.
                for (int side = -1; side <= 1; side += 2) {
                    if (dead_) {
                        const double x = cx + side * f_.eyeDx, y = f_.eyeY;
                        ink_.stroke(polyline({{x - 5, y - 4}, {x + 5, y + 4}}), h_.eyeColor, 3);
                        ink_.stroke(polyline({{x + 5, y - 4}, {x - 5, y + 4}}), h_.eyeColor, 3);
                    } else {
                        ink_.fill(circle(cx + side * f_.eyeDx, f_.eyeY, 3.5), h_.eyeColor);
                    }
                }
                break;
            }
            case Gear::Beanie:
                ink_.shape(roundRect4(cx - rx * 1.0, top - 24, rx * 2.0, 42, rx, rx, 4, 4), a);
                ink_.shape(rect(cx - rx * 1.04, top + 8, rx * 2.08, 14), a.darker(0.15));
                ink_.shape(circle(cx, top - 24, 10), b);
                break;
            case Gear::Cap:
                ink_.shape(roundRect4(cx - rx * 0.98, top - 18, rx * 1.96, 34, rx, rx, 3, 3), a);
                ink_.shape(blob({{cx - rx * 0.2, top + 12},
                                 {cx + rx * 1.5, top + 8},
                                 {cx + rx * 1.45, top + 18},
                                 {cx - rx * 0.2, top + 20}}),
                           a.darker(0.2));
                ink_.shape(circle(cx, top - 18, 5), b);
                break;
            case Gear::Laurel:
                for (int side = -1; side <= 1; side += 2)
                    for (int k = 0; k < 5; ++k) {
                        const double t = k / 4.0;
                        const double x = cx + side * rx * (0.2 + 0.85 * t), y = top + 4 + t * 26;
                        ink_.shape(turned(ellipse(x, y, 10, 5), side * (0.5 + t), x, y), a);
                    }
                break;
            case Gear::SpaceHelmet:
                ink_.outline(circle(cx, cy - 4, rx * 1.3));
                ink_.fill(ellipse(cx - rx * 0.6, cy - ry * 0.8, 8, 14), Color::white(0.7));
                break;
            case Gear::Horns:
                for (int side = -1; side <= 1; side += 2)
                    ink_.shape(polygon({{cx + side * rx * 0.35, top + 6},
                                        {cx + side * rx * 0.8, top - 28},
                                        {cx + side * rx * 0.7, top + 10}}),
                               a);
                break;
            case Gear::Comb:
                ink_.shape(blob({{cx - 22, top + 8},
                                 {cx - 18, top - 16},
                                 {cx - 6, top - 4},
                                 {cx, top - 26},
                                 {cx + 8, top - 6},
                                 {cx + 20, top - 20},
                                 {cx + 22, top + 8}}),
                           a);
                break;
            case Gear::Bow:
                ink_.shape(
                    polygon(
                        {{cx + rx * 0.3, top - 2}, {cx + rx * 0.95, top - 22}, {cx + rx * 0.95, top + 16}}),
                    a);
                ink_.shape(
                    polygon({{cx + rx * 0.3, top - 2}, {cx - rx * 0.3, top - 22}, {cx - rx * 0.3, top + 16}}),
                    a);
                ink_.shape(circle(cx + rx * 0.3, top - 3, 8), a.darker(0.15));
                break;
            case Gear::Headset:
                ink_.stroke(curve({{cx - rx * 1.02, cy}, {cx, top - 14}, {cx + rx * 1.02, cy}}), a, 8);
                ink_.shape(roundRect(cx - rx * 1.12, cy - 12, 18, 28, 6), a);
                ink_.shape(roundRect(cx + rx * 1.12 - 18, cy - 12, 18, 28, 6), a);
                break;
        }
    }

    // The hero mark: a gold band across the brow, its two tails streaming back to the right.
    void heroBand() {
        const double cx = f_.cx, rx = f_.rx;
        const double y = f_.eyeY - 30;
        const Color gold = heroMarkColor();
        const Path band = roundRect(cx - rx * 1.02, y - 8, rx * 2.04, 16, 6);
        ink_.clipped(both(facePath(), rect(cx - rx * 1.1, y - 9, rx * 2.2, 18)),
                     [&]() { ink_.shaded(band, gold); });
        ink_.outline(band);
        const double kx = cx + rx * 0.98;
        ink_.shape(
            blob({{kx - 6, y - 4}, {kx + 22, y + 2}, {kx + 31, y + 20}, {kx + 16, y + 12}, {kx - 4, y + 8}}),
            gold);
        ink_.shape(
            blob({{kx - 6, y}, {kx + 18, y + 18}, {kx + 21, y + 40}, {kx + 9, y + 22}, {kx - 6, y + 8}}),
            gold.darker(0.08));
        ink_.shape(circle(kx - 2, y + 2, 7), gold);
    }

    const Ink& ink_;
    Face f_;
    const HeadLook& h_;
    bool dead_;
    Random rng_;
};

}  // namespace

void drawHead(Canvas& canvas, const FigureLayout& l, const HeadLook& look, bool dead) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    const double s = canvas.width() / (l.headW + 2 * l.margin);
    cairo_scale(cr, s, s);
    const Ink ink(cr, Style::forHeight(kFigureHeight));
    HeadPainter painter(ink, faceFor(l, look.shape), look, dead);
    painter.draw();
    cairo_restore(cr);
}

}  // namespace pictures
