// The layout of the view, once, and the pictures every level repeats, painted once: pins, the
// aiming crosshair, the background and the hero's two attack pictures.
#include "play/view/GameView.h"

#include "core/drawing/UCGDrawing.h"
#include "core/geometry/GeometryHelpers.h"
#include "core/metrics/ScreenManager.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/SpriteWithRatio.h"
#include "ui/views/ViewUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Level documents are made for a screen of 440 × 568 level points.
constexpr float kLevelWidth = 440.0f;
constexpr float kLevelHeight = 568.0f;
constexpr int kReadyParticles = 20;
// Above the golden ray, which sits at 400 in the same interface layer, so the hero pictures cover
// it.
constexpr int kHeroLayerZ = 500;

eng::Size square(float side) {
    return eng::Size(side, side);
}

// A white picture of `side` points (truncated) drawn by `paint` into its context; null (with the
// image's own log line) for a side under one point.
ForwardRefPtr<OpenGL2TextureImage> paintedSquare(float side,
                                                 const std::function<void(Utils::UCGContext*, float)>& paint) {
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(side);
    image->height = static_cast<int>(side);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    // Without a context the caller gets an image that has its size but no painted texture, not
    // null.
    if (!context) return image;
    Utils::UCGContextSetFillColorWithColor(context.get(), eng::Color4F(1, 1, 1, 1));
    Utils::UCGContextSetStrokeColorWithColor(context.get(), eng::Color4F(1, 1, 1, 1));
    // The painter gets the side before truncation: for 7.5 the picture is 7 points wide, while the
    // shapes are measured against 7.5.
    paint(context.get(), side);
    image->createTexture();
    return image;
}

void fillCircle(Utils::UCGContext* context, eng::Vec2 centre, float radius) {
    Utils::UCGContextFillEllipseInRect(context,
                                       eng::Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
}

}  // namespace

// The flag makes later calls return at once, so visibleSize must already be final at the first
// call: the scale and the positions derive from it.
void GameView::layout() {
    if (laidOut) return;
    laidOut = true;
    layoutElements();
}

