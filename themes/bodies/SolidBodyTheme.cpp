/*
 * A body is painted in three stages: its fill, a pattern chosen by number, and borders chosen by a
 * second number. Polygons and balls share one routine, told apart by whether a vertex list was
 * passed. Most patterns are built by a tiling helper that calls back for each cell of a grid, and
 * the callback skips or shifts its cell. Fills and pictures go into the body's own context, while
 * borders go into a second context attached to the drawable taken before clipping. The borders
 * come last and run from the widest to the narrowest, so each leaves a rim of the one before.
 */
#include "themes/bodies/SolidBodyTheme.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/Sprite.h"
#include "themes/bodies/PainterSupport.h"
#include "themes/manager/ThemeManager.h"
#include "themes/pictures/ThemePictures.h"

#include <algorithm>
#include <cmath>

using namespace Utils;

namespace {

constexpr float kPi = 3.14159265358979f;

eng::Color4F colorOf(const ColorManagerColor& color) {
    return ColorManager::colorForColorStruct(color);
}

// Expects components between 0 and 1 and drops both the fraction and the alpha, so a picture needs
// its opacity set separately.
eng::Color3B tintOf(const eng::Color4F& color) {
    return eng::Color3B(static_cast<uint8_t>(color.r * 255.0f), static_cast<uint8_t>(color.g * 255.0f),
                        static_cast<uint8_t>(color.b * 255.0f));
}

// These kinds share the layout of mortar and bricks; 14 adds pictures on some of the bricks.
bool isBrickKind(int kind) {
    return (kind >= 1 && kind <= 5) || kind == 14;
}

// The gap is taken off every side of a tile, so the mortar between two bricks is twice as wide.
struct Brick {
    float tileWidth;
    float tileHeight;
    float gap;
};

// Tiles and gaps of the brick kinds, in units of the scale.
Brick brickOf(int kind) {
    switch (kind) {
        case 1:
            return {32, 16, 2};
        case 2:
            return {144, 24, 1};
        case 3:
            return {96, 16, 1};
        case 4:
            return {32, 16, 2};
        default:
            return {48, 24, 1};  // 5 and 14
    }
}

// A sprite of the texture tinted with the colour, sized, centred at `at` in the drawable.
void placePicture(UCGContext* context, eng::Texture* texture, const eng::Color4F& tint, eng::Size size,
                  eng::Vec2 at, float rotation, bool withOpacity) {
    // The sprite is used without a test, so callers pass only a texture that was found.
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    // Suits textures whose colour values are already multiplied by their alpha.
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    sprite->setColor(tintOf(tint));
    if (withOpacity) sprite->setOpacity(static_cast<uint8_t>(tint.a * 255.0f));
    sprite->setContentSize(size);
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    sprite->setPosition(at);
    if (rotation != 0.0f) sprite->setRotation(rotation);
    context->getDrawable()->addChild(sprite);
}

void fillDash(UCGContext* context, eng::Rect dash, float unit) {
    // The corner radius is half the dash's height, which rounds its ends.
    UCGContextCreateSquirclePath(context, dash, unit / 2.0f);
    UCGContextFillPath(context);
}

}  // namespace

SolidBodyTheme::SolidBodyTheme() = default;

// Keeps 1 − `patternDarkening` of the main colour, apart from the factor used for the border
// colour. It serves as mortar, as the brick kinds' outer band and as the tint of the hieroglyphs.
eng::Color4F SolidBodyTheme::patternGroundColor() const {
    return ColorManager::addUIColorToUIColorWithAlpha(colorOf(mainColor), patternDarkeningColor,
                                                      1.0f - patternDarkening);
}

void SolidBodyTheme::drawEnvelop(VertexArray* vertices, ForwardRefPtr<UCGContext> context,
                                 const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) {
    // Stops a null list from being read as a ball further on, and an empty one from producing an
    // enormous pattern area.
    if (!PainterSupport::hasOutline(vertices, "SolidBodyTheme")) return;
    drawEnvelop(vertices, 0.0f, context.get(), holes, origin, scale, bounds);
}

void SolidBodyTheme::drawBallInContext(ForwardRefPtr<UCGContext> context, eng::Vec2 center, float radius,
                                       float scale) {
    // The ball goes through the same routine as polygons, with no holes and its centre in place of
    // the origin.
    const VertexHoles none;
    drawEnvelop(nullptr, radius, context.get(), none, center, scale,
                eng::Rect(center.x - radius, center.y - radius, 2.0f * radius, 2.0f * radius));
}

