// Part drawing, portraits and weapons of a character theme.
#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "themes/character/CharacterTheme.h"
#include "themes/pictures/ThemePictures.h"

using namespace Utils;

namespace {

// A picture at the rectangle's width with its proportions kept, centred on the rectangle.
void drawPictureAtWidth(const std::string& picture, UCGContext* context, const eng::Rect& rect) {
    // Only the rectangle's width sets the size; its height merely shifts the centre. A picture of
    // 200 x 220 in a rectangle 50 wide gets the factor 0.25 and is drawn at 50 x 55. A missing
    // picture draws nothing, and the width check keeps the division away from zero.
    eng::Sprite* sprite = ThemePictures::sprite(picture);
    if (!sprite) return;
    const eng::Size size = sprite->contentSize();
    if (!(size.width > 0.0f)) return;
    const float factor = rect.size.width / size.width;
    sprite->setContentSize(eng::Size(size.width * factor, size.height * factor));
    UCGContextDrawImage(context, rect, sprite);
}

// Where a part is cut from: the texture and the region's corner in it. The target may be null, in
// which case drawSprite draws nothing.
struct CutPart {
    eng::RenderTarget* target;
    eng::Vec2 origin;
};

// One algorithm for the five cut parts: mirror about the image centre, cut, draw, restore.
void drawCut(const CharacterTheme& theme, UCGContext* context, const eng::Rect& rect, const CutPart& part,
             bool flipHorizontally, bool flipVertically) {
    // The saved state keeps the mirroring to this one part. Without the restore the next part
    // would inherit it, and a second mirrored part would come out unmirrored, since -1 * -1 = 1.
    UCGContextSaveGState(context);
    if (flipVertically) UCGContextScaleCTM(context, 1.0f, -1.0f);
    if (flipHorizontally) UCGContextScaleCTM(context, -1.0f, 1.0f);
    theme.drawSprite(part.target, part.origin, context, rect);
    UCGContextRestoreGState(context);
}

}  // namespace

void CharacterTheme::drawSprite(eng::RenderTarget* target, const eng::Vec2& origin,
                                ForwardRefPtr<UCGContext> context, const eng::Rect& rect) const {
    // The rectangle serves twice: its size chooses how much of the template is cut, and it is also
    // the place drawn to. An arm of 10.8 x 24 grown by a margin of 10 cuts 30.8 x 44, which ends
    // exactly where the forearm's region begins.
    eng::Sprite* sprite = createSprite(target, origin, rect);
    if (sprite) UCGContextDrawImage(context.get(), rect, sprite);
}

void CharacterTheme::drawBodyInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect,
                                       bool flipHorizontally) {
    drawCut(*this, context.get(), rect, {bodyTexture.get(), bodyOrigin}, flipHorizontally, false);
}

void CharacterTheme::drawArmInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect, bool front,
                                      bool flipHorizontally, bool flipVertically) {
    // Both textures hold the whole template, so texture and origin have to be picked as a pair: a
    // back origin with bodyTexture would give a far limb without its shade.
    const CutPart part =
        front ? CutPart{bodyTexture.get(), frontArmOrigin} : CutPart{shadedBodyTexture.get(), backArmOrigin};
    drawCut(*this, context.get(), rect, part, flipHorizontally, flipVertically);
}

void CharacterTheme::drawForeArmInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect,
                                          bool front, bool flipHorizontally, bool flipVertically) {
    const CutPart part = front ? CutPart{bodyTexture.get(), frontForeArmOrigin}
                               : CutPart{shadedBodyTexture.get(), backForeArmOrigin};
    drawCut(*this, context.get(), rect, part, flipHorizontally, flipVertically);
}

void CharacterTheme::drawLegInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect, bool front,
                                      bool flipHorizontally) {
    // The two upper legs share the body's column below the body: the front one starts at its left
    // edge, the back one ends at its right edge.
    const CutPart part =
        front ? CutPart{bodyTexture.get(), frontLegOrigin} : CutPart{shadedBodyTexture.get(), backLegOrigin};
    drawCut(*this, context.get(), rect, part, flipHorizontally, false);
}

void CharacterTheme::drawBottomLegInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect,
                                            bool front, bool flipHorizontally) {
    const CutPart part = front ? CutPart{bodyTexture.get(), frontBottomLegOrigin}
                               : CutPart{shadedBodyTexture.get(), backBottomLegOrigin};
    drawCut(*this, context.get(), rect, part, flipHorizontally, false);
}

void CharacterTheme::drawHeadInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect, bool dead,
                                       bool flipHorizontally) {
    UCGContextSaveGState(context.get());
    if (flipHorizontally) UCGContextScaleCTM(context.get(), -1.0f, 1.0f);
    // The head is a picture of its own and not cut from the body textures, so it can be drawn even
    // when loadSprites has left those empty. The dead head needs both the flag and a picture name.
    const std::string& picture = !deadHeadPicture.empty() && dead ? deadHeadPicture : headPicture;
    drawPictureAtWidth(picture, context.get(), rect);
    UCGContextRestoreGState(context.get());
}

void CharacterTheme::drawPDF(const std::string& picture, ForwardRefPtr<UCGContext> context,
                             const eng::Rect& rect, const eng::Color4F&) {
    drawPictureAtWidth(picture, context.get(), rect);
}