// Works out the level scale from the screen and its paddings, then sizes everything that depends
// on it. The order matters: whatever is measured in level points has to come after the second
// assignment of finalScale.
void GameView::layoutElements() {
    // Stays at 1 until the guide lines have taken their sizes, which gives them a width of 10 and
    // dashes of 18 on every screen.
    finalScale = 1.0f;
    bladeHalfWidth = 2.0f;
    // The guide lines keep these at every level scale.
    for (CutLine* line : {bladeLine.get(), tutorialLine.get()}) {
        line->lineWidth = 5.0f * bladeHalfWidth;
        line->dashLength = 18.0f * finalScale;
    }
    levelBottomPadding = ViewUtils::completeBottomPadding();
    levelTopPadding = ViewUtils::completeTopPadding();
    // The bottom reserve: the padding alone while the view shows neither a skip nor a power-up view.
    const float bottom = levelBottomPadding;
    const float top = levelTopPadding;
    const float w = visibleSize.width, h = visibleSize.height;
    // The smaller ratio wins, so the whole level fits both ways. A screen of 400 × 700 with 66
    // points of padding gives min(400 / 440, 634 / 568), about 0.91, and the width decides.
    finalScale = std::min(w / kLevelWidth, (h - bottom - top) / kLevelHeight);
    const float fs = finalScale;

    shootLineLength = h;
    shootLinePolygon->setAsBoxOfSize(eng::Size(h, 3.0f * fs));

    if (!tutorialFinger) {
        tutorialFinger = eng::Sprite::create("Misc/finger.png");
        interfaceLayer->addChild(tutorialFinger, 100);
        tutorialFinger->setVisible(false);
        SpriteWithRatio::fitSpriteWidth(tutorialFinger, 30.0f * fs);
        // Puts a point near the picture's top, not its centre, on the position drawGame sets along
        // the tutorial stroke.
        tutorialFinger->setAnchorPoint(eng::Vec2(0.45f, 0.85f));
    }

    const float button = ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f);
    lifeIconSize = eng::Size(0.0f, 0.7f * button);
    // With a button of 35 points, this line lies 17.5 below the top padding and the icons are 24.5
    // high.
    livesY = h - (top + 0.5f * button);

    // Ready particles, so that the first effects of a level make none.
    particleSize = 10.0f * fs;
    particleManager.createParticleBufferWithSize(particleSize, particleLayer);
    for (int i = 0; i < kReadyParticles; ++i) particleManager.createAvailableAnimation();
    bloodParticleSize = 2.0f * fs;
    bloodParticleManager.createRoundParticleBufferWithSize(2.0f * bloodParticleSize, particleLayer);
    for (int i = 0; i < kReadyParticles; ++i) bloodParticleManager.createAvailableAnimation();

    explosionFireManager.createFireBufferAndTextureWithRadius(100.0f * fs);
    shotFireManager.createHexagonFireBufferAndTextureWithRadius(100.0f * fs, 4);
    shotFireManager.fireType = 2;

    bulletTrailSprite = eng::Sprite::create("Misc/bullet_trail.png");

    // createPinTextures reads both sizes and the inset, so all three are set before it is called
    // below.
    pinSize = 10.0f * fs;
    ropeEndSize = 5.0f * fs;
    pinDotInset = 0.1f;
    pinShape->setAsBoxOfSize(square(10.0f * fs));
    motorPinShape->setAsBoxOfSize(square(14.0f * fs));
    ropeEndShape->setAsBoxOfSize(square(5.0f * fs));

    // The middle of the area between the paddings, not of the screen: with h 800, bottom 34 and
    // top 44 it lies at y = 34 + 361 = 395.
    levelOrigin = eng::Vec2(0.5f * w, bottom + 0.5f * (h - bottom - top));
    createPinTextures();
    minCuttableArea = (10.0f * fs) * (10.0f * fs);
    // The square of two level points: at a scale of 1.5 it is 3 × 3 = 9.
    minStrokeLengthSquared = (2.0f * fs) * (2.0f * fs);
    layoutButtons();
    // Only the pins have been painted at this point; the crosshair and the background are left to
    // createTextures.
    texturesNeedRebuild = true;
}

// Needs the sizes from layoutElements. It can be repeated, since each of the three methods drops
// its old pictures before it puts new ones in place.
void GameView::createTextures() {
    createPinTextures();
    createShootIndicatorTexture();
    createBackgroundTexture();
}

void GameView::createPinTextures() {
    pinTexture.reset();
    pinCrossTexture.reset();
    ropeEndTexture.reset();
    const float inset = pinDotInset;
    pinTexture = paintedSquare(pinSize, [inset](Utils::UCGContext* context, float p) {
        // The inset leaves a clear border around the dot: a pin of 10 points gets a radius of 5 -
        // 1 = 4.
        fillCircle(context, eng::Vec2(0.5f * p, 0.5f * p), 0.5f * p - inset * p);
    });
    pinCrossTexture = paintedSquare(pinSize, [](Utils::UCGContext* context, float p) {
        // The padding leaves room for the thick, rounded line ends: at 10 points the cross spans 2
        // to 8, and half the line's width adds 1 on each side.
        const eng::Rect r = Utils::rectWithPadding(0.2f * p, eng::Rect(0, 0, p, p));
        Utils::UCGContextSetLineWidth(context, 0.2f * p);
        Utils::UCGContextBeginPath(context);
        Utils::UCGContextMoveToPoint(context, r.maxX(), r.minY());
        Utils::UCGContextAddLineToPoint(context, r.minX(), r.maxY());
        Utils::UCGContextStrokePathRounded(context);
        // The second diagonal gets a path of its own, so the first is not stroked again with it.
        Utils::UCGContextBeginPath(context);
        Utils::UCGContextMoveToPoint(context, r.minX(), r.minY());
        Utils::UCGContextAddLineToPoint(context, r.maxX(), r.maxY());
        Utils::UCGContextStrokePathRounded(context);
    });
    ropeEndTexture = paintedSquare(ropeEndSize, [](Utils::UCGContext* context, float r) {
        fillCircle(context, eng::Vec2(0.5f * r, 0.5f * r), 0.5f * r);
    });
}