void SolidBodyTheme::drawPatternOfSize(eng::Size tileSize, eng::Rect area,
                                       const std::function<void(int, int, eng::Rect)>& tile) {
    // The negated tests refuse zero, negative and not-a-number sizes, so the divisions below are
    // sound.
    if (!tile || !(tileSize.width > 0.0f) || !(tileSize.height > 0.0f)) return;
    // Rounding up lets the last row and column run past the area instead of leaving a bare strip.
    // An area of 100 × 40 with tiles of 32 × 16 gives 3 rows of 4.
    const int rows = static_cast<int>(std::ceil(area.size.height / tileSize.height));
    const int columns = static_cast<int>(std::ceil(area.size.width / tileSize.width));
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Rows run from the lower edge upwards, each from left to right. The tile is passed by
            // value, so a callback may shift it without moving its neighbours.
            tile(column, row,
                 eng::Rect(area.origin.x + static_cast<float>(column) * tileSize.width,
                           area.origin.y + static_cast<float>(row) * tileSize.height, tileSize.width,
                           tileSize.height));
        }
    }
}

void SolidBodyTheme::drawEnvelop(VertexArray* vertices, float radius, UCGContext* context,
                                 const VertexHoles& holes, eng::Vec2 origin, float scale, eng::Rect bounds) {
    if (!context) return;
    const float s = scale;
    const eng::Color4F m = colorOf(mainColor);
    const eng::Color4F ground = patternGroundColor();
    const eng::Color4F c4 = colorOf(fourthColor);
    const eng::Color4F c5 = colorOf(fifthColor);

    UCGContextSaveGState(context);
    // The drawable as it is before the ball's clip: the borders go there, outside that clip.
    eng::Node* unclipped = context->getDrawable();
    eng::Rect r;
    if (vertices) {
        r = rectWithVertices(vertices, origin, scale);
        clipEnvelop(vertices, context, origin, scale);
    } else {
        r = eng::Rect(origin.x - radius, origin.y - radius, 2.0f * radius, 2.0f * radius);
        clipCircleOfRadius(radius, context, origin);
    }
    const auto fillBody = [&] {
        UCGContextSetFillColorWithColor(context, m);
        UCGContextFillRect(context, r);
    };
    // Kinds 1 to 5 skip this fill because they cover the rectangle with the mortar colour first
    // and draw the main colour as bricks.
    if (!(patternKind >= 1 && patternKind <= 5)) fillBody();

    if (isBrickKind(patternKind)) {
        const Brick brick = brickOf(patternKind);
        const float tw = brick.tileWidth * s, th = brick.tileHeight * s, gap = brick.gap * s;
        // Negative padding enlarges a rectangle. The cell test below looks at a tile before its
        // row is shifted, and the margin of 80 exceeds the largest shift, half of the 144-wide
        // tile or 72, so no brick that reaches the bounds is dropped.
        const eng::Rect grownBounds = rectWithPadding(-80.0f * s, bounds);
        // Mortar is not drawn as lines: the whole area gets the ground colour and the bricks leave
        // gaps in it.
        UCGContextSetFillColorWithColor(context, ground);
        UCGContextFillRect(context, r);
        UCGContextSetFillColorWithColor(context, m);
        eng::Texture* hieroglyphs = patternKind == 14 ? ThemePictures::texture("hieroglyphs.png") : nullptr;
        // The area grows by one tile on each side so that shifted rows still reach the right edge.
        // At scale 1, kind 1 on a body 100 wide tiles 164 units with 6 columns from −32; a shifted
        // row runs from −48 to 144.
        drawPatternOfSize(
            eng::Size(tw, th), rectWithPadding(-tw, r), [&](int column, int row, eng::Rect tile) {
                if (!UCGRectIntersectsRect(tile, grownBounds)) return;
                // Odd rows move left by half a tile, which sets the joints of neighbouring rows
                // apart.
                if (row % 2 == 1) tile.origin.x -= tw / 2.0f;
                // A 32 × 16 tile with a gap of 2 leaves a brick of 28 × 12.
                const eng::Rect piece = rectWithPadding(gap, tile);
                UCGContextFillRect(context, piece);
                // Rows that carry a picture are three apart, and along such a row every fifth
                // brick has one; the two kinds of row start at different columns, so the pictures
                // do not line up in a column grid.
                const bool marked = (row % 6 == 3 && column % 5 == 0) || (row % 6 == 0 && column % 5 == 2);
                if (hieroglyphs && marked) {
                    placePicture(context, hieroglyphs, ground, piece.size, centerOfRect(piece), 0.0f, false);
                }
            });
        if (patternKind == 1) {
            // A second pass lays emblems over the finished bricks. Its grid starts at the body's
            // own edge, not one tile outside, so its row and column numbers differ from those of
            // the pass above.
            drawPatternOfSize(eng::Size(tw, th), r, [&](int column, int row, eng::Rect tile) {
                if (!UCGRectIntersectsRect(tile, grownBounds) || row % 6 != 3) return;
                // One emblem for every 12 columns, moved by 6 on alternate emblem rows: row 3 uses
                // columns 0 and 12, row 9 uses columns 6 and 18.
                if (column % 12 != (row % 12 == 3 ? 0 : 6)) return;
                const float x = tile.origin.x, y = tile.origin.y, w = tile.size.width, h = tile.size.height;
                UCGContextSetFillColorWithColor(context, ground);
                // Three bars of ground colour clear a stepped patch, two tiles wide in the middle
                // and one tile wide above and below.
                UCGContextFillRect(context, eng::Rect(x - w / 2.0f, y, 2.0f * w, h));
                UCGContextFillRect(context, eng::Rect(x, y + h, w, h));
                UCGContextFillRect(context, eng::Rect(x, y - h, w, h));
                const eng::Vec2 centre = centerOfRect(tile);
                UCGContextSetFillColorWithColor(context, m);
                // Two discs make a ring: with w = 32 the outer radius is 16 and the inner 12.8, so
                // 3.2 units of main colour remain.
                ThemeManager::drawCirleOfRadius(w / 2.0f, centre, context, true);
                UCGContextSetFillColorWithColor(context, ground);
                ThemeManager::drawCirleOfRadius(0.4f * w, centre, context, true);
                UCGContextSaveGState(context);
                const float side = 0.7f * w;
                const eng::Rect square = centeredRect(eng::Size(side, side), tile);
                UCGContextSetFillColorWithColor(context, m);
                // Two upright bars stand inside the ring, placed symmetrically: margins of 0.15,
                // bars of 0.2 and a space of 0.3 add up to the full side.
                UCGContextFillRect(
                    context, eng::Rect(square.origin.x + 0.15f * side, square.origin.y, 0.2f * side, side));
                UCGContextFillRect(
                    context, eng::Rect(square.origin.x + 0.65f * side, square.origin.y, 0.2f * side, side));
                UCGContextRestoreGState(context);
            });
        }
    } else if (patternKind == 6) {
        fillBody();
        UCGContextSetFillColorWithColor(context, c4);
        UCGContextSaveGState(context);
        const float d = 2.0f * borderSize(s);
        // The square of stripes is turned by 45 degrees, so its side must be at least the body's
        // diagonal. That is at most about 1.41 times the longer side, and 1.5 covers it.
        const float side = 1.5f * std::max(r.size.width, r.size.height);
        const eng::Rect q = centeredRect(eng::Size(side, side), r);
        const eng::Vec2 centre = centerOfRect(r);
        const int n = static_cast<int>(std::ceil(side / d));
        // Every second stripe is painted and the fill shows through between them. A 100 × 60 body
        // at scale 1 has side 150 and d = 24, so n = 7 and stripes 0, 2, 4 and 6 are drawn.
        for (int i = 0; i < n; i += 2) {
            const float x0 = q.origin.x + static_cast<float>(i) * d;
            const eng::Vec2 corners[] = {
                {x0, q.origin.y}, {x0 + d, q.origin.y}, {x0 + d, q.origin.y + side}, {x0, q.origin.y + side}};
            UCGContextBeginPath(context);
            for (int k = 0; k < 4; ++k) {
                // The corners are turned as points because a context rotation leaves paths as they
                // are.
                const eng::Vec2 p = rotatePointAroundPointRadians(corners[k], centre, -kPi / 4.0f);
                if (k == 0) {
                    UCGContextMoveToPoint(context, p.x, p.y);
                } else {
                    UCGContextAddLineToPoint(context, p.x, p.y);
                }
            }
            UCGContextFillPath(context);
        }
        UCGContextRestoreGState(context);
    } else if (patternKind == 7) {
        const float unit = 16.0f * s;
        // Tiles are half as high as wide, and the extra tile on each side makes up for the odd
        // rows' shift to the left.
        drawPatternOfSize(eng::Size(unit, 8.0f * s), rectWithPadding(-unit, r),
                          [&](int, int row, eng::Rect tile) {
                              UCGContextSetLineWidth(context, 0.15f * unit);
                              if (!UCGRectIntersectsRect(tile, bounds)) return;
                              if (row % 2 == 1) tile.origin.x -= 8.0f * s;
                              // The square is centred on the tile but taller than it. Padding of
                              // 4.8 on each side of 16 leaves 6.4, the value of `e`, so the
                              // strokes below run from corner to corner.
                              const eng::Rect square =
                                  rectWithPadding(0.3f * unit, centeredRect(eng::Size(unit, unit), tile));
                              const float x = square.origin.x, y = square.origin.y, e = 6.4f * s;
                              UCGContextBeginPath(context);
                              // Even and odd rows slant in opposite directions and use different
                              // colours, which gives a woven look.
                              if (row % 2 == 0) {
                                  UCGContextSetStrokeColorWithColor(context, c4);
                                  UCGContextMoveToPoint(context, x, y);
                                  UCGContextAddLineToPoint(context, x + e, y + e);
                              } else {
                                  UCGContextSetStrokeColorWithColor(context, c5);
                                  UCGContextMoveToPoint(context, x + e, y);
                                  UCGContextAddLineToPoint(context, x, y + e);
                              }
                              UCGContextStrokePathRounded(context);
                          });
    } else if (patternKind == 8) {
        // Each entry holds a dot's x and y as shares of the tile and its radius as a share of the
        // tile's height. The first one, at scale 1, is centred at (14.08, 11.52) with radius 2.56.
        static const float dots[8][3] = {{0.44f, 0.36f, 0.08f}, {0.6f, 0.52f, 0.04f}, {0.2f, 0.2f, 0.04f},
                                         {0.8f, 0.9f, 0.04f},   {0.7f, 0.25f, 0.06f}, {0.15f, 0.85f, 0.06f},
                                         {0.45f, 0.75f, 0.04f}, {0.9f, 0.65f, 0.04f}};
        UCGContextSetFillColorWithColor(context, c4);
        drawPatternOfSize(eng::Size(32.0f * s, 32.0f * s), r, [&](int column, int row, eng::Rect tile) {
            if (!UCGRectIntersectsRect(tile, bounds)) return;
            // Saving and restoring around each tile keeps one tile's turn from adding to the next.
            UCGContextSaveGState(context);
            if (column % 2 == row % 2) rotateContext(context, centerOfRect(tile), kPi / 2.0f);
            const float x = tile.origin.x, y = tile.origin.y, w = tile.size.width, h = tile.size.height;
            for (const auto& dot : dots) {
                ThemeManager::drawCirleOfRadius(dot[2] * h, eng::Vec2(x + dot[0] * w, y + dot[1] * h),
                                                context, true);
            }
            UCGContextRestoreGState(context);
        });
    } else if (patternKind == 9 || patternKind == 10 || patternKind == 13) {
        // Kind 10 is the same pattern at twice the size; kind 13 uses the smaller one as a
        // backdrop for its pictures.
        const float side = (patternKind == 10 ? 80.0f : 40.0f) * s;
        const float u = 0.1f * side;
        UCGContextSetFillColorWithColor(context, c4);
        drawPatternOfSize(eng::Size(side, side), r, [&](int column, int row, eng::Rect tile) {
            if (!UCGRectIntersectsRect(tile, bounds)) return;
            const float x = tile.origin.x, y = tile.origin.y, w = tile.size.width, h = tile.size.height;
            // Two arrangements of dashes alternate like the fields of a chessboard, so the
            // repetition is less plain.
            if (column % 2 == row % 2) {
                UCGContextSaveGState(context);
                // The lower alpha applies to the first dash only; the restore comes before the
                // second one is filled.
                UCGContextSetAlpha(context, 0.5f);
                fillDash(context, eng::Rect(x + 0.65f * w, y + 0.7f * h, 4.0f * u, u), u);
                UCGContextRestoreGState(context);
                fillDash(context, eng::Rect(x + 0.25f * w, y + 0.15f * h, 3.0f * u, u), u);
            } else {
                fillDash(context, eng::Rect(x + 0.5f * w, y + 0.6f * h, 3.0f * u, u), u);
                fillDash(context, eng::Rect(x + 0.2f * w, y + 0.3f * h, 3.5f * u, u), u);
            }
        });
        if (patternKind == 13) {
            eng::Texture* skull = ThemePictures::texture("skull.png");
            // Both counters live outside the callback and advance only for tiles that meet the
            // bounds, so a picture's place depends on how many were visited before it, not on its
            // row and column.
            int k = 0;
            float angle = 0.0f;
            drawPatternOfSize(eng::Size(120.0f * s, 144.0f * s), r, [&](int, int, eng::Rect tile) {
                if (!UCGRectIntersectsRect(tile, bounds)) return;
                UCGContextSaveGState(context);
                // The distances from the tile's centre go round 30, 18 and 42 units at scale 1,
                // while the direction moves on by 135 degrees each time. Together they repeat
                // after 24 tiles, which makes the pictures look scattered.
                const float f = k % 3 == 0 ? 0.25f : (k % 3 == 1 ? 0.15f : 0.35f);
                const eng::Vec2 centre = centerOfRect(tile);
                const eng::Vec2 at = rotatePointAroundPointRadians(
                    eng::Vec2(centre.x + f * 120.0f * s, centre.y), centre, angle);
                angle += 3.0f * kPi / 4.0f;
                // With the texture missing the dashes remain and only the pictures are left out.
                if (skull)
                    placePicture(context, skull, c5, eng::Size(16.0f * s, 16.0f * s), at, 18.0f, false);
                ++k;
                UCGContextRestoreGState(context);
            });
        }
    } else if (patternKind == 11 || patternKind == 12) {
        fillBody();
        eng::Texture* picture = ThemePictures::texture(patternKind == 11 ? "balloon_arrow.png" : "skull.png");
        // The pictures measure 23.2 or 17.6 units at scale 1, more than the row height of 16.
        // Shifting odd rows by half of the 32-wide tile keeps them from being stacked straight
        // above each other.
        const float side = (patternKind == 11 ? 1.45f : 1.1f) * 16.0f * s;
        if (picture) {
            drawPatternOfSize(eng::Size(32.0f * s, 16.0f * s), rectWithPadding(-32.0f * s, r),
                              [&](int, int row, eng::Rect tile) {
                                  if (row % 2 == 1) tile.origin.x -= 16.0f * s;
                                  // Here the fourth colour's alpha also sets the picture's
                                  // opacity, unlike in the other patterns with pictures.
                                  placePicture(context, picture, c4, eng::Size(side, side),
                                               centerOfRect(tile), 0.0f, true);
                              });
        }
    }

    // Borders, in a context of their own on that drawable: a ball's clip does not reach them.
    ForwardRefPtr<UCGContext> borders = UCGContext::createWithParent(unclipped);
    if (borders) {
        UCGContext* b = borders.get();
        // Style 2 is the thin variant: 3.6 units at scale 1 instead of 12. The other widths below
        // follow from this one.
        const float w = borderStyle == 2 ? 0.3f * borderSize(s) : borderSize(s);
        const auto band = [&](float width) {
            if (vertices) {
                drawBordersOfEnvelop(vertices, b, holes, origin, scale, width, false);
            } else {
                drawBordersOfCircleOfRadius(radius, b, origin, width, false);
            }
        };
        // The outer band is wider than the one that follows, so it stays visible as a rim on the
        // inner side: with w = 12 it is 16.8 wide and 4.8 remain. Kind 0 goes without it.
        if (patternKind != 0 && hasOuterBorder) {
            // Brick kinds use the mortar colour, so the band blends into the gaps between the
            // bricks.
            UCGContextSetStrokeColorWithColor(b, isBrickKind(patternKind) ? ground : borderColor());
            band(1.4f * w);
        }
        if (borderStyle == 1 || borderStyle == 2 || borderStyle == 3) {
            if (borderStyle == 3) {
                UCGContextSetFillColorWithColor(b, colorOf(secondColor));
                // The dots have radius 1.2w and stand 1.4 radii apart, less than their diameter,
                // so they overlap into a scalloped edge. With w = 12 that is radius 14.4 and
                // spacing 20.16.
                const float dot = 1.2f * w;
                if (vertices) {
                    drawCircleBordersOfEnvelop(vertices, b, holes, origin, scale, dot, 2.0f * dot * 0.7f);
                } else {
                    drawCircleBordersOfCircleOfRadius(radius, b, origin, dot, 2.0f * dot * 0.7f);
                }
            } else {
                UCGContextSetStrokeColorWithColor(b, colorOf(secondColor));
                band(w);
            }
            // The thin line comes last because it would vanish under the band or dots; it takes
            // the outermost quarter of w.
            if (!omitsInnerLine) {
                UCGContextSetStrokeColorWithColor(b, colorOf(thirdColor));
                band(0.25f * w);
            }
        }
    }
    // Matches the save made before the clip. The border context is separate and its settings do
    // not reach this one.
    UCGContextRestoreGState(context);
}