void CharacterTheme::drawPortraitInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect,
                                           bool mirrored) {
    const eng::Vec2 p = rect.origin;
    // For height 120 at origin 0 the body spans x 5.4 to 48.6, and the arms, centred on its edges,
    // span 0 to 10.8 and 43.2 to 54, filling the column exactly.
    const eng::Rect body(p.x + (width - bodySize.width) / 2.0f, p.y + headSize.height, bodySize.width,
                         bodySize.height);
    const eng::Rect head(p.x + (width - headSize.width) / 2.0f, p.y, headSize.width, headSize.height);
    const float leftX = body.origin.x - armSize.width / 2.0f;
    const float rightX = body.origin.x + bodySize.width - armSize.width / 2.0f;
    const float armY = p.y + headSize.height + 0.05f * bodySize.height;
    // The mirror flag passed to the part drawings turns each part only within its own rectangle,
    // so the arms have to trade sides here as well.
    const float backX = mirrored ? leftX : rightX;
    const float frontX = mirrored ? rightX : leftX;

    const eng::Rect backArm(backX, armY, armSize.width, armSize.height);
    const eng::Rect backForeArm(backX, armY + armSize.height, armSize.width, armSize.height);
    const eng::Rect frontArm(frontX, armY, armSize.width, armSize.height);
    const eng::Rect frontForeArm(frontX, armY + armSize.height, armSize.width, armSize.height);

    // Painted from back to front: far arm, body, head, near arm. Within an arm the forearm comes
    // first, so the upper arm covers it at the elbow. The negative padding grows each rectangle by
    // its margin, matching the template regions, whose origins include the margin.
    drawForeArmInContext(context, rectWithPadding(-foreArmMargin, backForeArm), false, mirrored, false);
    drawArmInContext(context, rectWithPadding(-armMargin, backArm), false, mirrored, false);
    drawBodyInContext(context, rectWithPadding(-bodyMargin, body), mirrored);
    drawHeadInContext(context, rectWithPadding(-headMargin, head), false, mirrored);
    drawForeArmInContext(context, rectWithPadding(-foreArmMargin, frontForeArm), true, mirrored, false);
    drawArmInContext(context, rectWithPadding(-armMargin, frontArm), true, mirrored, false);
}

void CharacterTheme::flipRectHorizontally(const eng::Rect&, ForwardRefPtr<UCGContext> context) {
    // The rectangle is not read; the scale is multiplied into the current transform and stays
    // there, so a second call cancels the first.
    UCGContextScaleCTM(context.get(), -1.0f, 1.0f);
}

void CharacterTheme::flipRectVertically(const eng::Rect&, ForwardRefPtr<UCGContext> context) {
    UCGContextScaleCTM(context.get(), 1.0f, -1.0f);
}

void CharacterTheme::rotateContext(ForwardRefPtr<UCGContext>, const eng::Vec2&, float) {}

void CharacterTheme::drawGunInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect) {
    drawGunInContext(std::move(context), rect, gunColor);
}

void CharacterTheme::drawGunInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect,
                                      const eng::Color4F& color) {
    const float c = armWidth;
    const eng::Rect r = centeredRect(eng::Size(c, c), rect);
    UCGContextSaveGState(context.get());
    UCGContextSetFillColorWithColor(context.get(), color);
    // Two bars form the gun. With c = 10 the upper one is 20 x 5 and starts 10 above the square's
    // origin; the lower one is 5 x 7 and runs from 3 to 10, so they meet without a gap.
    UCGContextFillRect(context.get(), eng::Rect(r.origin.x, r.origin.y + c, 2.0f * c, 0.5f * c));
    UCGContextFillRect(context.get(), eng::Rect(r.origin.x, r.origin.y + 0.3f * c, 0.5f * c, 0.7f * c));
    UCGContextRestoreGState(context.get());
    // Depends on armWidth alone, not on the rectangle, so it stays zero until updateSizes has run.
    gunOffset = eng::Vec2(1.75f * c, 0.75f * c);
}

void CharacterTheme::drawRocketLauncherInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect) {
    const float c = armWidth;
    const eng::Rect r = centeredRect(eng::Size(c, c), rect);
    UCGContextSaveGState(context.get());
    UCGContextSetFillColorWithColor(context.get(), ColorManager::colorForHex("43613e"));
    // The tube spans the full width of the given rectangle, while its height and the grip below it
    // follow armWidth.
    UCGContextFillRect(context.get(), eng::Rect(rect.origin.x, r.origin.y + c, rect.size.width, c));
    UCGContextFillRect(context.get(), eng::Rect(r.origin.x, r.origin.y + 0.3f * c, 0.5f * c, 0.7f * c));
    UCGContextSetFillColorWithColor(context.get(), ColorManager::colorForHex("31402c"));
    // The end bands are painted after the tube to lie over it. With c = 10 they start 1 below the
    // tube and are 12 high against its 10, so they stand out by 1 on both sides; the right one
    // ends flush with the rectangle.
    const float bandY = r.origin.y + c - 0.1f * c;
    UCGContextFillRect(context.get(), eng::Rect(rect.origin.x, bandY, 0.36f * c, 1.2f * c));
    UCGContextFillRect(context.get(),
                       eng::Rect(rect.origin.x + rect.size.width - 0.36f * c, bandY, 0.36f * c, 1.2f * c));
    UCGContextRestoreGState(context.get());
    launcherOffset = eng::Vec2(rect.size.width / 2.0f, c);
}

void CharacterTheme::drawGrenadeInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect) {
    // Unlike the gun and the launcher, the grenades and the rocket take their size from the
    // rectangle's width and not from armWidth, so the caller decides how large they appear.
    drawPictureAtWidth("weapon_grenade.png", context.get(), rect);
}

void CharacterTheme::drawSuperGrenadeInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect) {
    drawPictureAtWidth("weapon_super_grenade.png", context.get(), rect);
}

void CharacterTheme::drawRocketInContext(ForwardRefPtr<UCGContext> context, const eng::Rect& rect) {
    drawPictureAtWidth("weapon_rocket.png", context.get(), rect);
}