// Stops the old crosshair's drawing before its pointer is replaced. Without a theme the new one is
// white.
void GameView::createShootIndicatorTexture() {
    if (shootIndicatorTexture) shootIndicatorTexture->stopDrawing();
    shootIndicatorTexture = OpenGLPolygonTexture::create();
    if (!shootIndicatorTexture) return;
    shootIndicatorTexture->parent = interfaceLayer;
    const float s = 24.0f * finalScale;
    const eng::Color4F colour = theme ? theme->shootIndicatorColor : eng::Color4F(1, 1, 1, 1);
    shootIndicatorTexture->createPolygonAndTextureWithSize(
        square(s), false, [s, colour](ForwardRefPtr<Utils::UCGContext> context) {
            Utils::UCGContext* c = context.get();
            Utils::UCGContextSetFillColorWithColor(c, colour);
            const float t = 0.1f * s;
            // At s = 24 the thickness t is 2.4 and the ring's box is 21.6 - 2.4 = 19.2 wide, so
            // the ring runs from radius 7.2 out to 9.6.
            const eng::Rect ring =
                Utils::rectWithPadding(0.5f * t, Utils::centeredRect(square(0.9f * s), eng::Rect(0, 0, s, s)));
            const float r = 0.5f * ring.size.width;
            Utils::DrawThickCircle(c, Utils::centerOfRect(ring), r, r - t, 0.0f, 2.0f * static_cast<float>(M_PI));
            // At s = 24 each bar is 9 long and 2.4 thick, centred on 12. The bars start at the
            // picture's edges, cross the ring and leave a gap of 6 in the middle.
            const float bar = 0.375f * s;
            Utils::UCGContextFillRect(c, eng::Rect(0.45f * s, 0.0f, t, bar));
            Utils::UCGContextFillRect(c, eng::Rect(0.45f * s, s - bar, t, bar));
            Utils::UCGContextFillRect(c, eng::Rect(0.0f, 0.45f * s, bar, t));
            Utils::UCGContextFillRect(c, eng::Rect(s - bar, 0.45f * s, bar, t));
        });
}

// Paints the theme's picture into a target of the screen's size, then refills the background layer
// with that sprite and two new hidden overlays. The old focusMask and flashLayer are replaced too,
// so pointers to them should not be kept across a call.
void GameView::createBackgroundTexture() {
    const float w = visibleSize.width, h = visibleSize.height;
    eng::Sprite* picture = nullptr;
    if (!theme || theme->backgroundPicture.empty()) {
        eng::log("GameView: the level theme has no background picture; the background colour shows alone");
    } else {
        // A missing picture file is logged by the picture look-up.
        picture = theme->backgroundImageOfWidth(static_cast<int>(w));
    }
    eng::RenderTarget* target = eng::RenderTarget::create(static_cast<int>(w), static_cast<int>(h));
    // The width test guards the division for the scale below. If it fails, the target stays
    // without a picture and the rest still runs.
    if (picture && target && picture->contentSize().width > 0.0f) {
        // Drawn upside down into the target, whose texture shows upside down again: upright. A
        // picture taller than the screen keeps its bottom edge; its top is cut.
        picture->setScale(w / picture->contentSize().width);
        picture->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        // For a screen 800 high and a picture scaled to 900, the picture covers -100 to 800 in the
        // target. The 100 points that fall outside are its top, because it is flipped.
        picture->setPosition(eng::Vec2(0.0f, h));
        picture->setFlippedY(true);
        target->begin();
        picture->visit();
        target->end();
    }
    // Takes out the old sprite and both old overlays together, so a repeated call does not stack
    // them.
    backgroundTextureLayer->removeAllChildrenWithCleanup(true);
    backgroundSprite.reset();
    if (target) {
        backgroundSprite = eng::Sprite::createWithTexture(target->texture());
        // The target holds what blending left there: colours already multiplied by their alpha.
        backgroundSprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        backgroundSprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        backgroundSprite->setPosition(eng::Vec2(0.5f * w, 0.5f * h));
        backgroundTextureLayer->addChild(backgroundSprite.get());
    }
    const eng::Rect screen(0.0f, h, w, h);
    focusMask = BackgroundColorView::create();
    flashLayer = BackgroundColorView::create();
    // Added after the background sprite, so the overlays lie over it, with the flash over the
    // mask.
    for (BackgroundColorView* overlay : {focusMask.get(), flashLayer.get()}) {
        if (!overlay) continue;
        overlay->fillColor = overlay == focusMask.get() ? eng::Color4F(0, 0, 0, 0.9f) : eng::Color4F(1, 1, 1, 1);
        overlay->setFrame(screen);
        backgroundTextureLayer->addChild(overlay);
        overlay->setVisible(false);
    }
}

