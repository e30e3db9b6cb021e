// The body template: torso, arms, forearms with hands, legs and lower legs with shoes, each filling
// its own region's box; the margins stay transparent so a cut part never shows its neighbour.
#include "kit/Random.h"
#include "recipes/characters/Figure.h"
#include "recipes/characters/FigureScale.h"
#include "themes/character/CharacterTheme.h"

#include <algorithm>
#include <cmath>

namespace pictures {

FigureLayout FigureLayout::at(float height) {
    CharacterTheme theme;
    theme.updateSizes(height);
    FigureLayout l;
    l.margin = theme.bodyMargin;
    l.armW = theme.armSize.width;
    l.armH = theme.armSize.height;
    l.legW = theme.legSize.width;
    l.legH = theme.legSize.height;
    l.bodyW = theme.bodySize.width;
    l.bodyH = theme.bodySize.height;
    l.headW = theme.headSize.width;
    l.headH = theme.headSize.height;
    const auto box = [&](const eng::Vec2& origin, double margin) {
        return Point{origin.x + margin, origin.y + margin};
    };
    l.body = box(theme.bodyOrigin, theme.bodyMargin);
    l.frontArm = box(theme.frontArmOrigin, theme.armMargin);
    l.frontForeArm = box(theme.frontForeArmOrigin, theme.foreArmMargin);
    l.backArm = box(theme.backArmOrigin, theme.armMargin);
    l.backForeArm = box(theme.backForeArmOrigin, theme.foreArmMargin);
    l.frontLeg = box(theme.frontLegOrigin, theme.legMargin);
    l.frontLowerLeg = box(theme.frontBottomLegOrigin, theme.bottomLegMargin);
    l.backLeg = box(theme.backLegOrigin, theme.legMargin);
    l.backLowerLeg = box(theme.backBottomLegOrigin, theme.bottomLegMargin);
    // The loading code's atlas width; the body column ends below the lower legs' regions.
    l.atlasWidth =
        2.0f * theme.armSize.width + theme.bodySize.width + 4.0f * theme.armMargin + 2.0f * theme.bodyMargin;
    l.columnHeight = theme.frontBottomLegOrigin.y + theme.legSize.height + 2.0f * theme.bottomLegMargin;
    l.templateWidth = static_cast<int>(static_cast<float>(l.atlasWidth));
    l.templateHeight = static_cast<int>(std::lround(l.columnHeight * l.templateWidth / l.atlasWidth));
    l.headPictureWidth = static_cast<int>(std::lround(theme.headSize.width + 2.0f * theme.headMargin));
    l.headPictureHeight = static_cast<int>(std::lround(theme.headSize.height + 2.0f * theme.headMargin));
    return l;
}

namespace {

enum class PartType { Torso, Arm, ForeArm, Leg, LowerLeg };

struct Box {
    double x, y, w, h;
};

bool has(const Color& c) {
    return c.a > 0.0;
}

// --- Patterns, drawn inside the current clip over a box ------------------------------------------

void stripes(const Ink& ink, const Box& b, const Color& c, bool horizontal, double period, double width) {
    if (horizontal) {
        for (double y = b.y + period * 0.35; y < b.y + b.h; y += period)
            ink.fill(rect(b.x, y, b.w, width), c);
    } else {
        for (double x = b.x + period * 0.35; x < b.x + b.w; x += period)
            ink.fill(rect(x, b.y, width, b.h), c);
    }
}

void pattern(const Ink& ink, Pattern kind, const Color& c, const Box& b, PartType part, uint64_t seed) {
    Random rng(seed * 7919u + static_cast<uint64_t>(part) * 104729u + 17u);
    switch (kind) {
        case Pattern::None:
            break;
        case Pattern::StripesH:
            stripes(ink, b, c, true, 28, 12);
            break;
        case Pattern::StripesV:
            stripes(ink, b, c, false, 28, 11);
            break;
        case Pattern::Pinstripe:
            stripes(ink, b, c, false, 17, 3);
            break;
        case Pattern::Check:
            stripes(ink, b, c.withAlpha(0.55), true, 30, 12);
            stripes(ink, b, c.withAlpha(0.55), false, 30, 12);
            break;
        case Pattern::Dots:
            for (int j = 0; b.y + j * 26 < b.y + b.h + 20; ++j)
                for (int i = -1; b.x + i * 30 < b.x + b.w + 20; ++i)
                    ink.fill(circle(b.x + 12 + i * 30 + (j % 2) * 15, b.y + 12 + j * 26, 6.5), c);
            break;
        case Pattern::Camo: {
            const int blobs = static_cast<int>(b.w * b.h / 900) + 2;
            for (int i = 0; i < blobs; ++i) {
                const double cx = rng.range(b.x - 10, b.x + b.w + 10),
                             cy = rng.range(b.y - 10, b.y + b.h + 10);
                const double r = rng.range(9, 18);
                std::vector<Point> p;
                for (int k = 0; k < 6; ++k) {
                    const double a = k * M_PI / 3 + rng.range(-0.3, 0.3);
                    const double rr = r * rng.range(0.7, 1.25);
                    p.push_back({cx + rr * std::cos(a) * 1.3, cy + rr * std::sin(a)});
                }
                ink.fill(blob(p), i % 2 ? c : c.darker(0.25));
            }
            break;
        }
        case Pattern::Wraps:
            for (double y = b.y - 6; y < b.y + b.h + 8; y += 15) {
                const double tilt = rng.range(-5, 5);
                ink.stroke(polyline({{b.x - 4, y + tilt}, {b.x + b.w + 4, y - tilt}}), c, 2.6);
            }
            break;
        case Pattern::Bark:
            for (double x = b.x + 6; x < b.x + b.w; x += 13) {
                std::vector<Point> p;
                for (double y = b.y - 4; y < b.y + b.h + 8; y += 14) p.push_back({x + rng.range(-3, 3), y});
                ink.stroke(curve(p), c, 2.8);
            }
            break;
        case Pattern::Plates:
            for (double y = b.y + 26; y < b.y + b.h - 6; y += 30) {
                ink.stroke(polyline({{b.x - 2, y}, {b.x + b.w + 2, y}}), c, 3);
                ink.fill(rect(b.x, y + 2, b.w, 7), c.withAlpha(0.25));
            }
            break;
        case Pattern::Panels:
            for (double y = b.y + 32; y < b.y + b.h - 6; y += 40)
                ink.stroke(polyline({{b.x - 2, y}, {b.x + b.w + 2, y}}), c, 2.5);
            for (double y = b.y + 14; y < b.y + b.h - 6; y += 40) {
                ink.fill(circle(b.x + 8, y, 3), c);
                ink.fill(circle(b.x + b.w - 8, y, 3), c);
            }
            break;
        case Pattern::Bones: {
            const Color bone = c;
            if (part == PartType::Torso) {
                const double cx = b.x + b.w / 2;
                ink.fill(roundRect(cx - 7, b.y + 4, 14, b.h - 14, 7), bone);
                for (int i = 0; i < 4; ++i) {
                    const double y = b.y + 22 + i * 26;
                    const double half = b.w * (0.36 - i * 0.03);
                    ink.stroke(curve({{cx - half, y + 10}, {cx - half * 0.5, y - 2}, {cx, y + 2}}), bone, 8);
                    ink.stroke(curve({{cx + half, y + 10}, {cx + half * 0.5, y - 2}, {cx, y + 2}}), bone, 8);
                }
                ink.fill(ellipse(cx, b.y + b.h - 24, b.w * 0.26, 14), bone);
            } else {
                const double cx = b.x + b.w / 2;
                ink.fill(roundRect(cx - 5, b.y + 8, 10, b.h - 16, 5), bone);
                ink.fill(circle(cx - 6, b.y + 10, 7), bone);
                ink.fill(circle(cx + 6, b.y + 10, 7), bone);
                ink.fill(circle(cx - 6, b.y + b.h - 10, 7), bone);
                ink.fill(circle(cx + 6, b.y + b.h - 10, 7), bone);
            }
            break;
        }
        case Pattern::Fur:
            for (double y = b.y + 6; y < b.y + b.h + 6; y += 16)
                for (double x = b.x + rng.range(0, 10); x < b.x + b.w + 6; x += 18) {
                    const double dx = rng.range(-3, 3);
                    ink.stroke(curve({{x, y}, {x + 4 + dx, y + 7}, {x + 1, y + 12}}), c, 3.2);
                }
            break;
        case Pattern::Diamonds:
            for (int j = 0; b.y + j * 30 < b.y + b.h + 30; ++j)
                for (int i = -1; b.x + i * 30 < b.x + b.w + 30; ++i) {
                    const double cx = b.x + i * 30 + (j % 2) * 15 + 8, cy = b.y + j * 30 + 10;
                    ink.fill(polygon({{cx, cy - 9}, {cx + 6, cy}, {cx, cy + 9}, {cx - 6, cy}}), c);
                }
            break;
        case Pattern::Zigzag: {
            std::vector<Point> p;
            const double y = b.y + b.h * 0.42;
            for (int i = 0; b.x + i * 16 < b.x + b.w + 16; ++i)
                p.push_back({b.x + i * 16 - 4, y + (i % 2 ? 12 : -12)});
            ink.stroke(polyline(p), c, 9);
            break;
        }
        case Pattern::Patches: {
            const int n = part == PartType::Torso ? 3 : 1;
            for (int i = 0; i < n; ++i) {
                const double w = rng.range(18, 30), h = rng.range(16, 26);
                const double x = rng.range(b.x, b.x + std::max(1.0, b.w - w)),
                             y = rng.range(b.y + 10, b.y + std::max(11.0, b.h - h - 10));
                const Path patch = turned(rect(x, y, w, h), rng.range(-0.3, 0.3), x + w / 2, y + h / 2);
                ink.fill(patch, c);
                ink.stroke(patch, inkColor().withAlpha(0.6), 2);
            }
            // A torn edge: a notch at the hem.
            const double x = rng.range(b.x + 8, b.x + b.w - 20);
            ink.fill(polygon({{x, b.y + b.h + 2}, {x + 8, b.y + b.h - 12}, {x + 16, b.y + b.h + 2}}),
                     c.darker(0.3));
            break;
        }
        case Pattern::Feathers:
            for (int j = 0; b.y + j * 18 < b.y + b.h + 18; ++j)
                for (int i = -1; b.x + i * 24 < b.x + b.w + 24; ++i) {
                    const double cx = b.x + i * 24 + (j % 2) * 12 + 12, cy = b.y + j * 18 + 6;
                    ink.stroke(curve({{cx - 11, cy}, {cx, cy + 10}, {cx + 11, cy}}), c, 3);
                }
            break;
        case Pattern::Scales:
            for (int j = 0; b.y + j * 14 < b.y + b.h + 14; ++j)
                for (int i = -1; b.x + i * 18 < b.x + b.w + 18; ++i) {
                    const double cx = b.x + i * 18 + (j % 2) * 9 + 9, cy = b.y + j * 14 + 4;
                    ink.stroke(curve({{cx - 8, cy}, {cx, cy + 8}, {cx + 8, cy}}), c, 2.2);
                }
            break;
    }
}

// --- Parts ---------------------------------------------------------------------------------------

class BodyPainter {
  public:
    BodyPainter(const Ink& ink, const Outfit& outfit) : ink_(ink), o_(outfit) {
        inset_ = ink.style().outline / 2.0 + 1.5;
    }

