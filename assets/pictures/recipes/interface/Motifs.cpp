/*
 * Draws reusable picture motifs such as coins, tickets, gifts and bursts as layered vector shapes,
 * and supplies catalogue artwork for larger scenes. The shape functions keep no state: they scale
 * their geometry from the size passed in and paint back to front through the given Ink, so the
 * order of calls decides what stays visible. The sword function instead renders a catalogue recipe
 * to its own canvas and stamps the result onto a cairo context, while the cast factory gathers
 * figure bodies and heads by file name.
 */
#include "recipes/interface/Motifs.h"

#include <cmath>

namespace pictures::motifs {

void coin(const Ink& ink, double cx, double cy, double r) {
    const Color gold = Color::hex("ffc83a");
    ink.shape(circle(cx, cy, r), gold);
    // The line is centred on 0.72r and 0.1r thick, so the ring covers 0.67r to 0.77r and leaves
    // the 0.42r star clear of it.
    ink.stroke(circle(cx, cy, r * 0.72), Color::hex("e0a020"), r * 0.1);
    ink.fill(star(cx, cy, r * 0.42, r * 0.18, 5, -M_PI / 2), Color::hex("e0a020"));
    // Painted last because the glint, about 0.64r up and left of the centre, overlaps the ring.
    ink.fill(ellipse(cx - r * 0.45, cy - r * 0.45, r * 0.16, r * 0.1), Color::white(0.7));
}

void coinStack(const Ink& ink, double cx, double bottom, double r, int count) {
    const Color gold = Color::hex("ffc83a");
    for (int i = 0; i < count; ++i) {
        // The lowest ellipse rests on bottom, and each coin rises 0.32r, less than its 0.7r
        // height, so later coins cover most of the one below. With r = 10 the centres sit 3.5, 6.7
        // and 9.9 above bottom.
        const double y = bottom - r * 0.35 - i * r * 0.32;
        ink.shape(ellipse(cx, y, r, r * 0.35), i % 2 ? gold : gold.darker(0.06));
    }
    // Repeats the loop's formula for its last index, so the inner face lands on the uppermost
    // coin.
    const double top = bottom - r * 0.35 - (count - 1) * r * 0.32;
    ink.fill(ellipse(cx, top, r * 0.7, r * 0.22), Color::hex("e0a020"));
}

void ticket(const Ink& ink, double cx, double cy, double w, double angle) {
    const double h = w * 0.5;
    const Path body = turned(
        [=](cairo_t* cr) {
            const double x = cx - w / 2, y = cy - h / 2, r = h * 0.18;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + w, y);
            // The negative direction sweeps from the top of the notch through the left side to the
            // bottom, biting into the ticket; cairo_arc would bulge outwards. For w = 100, h is 50
            // and the notch radius 9, leaving 16 of straight edge above and below.
            cairo_arc_negative(cr, x + w, cy, r, -M_PI / 2, M_PI / 2);
            cairo_line_to(cr, x + w, y + h);
            cairo_line_to(cr, x, y + h);
            cairo_arc_negative(cr, x, cy, r, M_PI / 2, -M_PI / 2);
            cairo_close_path(cr);
        },
        angle, cx, cy);
    ink.shape(body, Color::hex("f2566a"));
    ink.clipped(body, [&]() {
        ink.stroke(
            turned(polyline({{cx + w * 0.22, cy - h / 2}, {cx + w * 0.22, cy + h / 2}}), angle, cx, cy),
            Color::hex("ffe3e7"), w * 0.03);
        ink.fill(turned(star(cx - w * 0.1, cy, h * 0.28, h * 0.12, 5, -M_PI / 2), angle, cx - w * 0.1, cy),
                 Color::hex("ffe3e7"));
    });
}

void gift(const Ink& ink, double cx, double cy, double s, const Color& box, const Color& ribbon) {
    ink.shape(rect(cx - s * 0.42, cy - s * 0.1, s * 0.84, s * 0.52), box);
    // The lid overlaps the box by 0.02s, hiding the seam, and overhangs it by 0.06s on each side.
    ink.shape(rect(cx - s * 0.48, cy - s * 0.26, s * 0.96, s * 0.18), box.lighter(0.1));
    ink.shape(rect(cx - s * 0.08, cy - s * 0.26, s * 0.16, s * 0.68), ribbon);
    ink.shape(blob({{cx, cy - s * 0.27}, {cx - s * 0.3, cy - s * 0.5}, {cx - s * 0.36, cy - s * 0.3}}),
              ribbon);
    ink.shape(blob({{cx, cy - s * 0.27}, {cx + s * 0.3, cy - s * 0.5}, {cx + s * 0.36, cy - s * 0.3}}),
              ribbon);
}

