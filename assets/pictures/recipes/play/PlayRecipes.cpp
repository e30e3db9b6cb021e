// The play view's pictures: the projectile pairs (white: the game tints the stroke and the main
// picture and draws one over the other), the ribbon trail's band, the tutorial finger, the golden
// sunburst's ray, the power-up button and tutorial pictures, and the body painters' pattern
// pictures (white, tiled without a border).
#include "kit/Ink.h"
#include "recipes/Recipes.h"
#include "recipes/characters/Figure.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

const Color kWhite = Color::white();

// The three projectiles' main shapes; `grow` widens the shape by that many pixels on every side
// (the stroke picture), so the main shape sits one step inside its stroke.
// The bullet stands upright, tip up: the life rows and the flip game's row of ten place it by its
// height and fit it across the screen only at these proportions.
void bulletShape(const Ink& ink, double w, double h, double grow) {
    const double inset = 14;
    const double x0 = inset - grow, x1 = w - inset + grow, y0 = inset - grow, y1 = h - inset + grow;
    const double r = (x1 - x0) / 2;
    ink.fill(roundRect4(x0, y0, x1 - x0, y1 - y0, r, r, 4 + grow, 4 + grow), kWhite);
}

void shurikenShape(const Ink& ink, double s, double grow) {
    const double R = s * 0.42 + grow, r = s * 0.15 + grow;
    const Path body = star(s / 2, s / 2, R, r, 4, -M_PI / 2);
    if (grow > 0) {
        ink.fill(body, kWhite);
        ink.stroke(body, kWhite, grow);
    } else {
        ink.fill(withHole(body, circle(s / 2, s / 2, s * 0.07)), kWhite);
    }
}

void grenadeShape(const Ink& ink, double s, double grow) {
    ink.fill(circle(s / 2, s * 0.58, s * 0.34 + grow), kWhite);
    ink.fill(roundRect(s * 0.37 - grow, s * 0.12 - grow, s * 0.26 + 2 * grow, s * 0.16 + 2 * grow, 4 + grow),
             kWhite);
    ink.fill(
        turned(roundRect(s * 0.5 - grow, s * 0.14 - grow, s * 0.3 + 2 * grow, s * 0.08 + 2 * grow, 3 + grow),
               0.35, s * 0.5, s * 0.18),
        kWhite);
}

constexpr double kStroke = 9;

void bullet(Canvas& c) {
    bulletShape(Ink(c, Style{}), c.width(), c.height(), 0);
}
void bulletStroke(Canvas& c) {
    bulletShape(Ink(c, Style{}), c.width(), c.height(), kStroke);
}
void shuriken(Canvas& c) {
    shurikenShape(Ink(c, Style{}), c.width(), 0);
}
void shurikenStroke(Canvas& c) {
    shurikenShape(Ink(c, Style{}), c.width(), kStroke);
}
void grenade(Canvas& c) {
    grenadeShape(Ink(c, Style{}), c.width(), 0);
}
void grenadeStroke(Canvas& c) {
    grenadeShape(Ink(c, Style{}), c.width(), kStroke);
}