    void torso(const Box& b) const {
        const double i = inset_;
        const Box in{b.x + i, b.y + i, b.w - 2 * i, b.h - 2 * i};
        const Path shape =
            roundRect4(in.x, in.y, in.w, in.h, 0.24 * in.w, 0.24 * in.w, 0.12 * in.w, 0.12 * in.w);
        const Color main = o_.shirt;
        ink_.shaded(shape, main);
        ink_.clipped(shape, [&]() {
            pattern(ink_, o_.shirtPattern, o_.shirtPatternColor, in, PartType::Torso, o_.seed);
            chest(in);
            if (o_.chest == Chest::None && o_.shirtPattern == Pattern::None && sameColor(o_.shirt, o_.skin))
                bareChest(in);
            if (has(o_.belt)) {
                const double y = in.y + in.h * 0.8;
                ink_.shape(rect(in.x - 8, y, in.w + 16, in.h * 0.09), o_.belt);
                ink_.shape(roundRect(in.x + in.w / 2 - 11, y - 2, 22, in.h * 0.09 + 4, 3),
                           o_.belt.lighter(0.45));
            }
            if (o_.legwear == Legwear::Skirt || o_.legwear == Legwear::Robe) {
                // The skirt starts at the waist.
                ink_.shaded(rect(in.x - 4, in.y + in.h * 0.88, in.w + 8, in.h), o_.trousers);
            }
        });
        ink_.outline(shape);
    }

