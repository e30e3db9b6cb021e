#pragma once

#include "kit/Ink.h"
#include "recipes/Recipes.h"
#include "recipes/characters/Figure.h"

#include <functional>

// The interface's recurring objects (coins, tickets, gifts, stars, tiles' skies), each drawn at a
// centre and a size, so shop items, rewards and tiles share one look.
namespace pictures::motifs {

void coin(const Ink& ink, double cx, double cy, double r);
void coinStack(const Ink& ink, double cx, double bottom, double r, int count);
void ticket(const Ink& ink, double cx, double cy, double w, double angle);
void gift(const Ink& ink, double cx, double cy, double s, const Color& box, const Color& ribbon);
void trophy(const Ink& ink, double cx, double cy, double s);
void starShape(const Ink& ink, double cx, double cy, double r, const Color& c);
// A tile's backdrop: a flat sky with soft rays from (fx, fy) and a floor from `floorY` down.
void backdrop(const Ink& ink, double w, double h, const Color& sky, const Color& floor, double floorY,
              double fx, double fy);
// A picture of the sword kind (by its name) painted at (x, y), `width` wide, turned by `angle`.
void swordPicture(cairo_t* cr, const Catalogue& catalogue, const std::string& name, double x, double y,
                  double width, double angle);
void explosion(const Ink& ink, double cx, double cy, double r);

// The characters the interface shows, from the character tables.
struct Cast {
    Outfit hero, victim, hostage;
    HeadLook heroHead, victimHead, hostageHead;
    static Cast from(const Catalogue& catalogue);
};

}  // namespace pictures::motifs