// The ribbon's band: u (x) runs from the newest point (left, strong) to the oldest (right, gone);
// v (y) across the band, soft at both edges.
void trailBand(Canvas& c) {
    cairo_t* cr = c.cr();
    const double w = c.width(), h = c.height();
    cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, w, 0);
    cairo_pattern_add_color_stop_rgba(along, 0.0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(along, 0.6, 1, 1, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(along, 1.0, 1, 1, 1, 0.0);
    cairo_pattern_t* across = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgba(across, 0.0, 0, 0, 0, 0.0);
    cairo_pattern_add_color_stop_rgba(across, 0.3, 0, 0, 0, 1.0);
    cairo_pattern_add_color_stop_rgba(across, 0.7, 0, 0, 0, 1.0);
    cairo_pattern_add_color_stop_rgba(across, 1.0, 0, 0, 0, 0.0);
    cairo_set_source(cr, along);
    cairo_mask(cr, across);
    cairo_pattern_destroy(along);
    cairo_pattern_destroy(across);
}

// A hand pointing up, the fingertip at the sprite's anchor (0.45, 0.85): 45 % across, 15 % down.
void finger(Canvas& c) {
    const double w = c.width(), h = c.height();
    const Ink ink(c, Style::forHeight(h));
    const Color skin = Color::hex("f2c29b"), cuff = Color::hex("2f5fa8");
    const double tipX = 0.45 * w, tipY = 0.15 * h, fw = w * 0.17;
    ink.shape(roundRect(w * 0.2, h * 0.83, w * 0.62, h * 0.14, 10), cuff);
    ink.shape(roundRect4(w * 0.24, h * 0.46, w * 0.56, h * 0.42, 30, 34, 30, 30), skin);
    for (int k = 0; k < 3; ++k) {
        const double x = tipX + fw * 0.55 + k * fw * 0.95;
        ink.shape(capsule(x - fw * 0.1, h * 0.44 + k * 6, fw * 0.9, h * 0.2), skin);
    }
    ink.shape(turned(capsule(w * 0.14, h * 0.58, fw * 1.2, h * 0.2), -0.7, w * 0.24, h * 0.66), skin);
    ink.shape(capsule(tipX - fw / 2, tipY, fw, h * 0.5), skin);
    ink.fill(roundRect(tipX - fw * 0.28, tipY + fw * 0.22, fw * 0.56, fw * 0.5, 8), Color::hex("f7ddc7"));
}

// One golden ray: a point at the middle of the left edge widening to the right; 22 copies turned
// about that point make the sunburst.
void ray(Canvas& c) {
    const double w = c.width(), h = c.height();
    const Ink ink(c, Style{});
    const Color gold = Color::hex("ffd23a");
    ink.fill(polygon({{0, h / 2}, {w, 2}, {w, h - 2}}), gold.withAlpha(0.85));
    ink.fill(polygon({{0, h / 2}, {w, h * 0.3}, {w, h * 0.7}}), Color::hex("fff1a8").withAlpha(0.9));
}

// A round button's square picture: warm rings behind a golden item.
void buttonRings(const Ink& ink, double s) {
    const Color a = Color::hex("ff9a2a"), b = Color::hex("ffb84a");
    ink.fill(rect(0, 0, s, s), a);
    for (int i = 0; i < 12; ++i) {
        const double a0 = i * M_PI / 6;
        ink.fill(polygon({{s / 2, s / 2},
                          {s / 2 + s * std::cos(a0), s / 2 + s * std::sin(a0)},
                          {s / 2 + s * std::cos(a0 + M_PI / 12), s / 2 + s * std::sin(a0 + M_PI / 12)}}),
                 b);
    }
}

std::function<void(Canvas&)> pictureOf(const Catalogue& catalogue, const std::string& name) {
    for (Recipe& r : swordRecipes(catalogue))
        if (r.name == name) return r.draw;
    return [](Canvas&) {};
}

// Paints `draw` (a picture of `pw` x `ph`) into the box (x, y, w, h), turned by `angle`.
void place(cairo_t* cr, const std::function<void(Canvas&)>& draw, int pw, int ph, double x, double y,
           double w, double angle) {
    Canvas picture(pw, ph);
    draw(picture);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    const double k = w / pw;
    cairo_scale(cr, k, k);
    cairo_set_source_surface(cr, picture.surface(), -pw / 2.0, -ph / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

struct PlayContext {
    std::function<void(Canvas&)> goldenKatana, goldenStar;
    Outfit hero;
    HeadLook heroHead;
    Outfit victim;
    HeadLook victimHead;
};

void katanaButton(Canvas& c, const PlayContext& p) {
    const double s = c.width();
    buttonRings(Ink(c, Style::forHeight(s)), s);
    place(c.cr(), p.goldenKatana, 160, 480, s / 2, s / 2, s * 0.3, M_PI / 4);
}

void starButton(Canvas& c, const PlayContext& p) {
    const double s = c.width();
    buttonRings(Ink(c, Style::forHeight(s)), s);
    place(c.cr(), p.goldenStar, 160, 160, s / 2, s / 2, s * 0.66, 0.3);
}

// The tutorials: the hero, a golden stroke or star, and a victim it reaches.
void tutorialScene(Canvas& c, const PlayContext& p, bool star) {
    const double w = c.width(), h = c.height();
    const Ink ink(c, Style::forHeight(h));
    cairo_t* cr = c.cr();
    ink.fill(roundRect(4, 4, w - 8, h - 8, 36), Color::hex("fff3d6"));
    for (int i = 0; i < 22; ++i) {
        const double a = i * 2 * M_PI / 22;
        ink.fill(polygon({{w * 0.5, h * 0.55},
                          {w * 0.5 + w * std::cos(a), h * 0.55 + w * std::sin(a)},
                          {w * 0.5 + w * std::cos(a + 0.12), h * 0.55 + w * std::sin(a + 0.12)}}),
                 Color::hex("ffd23a").withAlpha(0.35));
    }
    ink.clipped(roundRect(4, 4, w - 8, h - 8, 36),
                [&]() { ink.fill(rect(0, h * 0.82, w, h), Color::hex("c9a66b")); });
    drawStandingFigure(cr, {w * 0.12, h * 0.2}, h * 0.62, p.hero, p.heroHead, false,
                       star ? std::function<void(Canvas&)>() : p.goldenKatana);
    drawStandingFigure(cr, {w * 0.68, h * 0.2}, h * 0.62, p.victim, p.victimHead, true);
    if (star) {
        for (int i = 0; i < 6; ++i)
            ink.fill(circle(w * 0.33 + i * w * 0.05, h * 0.42 - std::sin(i * 0.5) * 10, 5),
                     Color::hex("c08a2a"));
        place(cr, p.goldenStar, 160, 160, w * 0.64, h * 0.4, h * 0.2, 0.4);
    } else {
        ink.stroke(curve({{w * 0.5, h * 0.15}, {w * 0.72, h * 0.45}, {w * 0.92, h * 0.78}}),
                   Color::hex("ffd23a"), 16);
        ink.stroke(curve({{w * 0.5, h * 0.15}, {w * 0.72, h * 0.45}, {w * 0.92, h * 0.78}}),
                   Color::white(0.9), 6);
    }
    ink.outline(roundRect(4, 4, w - 8, h - 8, 36));
}

void katanaTutorial(Canvas& c, const PlayContext& p) {
    tutorialScene(c, p, false);
}
void starTutorial(Canvas& c, const PlayContext& p) {
    tutorialScene(c, p, true);
}

// Pattern pictures (white, square for the balloon arrow and the skull; the brick's 2 : 1 for the
// hieroglyphs), clear of their edges so tiles never join into a border.
void balloonArrow(Canvas& c) {
    const double s = c.width();
    const Ink ink(c, Style{});
    ink.fill(polygon({{s * 0.5, s * 0.1},
                      {s * 0.86, s * 0.5},
                      {s * 0.62, s * 0.5},
                      {s * 0.62, s * 0.9},
                      {s * 0.38, s * 0.9},
                      {s * 0.38, s * 0.5},
                      {s * 0.14, s * 0.5}}),
             kWhite);
}

void skull(Canvas& c) {
    const double s = c.width();
    const Ink ink(c, Style{});
    const Path head =
        both(circle(s * 0.5, s * 0.44, s * 0.34), roundRect(s * 0.3, s * 0.58, s * 0.4, s * 0.3, s * 0.06));
    const Path holes = both(both(circle(s * 0.36, s * 0.46, s * 0.09), circle(s * 0.64, s * 0.46, s * 0.09)),
                            polygon({{s * 0.5, s * 0.58}, {s * 0.45, s * 0.67}, {s * 0.55, s * 0.67}}));
    ink.fill(withHole(head, holes), kWhite);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (int k = 0; k < 3; ++k) ink.fill(rect(s * (0.39 + k * 0.09), s * 0.76, s * 0.03, s * 0.13), kWhite);
    cairo_restore(cr);
}

void hieroglyphs(Canvas& c) {
    const double w = c.width(), h = c.height();
    const Ink ink(c, Style{});
    const double line = h * 0.09;
    // An eye, a wave, a sun disc and a bird-like mark: signs, not writing.
    ink.stroke(curve({{w * 0.06, h * 0.5}, {w * 0.16, h * 0.28}, {w * 0.26, h * 0.5}}), kWhite, line);
    ink.stroke(curve({{w * 0.06, h * 0.5}, {w * 0.16, h * 0.68}, {w * 0.26, h * 0.5}}), kWhite, line);
    ink.fill(circle(w * 0.16, h * 0.5, h * 0.08), kWhite);
    ink.stroke(polyline({{w * 0.33, h * 0.36},
                         {w * 0.38, h * 0.26},
                         {w * 0.43, h * 0.36},
                         {w * 0.48, h * 0.26},
                         {w * 0.53, h * 0.36}}),
               kWhite, line);
    ink.stroke(polyline({{w * 0.33, h * 0.7},
                         {w * 0.38, h * 0.6},
                         {w * 0.43, h * 0.7},
                         {w * 0.48, h * 0.6},
                         {w * 0.53, h * 0.7}}),
               kWhite, line);
    ink.stroke(circle(w * 0.66, h * 0.5, h * 0.22), kWhite, line);
    ink.fill(circle(w * 0.66, h * 0.5, h * 0.07), kWhite);
    ink.stroke(polyline({{w * 0.8, h * 0.8}, {w * 0.8, h * 0.3}, {w * 0.9, h * 0.2}, {w * 0.94, h * 0.32}}),
               kWhite, line);
    ink.stroke(polyline({{w * 0.8, h * 0.55}, {w * 0.92, h * 0.62}}), kWhite, line);
}

struct PlainRow {
    const char* name;
    const char* function;
    void (*draw)(Canvas&);
    int width, height;
    bool tinted;
    const char* rule;
};

struct SceneRow {
    const char* name;
    const char* function;
    void (*draw)(Canvas&, const PlayContext&);
    int width, height;
    const char* rule;
};

#define KIT(f) #f, f
const PlainRow kPlain[] = {
    // clang-format off
    {"Misc/bullet.png", KIT(bullet), 56, 128, true, "projectile: scaled to a height, proportions kept"},
    {"Misc/bullet_stroke.png", KIT(bulletStroke), 56, 128, true, "projectile stroke: its main picture's size"},
    {"Misc/shuriken.png", KIT(shuriken), 128, 128, true, "projectile: scaled to a height, proportions kept"},
    {"Misc/shuriken_stroke.png", KIT(shurikenStroke), 128, 128, true, "projectile stroke: its main picture's size"},
    {"Misc/grenade.png", KIT(grenade), 128, 128, true, "projectile: scaled to a height, proportions kept"},
    {"Misc/grenade_stroke.png", KIT(grenadeStroke), 128, 128, true, "projectile stroke: its main picture's size"},
    {"Misc/bullet_trail.png", KIT(trailBand), 256, 64, true, "ribbon band: u along the band, v across"},
    {"Misc/finger.png", KIT(finger), 256, 320, false, "tutorial finger: fitted to 30 fs wide, fingertip at (0.45, 0.85)"},
    {"VIP/vip_ray.png", KIT(ray), 512, 80, false, "sunburst ray: fitted to 2 W wide, anchored middle-left"},
    {"Symbols/balloon_arrow.png", KIT(balloonArrow), 64, 64, true, "pattern: a square of 23.2 s"},
    {"Symbols/skull.png", KIT(skull), 64, 64, true, "pattern: a square of 17.6 s and of 16 s"},
    {"Symbols/hieroglyphs.png", KIT(hieroglyphs), 128, 62, true, "pattern: a brick of 46 s x 22 s"},
    // clang-format on
};

const SceneRow kScenes[] = {
    // clang-format off
    {"PowerUps/golden_katana_powerups_button.png", KIT(katanaButton), 256, 256, "round picture button: fitted to the button"},
    {"PowerUps/golden_shuriken_powerups_button.png", KIT(starButton), 256, 256, "round picture button: fitted to the button"},
    {"PowerUps/golden_katana_tutorial.png", KIT(katanaTutorial), 800, 480, "store picture: fitted to the card's width"},
    {"PowerUps/golden_shuriken_tutorial.png", KIT(starTutorial), 800, 480, "store picture: fitted to the card's width"},
    // clang-format on
};
#undef KIT

}  // namespace

std::vector<Recipe> playRecipes(const Catalogue& catalogue) {
    std::vector<Recipe> out;
    for (const PlainRow& row : kPlain) {
        auto draw = row.draw;
        out.push_back(
            {row.name, row.function, {row.width, row.height}, row.rule, row.tinted, [draw](Canvas& c) {
                 draw(c);
             }});
    }
    PlayContext context;
    context.goldenKatana = pictureOf(catalogue, "Swords/golden_katana.png");
    context.goldenStar = pictureOf(catalogue, "Swords/golden_shuriken.png");
    // The default hero skin and the first level theme's victim.
    figureOutfit(catalogue, "tarvo_body2.png", context.hero);
    figureHead(catalogue, "killer_tarvo_head2.png", context.heroHead);
    figureOutfit(catalogue, "tarvo_body.png", context.victim);
    figureHead(catalogue, "tarvo_head.png", context.victimHead);
    for (const SceneRow& row : kScenes) {
        auto draw = row.draw;
        out.push_back(
            {row.name, row.function, {row.width, row.height}, row.rule, false, [draw, context](Canvas& c) {
                 draw(c, context);
             }});
    }
    return out;
}

}  // namespace pictures