    void arm(const Box& b) const {
        const Path shape = limb(b);
        const Color sleeve = has(o_.sleeveColor) ? o_.sleeveColor : o_.shirt;
        ink_.shaded(shape, o_.skin);
        ink_.clipped(shape, [&]() {
            const Box in{b.x, b.y, b.w, b.h};
            if (o_.sleeve != Sleeve::None) {
                const double end = o_.sleeve == Sleeve::Short ? 0.58 : 1.0;
                const Path cover = rect(b.x - 2, b.y - 2, b.w + 4, b.h * end + 2);
                ink_.shaded(cover, sleeve);
                ink_.clipped(cover, [&]() {
                    if (o_.patternOnSleeves)
                        pattern(ink_, o_.shirtPattern, o_.shirtPatternColor, in, PartType::Arm, o_.seed);
                });
                if (o_.sleeve == Sleeve::Short) hem(b.y + b.h * end, b);
            }
            if (o_.chest == Chest::Cape)
                ink_.fill(rect(b.x - 2, b.y - 2, b.w * 0.35, b.h + 4), o_.chestB.withAlpha(0.9));
        });
        ink_.outline(shape);
    }

    void foreArm(const Box& b) const {
        const double i = inset_;
        const double handR = b.w / 2 - i;
        const double handY = b.y + b.h - i - handR;
        // The forearm is a little narrower than the hand that ends it.
        const Box slim{b.x + b.w * 0.07, b.y, b.w * 0.86, b.h - handR};
        const Path shape = limb(slim);
        const Color sleeve = has(o_.sleeveColor) ? o_.sleeveColor : o_.shirt;
        ink_.shaded(shape, o_.skin);
        if (o_.sleeve == Sleeve::Long) {
            ink_.clipped(shape, [&]() {
                const Path cover = rect(b.x - 2, b.y - 2, b.w + 4, b.h * 0.78);
                ink_.shaded(cover, sleeve);
                ink_.clipped(cover, [&]() {
                    if (o_.patternOnSleeves)
                        pattern(ink_, o_.shirtPattern, o_.shirtPatternColor, Box{b.x, b.y, b.w, b.h},
                                PartType::ForeArm, o_.seed);
                });
                ink_.fill(rect(b.x - 2, b.y + b.h * 0.78 - 10, b.w + 4, 10), sleeve.darker(0.18));
            });
        }
        ink_.outline(shape);
        const Color hand = has(o_.gloves) ? o_.gloves : o_.skin;
        ink_.shape(circle(b.x + b.w / 2, handY, handR), hand);
    }

