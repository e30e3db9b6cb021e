// Vector icons and projectile pictures of the theme manager.
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/Sprite.h"
#include "themes/manager/ThemeManager.h"
#include "themes/pictures/ThemePictures.h"

#include <cmath>

using namespace Utils;

namespace {

constexpr float kHalfPi = 1.57079632679f;

// Halfway point of the segment from `a` to `b`; the rounded star tips are built from it by
// repeated halving.
eng::Vec2 mid(eng::Vec2 a, eng::Vec2 b) {
    return eng::Vec2((a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f);
}

// Joins the points in the order given, so the caller lists the corners as they follow each other
// round the shape. No line back to the first point is added here.
void fillPolygon(UCGContext* context, std::initializer_list<eng::Vec2> points) {
    UCGContextBeginPath(context);
    bool first = true;
    for (const eng::Vec2& p : points) {
        if (first) {
            UCGContextMoveToPoint(context, p.x, p.y);
            first = false;
        } else {
            UCGContextAddLineToPoint(context, p.x, p.y);
        }
    }
    UCGContextFillPath(context);
}

// Keeps the picture's proportions: a 30 x 60 texture asked for height 20 gives k = 1/3 and the
// size 10 x 20. A picture that cannot be loaded gives a default `Size` instead of an error.
eng::Size sizeForHeight(const char* picture, float height) {
    eng::Texture* texture = ThemePictures::texture(picture);
    if (!texture) return eng::Size();
    const eng::Size size = texture->contentSize();
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // heights, before the division below.
    if (!(size.height > 0.0f)) return eng::Size();
    const float k = height / size.height;
    return eng::Size(size.width * k, size.height * k);
}

// Scales the sprite to the height and tints it. Only red, green and blue of `tint` are used, its
// alpha is ignored. Components must lie in 0 to 1, because the cast to a byte cuts the fraction
// (0.5 gives 127) and has no defined result outside the byte range.
eng::Sprite* projectileSprite(const char* picture, float height, const eng::Color4F& tint) {
    eng::Sprite* sprite = ThemePictures::sprite(picture);
    if (!sprite) return nullptr;
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    const eng::Size size = sprite->contentSize();
    if (!(size.height > 0.0f)) return nullptr;
    sprite->setContentSize(eng::Size(size.width * height / size.height, height));
    sprite->setColor(eng::Color3B(static_cast<uint8_t>(tint.r * 255.0f),
                                  static_cast<uint8_t>(tint.g * 255.0f),
                                  static_cast<uint8_t>(tint.b * 255.0f)));
    return sprite;
}

// The stroke picture first, then the picture itself over it, both in the same centred rectangle.
void drawProjectile(UCGContext* context, const char* picture, const char* strokePicture, float height,
                    eng::Rect rect, const eng::Color4F& fill, const eng::Color4F& stroke) {
    eng::Sprite* main = projectileSprite(picture, height, fill);
    eng::Sprite* outline = projectileSprite(strokePicture, height, stroke);
    // The main picture's size decides the rectangle, and the stroke picture is stretched to it
    // even if its own proportions differ. The stroke picture gives the size only when the main one
    // is missing; with neither, nothing is drawn.
    const eng::Sprite* sized = main ? main : outline;
    if (!sized) return;
    const eng::Rect place = centeredRect(sized->contentSize(), rect);
    if (outline) {
        outline->setContentSize(place.size);
        UCGContextDrawImage(context, place, outline);
    }
    if (main) UCGContextDrawImage(context, place, main);
}

}  // namespace

// Fills with the colour already set in the context. The saved state keeps the multiply blend of
// `clear` from reaching whatever the caller draws next.
void ThemeManager::drawCircleInContext(UCGContext* context, eng::Vec2 center, float radius, bool clear) {
    UCGContextSaveGState(context);
    if (clear) UCGContextSetBlendMode(context, BlendModeMultiply);
    UCGContextFillEllipseInRect(context,
                                eng::Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius));
    UCGContextRestoreGState(context);
}