// Redraws only what has changed. A new skin or sword redraws the golden picture and, in sword
// levels, the dash picture; a new height redraws the dash picture alone. The golden one has to
// come first, because it records the skin and sword that the dash picture is drawn from.
void GameView::createHero() {
    ThemeManager* themes = ThemeManager::sharedInstance();
    bool redrawn = false;
    if (themes->killerTheme != heroTheme || themes->swordTheme != heroSwordTheme) {
        createGoldenHeroPicture();
        redrawn = true;
    }
    // The tolerance ignores rounding in the height: a request for 120.05 keeps a picture made for
    // 120, and one for 121 redraws it.
    if (!gunMode && (redrawn || std::fabs(requestedHeroHeight - heroHeight) > 0.1f)) createHeroDashPicture();
}

void GameView::createGoldenHeroPicture() {
    ThemeManager* themes = ThemeManager::sharedInstance();
    if (goldenHeroContext) goldenHeroContext->removeFromParent();
    goldenHeroContext.reset();
    goldenHeroWeaponSprites.clear();
    goldenTrailSprite.reset();
    // Recorded before the null check, since createHero compares against these two to decide
    // whether to redraw.
    heroTheme = themes->killerTheme;
    heroSwordTheme = themes->swordTheme;
    if (!heroTheme || !heroSwordTheme) {
        eng::log("GameView: no current hero skin or sword; the hero pictures are not drawn");
        return;
    }
    const float fs = finalScale;
    const float h = ScreenManager::sharedInstance()->selectFloat(240.0f * fs, 320.0f * fs);
    goldenHeroContext = Utils::UCGContext::createWithParent(interfaceLayer);
    if (!goldenHeroContext) return;
    interfaceLayer->reorderChild(goldenHeroContext.get(), kHeroLayerZ);
    goldenHeroContext->setVisible(false);
    // The dash picture uses the same skin object at another height, so each of the two methods
    // sets the size just before it draws.
    heroTheme->updateSizes(h);
    heroTheme->loadSprites();
    // The order of the two weapon pictures matters: completeSliceGoldenKatana hides the first
    // returned sprite and shows the second.
    goldenHeroWeaponSprites = heroTheme->drawAttackingInContext(goldenHeroContext, eng::Vec2(0, 0), false,
                                                                {heroSwordTheme->swordPicture, "golden_katana.png"});

    // The speed trail, clipped to a quadrilateral whose right edge leans in at the bottom.
    const float tw = 0.45f * h * 1.25f, th = 0.85f * h;
    ForwardRefPtr<OpenGL2TextureImage> trail = OpenGL2TextureImage::create();
    if (trail) {
        trail->width = static_cast<int>(tw);
        trail->height = static_cast<int>(th);
        if (ForwardRefPtr<Utils::UCGContext> context = trail->getContextToDrawTexture()) {
            // With h at 320 the trail is 180 × 272, and its right edge runs from x = 162 at y = 0
            // to x = 180 at y = 272.
            const eng::Vec2 outline[4] = {eng::Vec2(0, 0), eng::Vec2(0.9f * tw, 0), eng::Vec2(tw, th),
                                          eng::Vec2(0, th)};
            context->getStencil()->drawSolidPoly(outline, 4, eng::Color4F(1, 1, 1, 1));
            eng::Sprite* streak = eng::Sprite::create("Misc/bullet_trail.png");
            streak->setOpacity(140);
            streak->setScaleX(-1.0f);
            streak->setContentSize(eng::Size(tw, th));
            // With the anchor in the centre, the scale of -1 mirrors the streak in place; a corner
            // anchor would swing it out of the outline.
            streak->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            streak->setPosition(eng::Vec2(0.5f * tw, 0.5f * th));
            context->getDrawable()->addChild(streak);
            trail->createTexture();
        }
    }
    if (trail && trail->renderTarget) {
        goldenTrailSprite = eng::Sprite::createWithTexture(trail->renderTarget->texture());
        // The streak was drawn upright into its target, whose texture shows upside down, so the
        // sprite turns it back. The background does this the other way round, by flipping its
        // picture before drawing.
        goldenTrailSprite->setFlippedY(true);
        // What the trail's target holds is already multiplied by its alpha.
        goldenTrailSprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
        goldenTrailSprite->setAnchorPoint(eng::Vec2(1.0f, 0.5f));
        // The anchor is the middle of the right edge, so the trail stretches to the left from
        // here: at h = 320 from x = -14.4, y = 6.4.
        goldenTrailSprite->setPosition(eng::Vec2(-0.1f * 0.45f * h, 0.02f * h));
        // A child of the hero's context, so it moves and is mirrored with the hero; the negative
        // order puts it behind.
        goldenHeroContext->addChild(goldenTrailSprite.get(), -100);
    }
    goldenHeroContext->setAnchorPoint(eng::Vec2(0.0f, -0.12f));

    const int sword = heroSwordTheme->index;
    // Only these swords prepare slice fire here, number 6 with the hexagon kind. For other swords
    // the manager keeps what it had.
    if (sword == 1 || sword == 2 || sword == 3 || sword == 6 || sword == 9) {
        if (sword == 6) {
            sliceFireManager.createHexagonFireBufferAndTextureWithRadius(100.0f * fs, 5);
        } else {
            sliceFireManager.createFireBufferAndTextureWithRadius(100.0f * fs);
        }
        sliceFireManager.fireType = 1;
    }
}

// Draws the attack picture for ordinary strokes, hidden at first and with the current sword as its
// only weapon. It relies on createGoldenHeroPicture having recorded the skin and sword.
void GameView::createHeroDashPicture() {
    if (heroDashContext) heroDashContext->removeFromParent();
    heroDashContext.reset();
    // Both measures are stored even if no picture follows, so the vanish distance matches the
    // requested height: 54 for a hero of 120.
    heroHeight = requestedHeroHeight;
    heroVanishDistance = 0.45f * requestedHeroHeight;
    if (!heroTheme || !heroSwordTheme) return;
    heroDashContext = Utils::UCGContext::createWithParent(interfaceLayer);
    if (!heroDashContext) return;
    interfaceLayer->reorderChild(heroDashContext.get(), kHeroLayerZ);
    heroDashContext->setVisible(false);
    // Sizes the shared skin again, as the golden picture may have left it at its own height.
    heroTheme->updateSizes(heroHeight);
    heroTheme->loadSprites();
    heroTheme->drawAttackingInContext(heroDashContext, eng::Vec2(0, 0), false, {heroSwordTheme->swordPicture});
}