    void leg(const Box& b) const {
        const double i = inset_;
        const Path shape = roundRect4(b.x + i, b.y + i, b.w - 2 * i, b.h - 2 * i, 4, 4, (b.w - 2 * i) / 2,
                                      (b.w - 2 * i) / 2);
        ink_.shaded(shape, o_.skin);
        ink_.clipped(shape, [&]() {
            switch (o_.legwear) {
                case Legwear::Bare:
                    break;
                case Legwear::Shorts:
                    ink_.shaded(rect(b.x - 2, b.y - 2, b.w + 4, b.h * 0.62), o_.trousers);
                    trouserPattern(b, PartType::Leg, b.h * 0.62);
                    hem(b.y + b.h * 0.62, b);
                    break;
                case Legwear::Long:
                    ink_.shaded(rect(b.x - 2, b.y - 2, b.w + 4, b.h + 4), o_.trousers);
                    trouserPattern(b, PartType::Leg, b.h + 4);
                    break;
                case Legwear::Skirt:
                case Legwear::Robe:
                    ink_.shaded(
                        rect(b.x - 2, b.y - 2, b.w + 4, o_.legwear == Legwear::Skirt ? b.h * 0.75 : b.h + 4),
                        o_.trousers);
                    trouserPattern(b, PartType::Leg, b.h + 4);
                    if (o_.legwear == Legwear::Skirt) hem(b.y + b.h * 0.75, b);
                    break;
            }
            if (has(o_.boots) && o_.bootHeight > 1.0) {
                ink_.shaded(rect(b.x - 2, b.y + b.h * (2.0 - o_.bootHeight), b.w + 4, b.h * 2), o_.boots);
            }
        });
        ink_.outline(shape);
    }