// Outline of a star as alternating tips and inner corners, starting with the tip at `c.y -
// radius`. With `count` 5 a step is -72 degrees and the first inner corner is turned by -36, so
// inner corner k lies between tips k and k + 1. That makes 10 points, or 30 with rounded tips,
// where five points replace each tip. A count of zero or less gives an empty list.
std::vector<eng::Vec2> ThemeManager::starPoints(eng::Vec2 c, float radius, int count, bool roundedTips) {
    std::vector<eng::Vec2> points;
    if (count <= 0) return points;
    const auto step = static_cast<float>(-2.0 * M_PI / count);
    eng::Vec2 tip(c.x, c.y - radius);
    eng::Vec2 inner = rotatePointAroundPointRadians(barycenter(c, tip, 0.52f), c, step / 2.0f);
    std::vector<eng::Vec2> tips, inners;
    for (int k = 0; k < count; ++k) {
        tips.push_back(tip);
        inners.push_back(inner);
        tip = rotatePointAroundPointRadians(tip, c, step);
        inner = rotatePointAroundPointRadians(inner, c, step);
    }
    for (int k = 0; k < count; ++k) {
        if (roundedTips) {
            // Adding `count` before the modulo keeps the index from going negative: for tip 0 of 5
            // it picks inner corner 4, the last one.
            const eng::Vec2 prev = inners[(k + count - 1) % count];
            const eng::Vec2 next = inners[k];
            const eng::Vec2 a = barycenter(prev, tips[k], 0.55f);
            const eng::Vec2 b = barycenter(next, tips[k], 0.55f);
            // Turning `b` a quarter turn about the middle of a-b puts `t` on the arm's axis, and
            // halving towards it cuts the corner. With a = (-1, 0), b = (1, 0) and t = (0, 1), the
            // cap runs through (-0.75, 0.25), (0, 0.5) and (0.75, 0.25).
            const eng::Vec2 t = rotatePointAroundPointRadians(b, mid(a, b), kHalfPi);
            const eng::Vec2 c1 = mid(a, t);
            const eng::Vec2 c2 = mid(b, t);
            for (const eng::Vec2& p : {a, mid(a, c1), mid(c1, c2), mid(b, c2), b}) points.push_back(p);
        } else {
            points.push_back(tips[k]);
        }
        points.push_back(inners[k]);
    }
    return points;
}

// The outline form uses the context's path and strokes it; the filled form bypasses the path and
// hands triangles to the vector node, so the fill colour has to be passed along explicitly.
void ThemeManager::drawStarInContext(UCGContext* context, eng::Vec2 center, float radius, int count,
                                     bool roundedTips, bool stroked) {
    const std::vector<eng::Vec2> points = starPoints(center, radius, count, roundedTips);
    if (points.empty()) return;
    if (stroked) {
        UCGContextBeginPath(context);
        UCGContextMoveToPoint(context, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i)
            UCGContextAddLineToPoint(context, points[i].x, points[i].y);
        // Returns to the first point, so that the last edge is stroked too.
        UCGContextAddLineToPoint(context, points[0].x, points[0].y);
        UCGContextStrokePathRounded(context);
        return;
    }
    eng::VectorNode* node = context->getDrawable();
    // A fan of triangles from the centre covers the star although its outline is concave at the
    // inner corners. The modulo joins the last point to the first.
    for (size_t i = 0; i < points.size(); ++i) {
        const eng::Vec2 triangle[] = {center, points[i], points[(i + 1) % points.size()]};
        node->drawSolidPoly(triangle, 3, context->fillColour);
    }
}