void trophy(const Ink& ink, double cx, double cy, double s) {
    const Color gold = Color::hex("ffc83a");
    // Both handles are stroked twice on one centreline: 0.12s of ink, then 0.06s of gold, leaving
    // a 0.03s outline on either side. The cup comes afterwards to cover their inner halves.
    ink.stroke(circle(cx - s * 0.3, cy - s * 0.15, s * 0.14), inkColor(), s * 0.12);
    ink.stroke(circle(cx + s * 0.3, cy - s * 0.15, s * 0.14), inkColor(), s * 0.12);
    ink.stroke(circle(cx - s * 0.3, cy - s * 0.15, s * 0.14), gold, s * 0.06);
    ink.stroke(circle(cx + s * 0.3, cy - s * 0.15, s * 0.14), gold, s * 0.06);
    ink.shape(roundRect4(cx - s * 0.3, cy - s * 0.4, s * 0.6, s * 0.5, 4, 4, s * 0.3, s * 0.3), gold);
    ink.shape(rect(cx - s * 0.07, cy + s * 0.08, s * 0.14, s * 0.18), gold.darker(0.1));
    ink.shape(roundRect(cx - s * 0.26, cy + s * 0.24, s * 0.52, s * 0.14, 6), Color::hex("7a4a2a"));
    ink.fill(star(cx, cy - s * 0.18, s * 0.13, s * 0.06, 5, -M_PI / 2), Color::hex("fff1a8"));
}

void starShape(const Ink& ink, double cx, double cy, double r, const Color& c) {
    ink.shape(star(cx, cy, r, r * 0.48, 5, -M_PI / 2), c);
}

void backdrop(const Ink& ink, double w, double h, const Color& sky, const Color& floor, double floorY,
              double fx, double fy) {
    ink.fill(rect(0, 0, w, h), sky);
    for (int i = 0; i < 16; i += 2) {
        // Stepping i by two gives eight wedges of 22.5 degrees with equal gaps of plain sky
        // between them.
        const double a = i * M_PI / 8;
        ink.fill(polygon({{fx, fy},
                          {fx + 3 * w * std::cos(a), fy + 3 * w * std::sin(a)},
                          {fx + 3 * w * std::cos(a + M_PI / 8), fy + 3 * w * std::sin(a + M_PI / 8)}}),
                 sky.lighter(0.12));
    }
    // Must follow the rays, which run in all directions from the focus and would otherwise show
    // over the floor.
    ink.fill(rect(0, floorY, w, h - floorY), floor);
    ink.fill(rect(0, floorY, w, h * 0.02), floor.darker(0.15));
}

// Paints the first recipe whose name matches, centred on (x, y) and turned about its own centre;
// an unknown name paints nothing. Height follows the recipe's proportions: a 400 by 200 picture at
// width 100 gets k = 0.25 and comes out 50 high.
void swordPicture(cairo_t* cr, const Catalogue& catalogue, const std::string& name, double x, double y,
                  double width, double angle) {
    for (const Recipe& r : swordRecipes(catalogue)) {
        if (r.name != name) continue;
        Canvas picture(r.size.width, r.size.height);
        r.draw(picture);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, angle);
        const double k = width / r.size.width;
        cairo_scale(cr, k, k);
        // The offset is in unscaled recipe pixels, since the scale already applies, and puts the
        // picture's middle at the translated origin.
        cairo_set_source_surface(cr, picture.surface(), -r.size.width / 2.0, -r.size.height / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
        return;
    }
}

void explosion(const Ink& ink, double cx, double cy, double r) {
    ink.shape(star(cx, cy, r, r * 0.62, 10, 0.2), Color::hex("ff8a2a"));
    // Its tips reach 0.62r, exactly the depth of the orange star's valleys, so yellow stays inside
    // the orange.
    ink.shape(star(cx, cy, r * 0.62, r * 0.4, 8, 0.5), Color::hex("ffd23a"));
    ink.fill(circle(cx, cy, r * 0.25), Color::hex("fff1a8"));
}

Cast Cast::from(const Catalogue& catalogue) {
    Cast c;
    // Body and head are looked up separately, and the names follow no common pattern, so one can't
    // be derived from the other.
    figureOutfit(catalogue, "tarvo_body2.png", c.hero);
    figureHead(catalogue, "killer_tarvo_head2.png", c.heroHead);
    figureOutfit(catalogue, "gangster_body.png", c.victim);
    figureHead(catalogue, "gangster_head.png", c.victimHead);
    figureOutfit(catalogue, "hostage_body.png", c.hostage);
    figureHead(catalogue, "hostage_head.png", c.hostageHead);
    return c;
}

}  // namespace pictures::motifs