    void lowerLeg(const Box& b) const {
        const double i = inset_;
        const double shoeH = b.h * 0.26;
        const Box slim{b.x + b.w * 0.06, b.y, b.w * 0.88, b.h - shoeH * 0.6};
        const Path shape = roundRect4(slim.x + i, slim.y + i, slim.w - 2 * i, slim.h - i,
                                      (slim.w - 2 * i) / 2, (slim.w - 2 * i) / 2, 3, 3);
        ink_.shaded(shape, o_.skin);
        ink_.clipped(shape, [&]() {
            if (o_.legwear == Legwear::Long || o_.legwear == Legwear::Robe) {
                ink_.shaded(rect(b.x - 2, b.y - 2, b.w + 4, b.h + 4), o_.trousers);
                trouserPattern(b, PartType::LowerLeg, b.h + 4);
            }
            if (has(o_.boots)) {
                const double from = b.y + b.h * (1.0 - std::min(1.0, o_.bootHeight));
                ink_.shaded(rect(b.x - 2, from, b.w + 4, b.h), o_.boots);
                ink_.fill(rect(b.x - 2, from, b.w + 4, 6), o_.boots.darker(0.2));
            }
        });
        ink_.outline(shape);
        // The shoe: a rounded cap across the whole box at its foot.
        const Path shoe =
            roundRect4(b.x + i, b.y + b.h - shoeH - i, b.w - 2 * i, shoeH, shoeH * 0.6, shoeH * 0.6, 5, 5);
        ink_.shape(shoe, has(o_.shoes) ? o_.shoes : o_.skin);
    }

  private:
    static bool sameColor(const Color& a, const Color& b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.02;
    }

    // A bare torso: the lines of the chest and a navel, in a darker skin tone.
    void bareChest(const Box& b) const {
        const double cx = b.x + b.w / 2;
        const Color line = o_.skin.darker(0.28);
        ink_.stroke(curve({{cx - b.w * 0.36, b.y + b.h * 0.3},
                           {cx - b.w * 0.2, b.y + b.h * 0.4},
                           {cx - b.w * 0.04, b.y + b.h * 0.34}}),
                    line, 3);
        ink_.stroke(curve({{cx + b.w * 0.36, b.y + b.h * 0.3},
                           {cx + b.w * 0.2, b.y + b.h * 0.4},
                           {cx + b.w * 0.04, b.y + b.h * 0.34}}),
                    line, 3);
        ink_.fill(ellipse(cx, b.y + b.h * 0.72, 3.5, 5), line);
    }

    Path limb(const Box& b) const {
        const double i = inset_;
        return capsule(b.x + i, b.y + i, b.w - 2 * i, b.h - 2 * i);
    }

    void hem(double y, const Box& b) const {
        ink_.stroke(polyline({{b.x - 2, y}, {b.x + b.w + 2, y}}), inkColor(), ink_.style().outline * 0.6);
    }

    void trouserPattern(const Box& b, PartType part, double height) const {
        ink_.clipped(rect(b.x - 2, b.y - 2, b.w + 4, height), [&]() {
            pattern(ink_, o_.trouserPattern, o_.trouserPatternColor, b, part, o_.seed + 3);
        });
    }