// Filled star with sharp tips; the last argument has no effect. Instead of a fan it draws one
// triangle per arm and then the polygon of inner corners that fills the middle.
void ThemeManager::drawStarInContext(UCGContext* context, eng::Vec2 center, float radius, int count, bool) {
    UCGContextBeginPath(context);
    if (count <= 0) return;
    const std::vector<eng::Vec2> points = starPoints(center, radius, count, false);
    eng::VectorNode* node = context->getDrawable();
    std::vector<eng::Vec2> inners;
    for (int k = 0; k < count; ++k) {
        // Odd indices are inner corners and even ones tips, so this takes inner k, tip k + 1 and
        // inner k + 1. For 5 arms and k = 4 the indices are 9, 0 and 1, which is why the last two
        // wrap.
        const eng::Vec2 triangle[] = {points[2 * k + 1], points[(2 * k + 2) % points.size()],
                                      points[(2 * k + 3) % points.size()]};
        node->drawSolidPoly(triangle, 3, context->fillColour);
        inners.push_back(points[2 * k + 1]);
    }
    node->drawSolidPoly(inners.data(), inners.size(), context->fillColour);
}

// The bar takes the last fifth of the width and the triangle the rest, its point touching the bar:
// for a width of 50 the point lies 40 from the left and the bar covers 40 to 50.
void ThemeManager::drawSkipIconInContext(UCGContext* context, eng::Rect rect) {
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float bar = 0.2f * w;
    fillPolygon(context, {{x, y}, {x, y + h}, {x + w - bar, y + h / 2.0f}});
    UCGContextFillRect(context, eng::Rect(x + w - bar, y, bar, h));
}

// The shape has two notches at `y1`, which make it concave, so it is cut there into three convex
// pieces that share their edges. For a width of 100 the points on `yb` lie at x 0, 50 and 100, the
// notches at 32 and 68, and the flat side on `y2` runs from 18 to 82.
void ThemeManager::drawSpecialCompleteLevelInContext(UCGContext* context, eng::Rect rect, bool atTop) {
    const float x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
    const float d = w / 2.0f, g = 0.18f * w;
    const float yb = atTop ? y + h - d : y + (h - d) / 2.0f;
    const float y1 = yb - 0.4f * d, y2 = yb - d;
    fillPolygon(context, {{x, yb}, {x + d - g, y1}, {x + g, y2}});
    fillPolygon(context, {{x + d - g, y1}, {x + d, yb}, {x + d + g, y1}, {x + w - g, y2}, {x + g, y2}});
    fillPolygon(context, {{x + d + g, y1}, {x + w, yb}, {x + w - g, y2}});
}

// Follows the same scaling as `drawBulletInContext`, so a caller can reserve room for the height
// it will draw with.
eng::Size ThemeManager::bulletSizeForHeight(float height) {
    return sizeForHeight("Misc/bullet.png", height);
}

eng::Size ThemeManager::shurikenSizeForHeight(float height) {
    return sizeForHeight("Misc/shuriken.png", height);
}

eng::Size ThemeManager::grenadeSizeForHeight(float height) {
    return sizeForHeight("Misc/grenade.png", height);
}

// `height` alone sets the size; `rect` only says where to centre the picture, which may therefore
// reach beyond it.
void ThemeManager::drawBulletInContext(UCGContext* context, float height, eng::Rect rect,
                                       const eng::Color4F& fill, const eng::Color4F& stroke) {
    drawProjectile(context, "Misc/bullet.png", "Misc/bullet_stroke.png", height, rect, fill, stroke);
}

void ThemeManager::drawShurikenInContext(UCGContext* context, float height, eng::Rect rect,
                                         const eng::Color4F& fill, const eng::Color4F& stroke) {
    drawProjectile(context, "Misc/shuriken.png", "Misc/shuriken_stroke.png", height, rect, fill, stroke);
}

void ThemeManager::drawGrenadeInContext(UCGContext* context, float height, eng::Rect rect,
                                        const eng::Color4F& fill, const eng::Color4F& stroke) {
    drawProjectile(context, "Misc/grenade.png", "Misc/grenade_stroke.png", height, rect, fill, stroke);
}