    void chest(const Box& b) const {
        const double cx = b.x + b.w / 2;
        const Color a = o_.chestA, c = o_.chestB;
        const double line = ink_.style().outline * 0.6;
        switch (o_.chest) {
            case Chest::None:
                break;
            case Chest::Jacket: {
                // Lapels open on the shirt, with a tie.
                const Path opening =
                    polygon({{cx - b.w * 0.2, b.y - 4}, {cx + b.w * 0.2, b.y - 4}, {cx, b.y + b.h * 0.55}});
                ink_.fill(opening, a);
                ink_.shape(polygon({{cx - 7, b.y + 8},
                                    {cx + 7, b.y + 8},
                                    {cx + 10, b.y + b.h * 0.42},
                                    {cx, b.y + b.h * 0.52},
                                    {cx - 10, b.y + b.h * 0.42}}),
                           c);
                ink_.stroke(polyline({{cx - b.w * 0.26, b.y - 2}, {cx - 2, b.y + b.h * 0.58}}), inkColor(),
                            line);
                ink_.stroke(polyline({{cx + b.w * 0.26, b.y - 2}, {cx + 2, b.y + b.h * 0.58}}), inkColor(),
                            line);
                for (int k = 0; k < 2; ++k)
                    ink_.shape(circle(cx, b.y + b.h * (0.66 + 0.13 * k), 4.5), o_.shirt.darker(0.35));
                break;
            }
            case Chest::Collar:
                ink_.shape(
                    polygon({{cx - 30, b.y - 2}, {cx, b.y + 14}, {cx - 6, b.y + 26}, {cx - 34, b.y + 10}}),
                    a);
                ink_.shape(
                    polygon({{cx + 30, b.y - 2}, {cx, b.y + 14}, {cx + 6, b.y + 26}, {cx + 34, b.y + 10}}),
                    a);
                break;
            case Chest::Buttons:
                for (int k = 0; k < 4; ++k) ink_.shape(circle(cx, b.y + b.h * (0.18 + 0.18 * k), 6), a);
                break;
            case Chest::Badge:
                ink_.shape(star(cx - b.w * 0.22, b.y + b.h * 0.3, 15, 7, 5, -M_PI / 2), a);
                ink_.stroke(polyline({{cx, b.y}, {cx, b.y + b.h}}), o_.shirt.darker(0.3), line);
                ink_.shape(rect(cx + b.w * 0.12, b.y + b.h * 0.22, b.w * 0.2, 16), o_.shirt.darker(0.15));
                break;
            case Chest::Emblem:
                ink_.shape(circle(cx, b.y + b.h * 0.36, b.w * 0.2), a);
                ink_.shape(star(cx, b.y + b.h * 0.36, b.w * 0.15, b.w * 0.07, 5, -M_PI / 2), c);
                break;
            case Chest::Sash:
                ink_.shape(polygon({{b.x - 4, b.y + 14},
                                    {b.x + 26, b.y - 4},
                                    {b.x + b.w + 4, b.y + b.h * 0.8},
                                    {b.x + b.w - 26, b.y + b.h + 4}}),
                           a);
                break;
            case Chest::Rope:
                for (int k = 0; k < 2; ++k) {
                    const double y = b.y + b.h * (0.3 + 0.3 * k);
                    ink_.shape(roundRect(b.x - 6, y, b.w + 12, 14, 7), a);
                    for (double x = b.x + 6; x < b.x + b.w; x += 14)
                        ink_.stroke(polyline({{x, y + 2}, {x + 8, y + 12}}), a.darker(0.35), 2.4);
                }
                break;
            case Chest::Coat:
                // An open coat: the shirt in a strip down the middle.
                ink_.shaded(rect(cx - b.w * 0.16, b.y - 4, b.w * 0.32, b.h + 8), a);
                if (has(c))
                    ink_.shape(polygon({{cx - 6, b.y + 4},
                                        {cx + 6, b.y + 4},
                                        {cx + 8, b.y + b.h * 0.4},
                                        {cx, b.y + b.h * 0.48},
                                        {cx - 8, b.y + b.h * 0.4}}),
                               c);
                ink_.stroke(polyline({{cx - b.w * 0.16, b.y}, {cx - b.w * 0.16, b.y + b.h}}), inkColor(),
                            line);
                ink_.stroke(polyline({{cx + b.w * 0.16, b.y}, {cx + b.w * 0.16, b.y + b.h}}), inkColor(),
                            line);
                ink_.shape(rect(b.x + 12, b.y + b.h * 0.58, b.w * 0.2, b.h * 0.12), o_.shirt.darker(0.12));
                break;
            case Chest::Vest:
                ink_.shaded(polygon({{b.x - 4, b.y - 4},
                                     {cx - b.w * 0.12, b.y - 4},
                                     {cx - 4, b.y + b.h * 0.5},
                                     {cx - 4, b.y + b.h + 4},
                                     {b.x - 4, b.y + b.h + 4}}),
                            a);
                ink_.shaded(polygon({{b.x + b.w + 4, b.y - 4},
                                     {cx + b.w * 0.12, b.y - 4},
                                     {cx + 4, b.y + b.h * 0.5},
                                     {cx + 4, b.y + b.h + 4},
                                     {b.x + b.w + 4, b.y + b.h + 4}}),
                            a);
                ink_.stroke(
                    polyline(
                        {{cx - b.w * 0.12, b.y - 4}, {cx - 4, b.y + b.h * 0.5}, {cx - 4, b.y + b.h + 4}}),
                    inkColor(), line);
                ink_.stroke(
                    polyline(
                        {{cx + b.w * 0.12, b.y - 4}, {cx + 4, b.y + b.h * 0.5}, {cx + 4, b.y + b.h + 4}}),
                    inkColor(), line);
                if (has(c)) ink_.shape(circle(b.x + b.w * 0.2, b.y + b.h * 0.35, 5), c);
                break;
            case Chest::Disc:
                ink_.shape(circle(cx, b.y + b.h * 0.4, b.w * 0.17), a);
                ink_.shape(circle(cx, b.y + b.h * 0.4, b.w * 0.08), c);
                break;
            case Chest::Straps:
                ink_.shape(polygon({{b.x + 14, b.y - 4},
                                    {b.x + 34, b.y - 4},
                                    {b.x + b.w - 8, b.y + b.h + 4},
                                    {b.x + b.w - 28, b.y + b.h + 4}}),
                           a);
                ink_.shape(polygon({{b.x + b.w - 14, b.y - 4},
                                    {b.x + b.w - 34, b.y - 4},
                                    {b.x + 8, b.y + b.h + 4},
                                    {b.x + 28, b.y + b.h + 4}}),
                           a);
                ink_.shape(circle(cx, b.y + b.h * 0.46, 10), c);
                break;
            case Chest::Ermine: {
                const Path band = rect(cx - 16, b.y - 4, 32, b.h + 8);
                ink_.shape(band, a);
                ink_.shape(rect(b.x - 4, b.y + b.h - 26, b.w + 8, 30), a);
                Random rng(o_.seed);
                for (double y = b.y + 12; y < b.y + b.h - 30; y += 26)
                    ink_.fill(polygon({{cx - 2, y}, {cx + 2, y}, {cx, y + 10}}), c);
                for (double x = b.x + 14; x < b.x + b.w; x += 28)
                    ink_.fill(polygon({{x - 2, b.y + b.h - 18}, {x + 2, b.y + b.h - 18}, {x, b.y + b.h - 8}}),
                              c);
                break;
            }
            case Chest::Ruff: {
                std::vector<Point> p;
                for (int k = 0; k <= 12; ++k) {
                    const double x = cx - b.w * 0.42 + k * b.w * 0.07;
                    p.push_back({x, b.y - 4});
                    p.push_back({x + b.w * 0.035, b.y + (k % 2 ? 26 : 20)});
                }
                p.push_back({cx + b.w * 0.5, b.y - 4});
                ink_.shape(polygon(p), a);
                for (int k = 0; k < 3; ++k) ink_.shape(circle(cx, b.y + b.h * (0.4 + 0.18 * k), 9), c);
                break;
            }
            case Chest::Tank:
                // A tank top: bare shoulders and a wide neck.
                ink_.shaded(polygon({{b.x - 4, b.y - 4},
                                     {b.x + b.w * 0.24, b.y - 4},
                                     {b.x + b.w * 0.18, b.y + b.h * 0.32},
                                     {b.x - 4, b.y + b.h * 0.36}}),
                            o_.skin);
                ink_.shaded(polygon({{b.x + b.w + 4, b.y - 4},
                                     {b.x + b.w * 0.76, b.y - 4},
                                     {b.x + b.w * 0.82, b.y + b.h * 0.32},
                                     {b.x + b.w + 4, b.y + b.h * 0.36}}),
                            o_.skin);
                ink_.shaded(ellipse(cx, b.y - 4, b.w * 0.2, 26), o_.skin);
                break;
            case Chest::Stripe:
                ink_.shaded(rect(cx - b.w * 0.12, b.y - 4, b.w * 0.24, b.h + 8), a);
                ink_.fill(rect(cx - b.w * 0.12 - 5, b.y - 4, 5, b.h + 8), c);
                ink_.fill(rect(cx + b.w * 0.12, b.y - 4, 5, b.h + 8), c);
                break;
            case Chest::Laces:
                ink_.shaded(polygon({{cx - 20, b.y - 4}, {cx + 20, b.y - 4}, {cx, b.y + b.h * 0.4}}),
                            o_.skin);
                for (int k = 0; k < 3; ++k) {
                    const double y = b.y + 8 + k * 16;
                    ink_.stroke(polyline({{cx - 14 + k * 4, y}, {cx + 14 - k * 4, y + 10}}), a, 3);
                    ink_.stroke(polyline({{cx + 14 - k * 4, y}, {cx - 14 + k * 4, y + 10}}), a, 3);
                }
                break;
            case Chest::Obi:
                ink_.shaded(polygon({{cx - b.w * 0.3, b.y - 4},
                                     {cx - b.w * 0.12, b.y - 4},
                                     {cx + b.w * 0.18, b.y + b.h * 0.7},
                                     {cx, b.y + b.h * 0.7}}),
                            a);
                ink_.shape(rect(b.x - 4, b.y + b.h * 0.66, b.w + 8, b.h * 0.16), c);
                ink_.shape(roundRect(cx + b.w * 0.12, b.y + b.h * 0.63, 20, b.h * 0.22, 4), c.darker(0.15));
                break;
            case Chest::Pockets:
                ink_.shape(rect(b.x + b.w * 0.12, b.y + b.h * 0.25, b.w * 0.26, b.h * 0.2),
                           o_.shirt.darker(0.14));
                ink_.shape(rect(b.x + b.w * 0.62, b.y + b.h * 0.25, b.w * 0.26, b.h * 0.2),
                           o_.shirt.darker(0.14));
                ink_.stroke(
                    polyline({{b.x + b.w * 0.12, b.y + b.h * 0.3}, {b.x + b.w * 0.38, b.y + b.h * 0.3}}),
                    inkColor(), line);
                ink_.stroke(
                    polyline({{b.x + b.w * 0.62, b.y + b.h * 0.3}, {b.x + b.w * 0.88, b.y + b.h * 0.3}}),
                    inkColor(), line);
                if (has(a)) ink_.shape(polygon({{cx - 16, b.y - 4}, {cx + 16, b.y - 4}, {cx, b.y + 22}}), a);
                break;
            case Chest::Cape:
                // A high collar and a cape's lining along both sides.
                ink_.shaded(rect(b.x - 4, b.y - 4, b.w * 0.14, b.h + 8), c);
                ink_.shaded(rect(b.x + b.w * 0.86 + 4, b.y - 4, b.w * 0.14, b.h + 8), c);
                ink_.shape(polygon({{cx - b.w * 0.42, b.y - 4},
                                    {cx - b.w * 0.12, b.y + 30},
                                    {cx - b.w * 0.3, b.y + 44}}),
                           c);
                ink_.shape(polygon({{cx + b.w * 0.42, b.y - 4},
                                    {cx + b.w * 0.12, b.y + 30},
                                    {cx + b.w * 0.3, b.y + 44}}),
                           c);
                ink_.fill(polygon({{cx - 14, b.y - 4}, {cx + 14, b.y - 4}, {cx, b.y + 24}}), a);
                break;
        }
    }

    const Ink& ink_;
    const Outfit& o_;
    double inset_;
};

}  // namespace

void drawBodyTemplate(Canvas& canvas, const FigureLayout& l, const Outfit& outfit) {
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    const double s = canvas.width() / l.atlasWidth;
    cairo_scale(cr, s, s);
    // The style is the figure's at the reference height, in template units.
    Style style = Style::forHeight(kFigureHeight);
    const Ink ink(cr, style);
    const BodyPainter painter(ink, outfit);
    const auto arm = [&](const Point& p) { return Box{p.x, p.y, l.armW, l.armH}; };
    const auto leg = [&](const Point& p) { return Box{p.x, p.y, l.legW, l.legH}; };
    painter.arm(arm(l.frontArm));
    painter.foreArm(arm(l.frontForeArm));
    painter.arm(arm(l.backArm));
    painter.foreArm(arm(l.backForeArm));
    painter.torso(Box{l.body.x, l.body.y, l.bodyW, l.bodyH});
    painter.leg(leg(l.frontLeg));
    painter.lowerLeg(leg(l.frontLowerLeg));
    painter.leg(leg(l.backLeg));
    painter.lowerLeg(leg(l.backLowerLeg));
    cairo_restore(cr);
}

}  // namespace pictures
