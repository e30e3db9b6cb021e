// The life icons: one per stroke left, in a centred row, or one icon and a count when there are
// more than a row shows; their pictures are the level's weapon in two colourings.
#include "play/view/GameView.h"

#include "engine/text/Label.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"

#include <cstdio>

namespace {

constexpr int kLifeCountZ = 1000;

using IconPainter = void (*)(Utils::UCGContext*, float, eng::Rect, const eng::Color4F&, const eng::Color4F&);

// The weapon icon at `size`, in `fill` outlined in `outline`; null for a size under one point.
ForwardRefPtr<OpenGL2TextureImage> paintIcon(IconPainter paint, eng::Size size, const eng::Color4F& fill,
                                             const eng::Color4F& outline) {
    // A missing weapon picture (logged by the picture look-up) has no size: no icon picture.
    if (!(size.width >= 1.0f && size.height >= 1.0f)) return nullptr;
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(size.width);
    image->height = static_cast<int>(size.height);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    image->flipContextVertically();
    paint(context.get(), size.height, eng::Rect(0, 0, size.width, size.height), fill, outline);
    image->createTexture();
    return image;
}

// The single icon of the count display: mirrored vertically (the texture holds its picture bottom
// row first), anchored middle-left, hidden.
ForwardRefPtr<eng::Sprite> countIcon(OpenGL2TextureImage* image, eng::Node* parent) {
    if (!image || !image->renderTarget) return nullptr;
    ForwardRefPtr<eng::Sprite> icon = eng::Sprite::createWithTexture(image->renderTarget->texture());
    icon->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    icon->setAnchorPoint(eng::Vec2(0.0f, 0.5f));
    icon->setScaleX(1.0f);
    icon->setScaleY(-1.0f);
    icon->setVisible(false);
    parent->addChild(icon.get(), kLifeCountZ);
    return icon;
}

}  // namespace

bool GameView::liveEnabled() {
    return true;
}

bool GameView::showLifeCount() {
    const size_t row = weaponKind == 1 ? 12 : 8;
    return lives.size() > row;
}

void GameView::resetFixedNumberOfShots() {
    shotsCarried = false;
}

void GameView::addOneLife() {
    if (!liveEnabled()) return;
    if (strokeLimit != 0 && static_cast<int32_t>(lives.size()) >= strokeLimit) return;
    LifePolygon* icon = LifePolygon::create();
    if (!icon) return;
    icon->parent = interfaceLayer;
    icon->copyVertices(lifeIconShape.get());
    lives.pushBack(icon);
    // In a full row the extra strokes come first and the par strokes last, so that the par icons
    // go first.
    const int32_t n = static_cast<int32_t>(lives.size());
    icon->texture = par != 0 && strokeLimit - n < par ? parLifeImage : extraLifeImage;
    layoutLives();
}

void GameView::removeOneLife() {
    if (!liveEnabled() || lives.empty()) return;
    lives.popBack();
    layoutLives();
}

void GameView::restoreLives() {
    if (!liveEnabled()) return;
    strokesUsed = 0;
    lives.clear();
    for (int32_t i = 0; i < strokeLimit; ++i) addOneLife();
}

void GameView::layoutLives() {
    if (!liveEnabled()) return;
    const int n = static_cast<int>(lives.size());
    // The hero's throwing weapon goes with the last stroke.
    if (hero) updateDrawGunForKiller(hero.get());
    for (eng::Sprite* icon : {lifeCountIconExtra.get(), lifeCountIconPar.get()}) {
        if (icon) icon->setVisible(false);
    }
    if (showLifeCount()) {
        lifeCountLabel->setVisible(true);
        if (eng::Sprite* icon = n >= par ? lifeCountIconPar.get() : lifeCountIconExtra.get())
            icon->setVisible(true);
        layoutLifeCount(n, eng::Vec2(0.5f * visibleSize.width, livesY));
        return;
    }
    lifeCountLabel->setVisible(false);
    const float w = lifeIconSize.width, g = lifeIconSpacing;
    float x = 0.5f * w + 0.5f * (visibleSize.width - w * n - g * (n - 1));
    for (LifePolygon* icon : lives) {
        icon->position = eng::Vec2(x, livesY);
        x += w + g;
    }
}

void GameView::updateDrawGun() {
    if (hero) updateDrawGunForKiller(hero.get());
}

void GameView::updateDrawGunForKiller(Killer* killer) {
    if (killer) killer->weaponShown = strokeLimit == 0 || !lives.empty();
}

void GameView::layoutLifeCount(int count, eng::Vec2 point) {
    char text[16];
    std::snprintf(text, sizeof text, "x%i", count);
    lifeCountLabel->setString(text);
    const float w = lifeIconSize.width, g = lifeIconSpacing;
    const float x = point.x - 0.5f * (lifeCountLabel->contentSize().width + w + g);
    for (eng::Sprite* icon : {lifeCountIconExtra.get(), lifeCountIconPar.get()}) {
        if (icon) icon->setPosition(eng::Vec2(x, point.y));
    }
    lifeCountLabel->setPosition(eng::Vec2(x + w + g, point.y));
}

void GameView::createLifeTexture() {
    const float height = lifeIconSize.height;
    // Grenades, throwing stars, and bullets for every other kind (the sword levels' icon).
    IconPainter paint = ThemeManager::drawBulletInContext;
    eng::Size (*measure)(float) = ThemeManager::bulletSizeForHeight;
    if (weaponKind == 2) {
        paint = ThemeManager::drawGrenadeInContext;
        measure = ThemeManager::grenadeSizeForHeight;
    } else if (weaponKind == 3) {
        paint = ThemeManager::drawShurikenInContext;
        measure = ThemeManager::shurikenSizeForHeight;
    }
    const eng::Size size = measure(height);
    // A missing picture has no size: the row's height stays for the next level's weapon.
    lifeIconSize = size.height > 0.0f ? size : eng::Size(0.0f, height);
    lifeIconShape->setAsBoxOfSize(lifeIconSize);
    lifeIconSpacing = 0.25f * lifeIconSize.width;

    const eng::Color4F outline = theme ? theme->buttonColor : eng::Color4F(0, 0, 0, 1);
    parLifeImage =
        paintIcon(paint, lifeIconSize, theme ? theme->highlightColor : eng::Color4F(1, 1, 1, 1), outline);
    extraLifeImage =
        paintIcon(paint, lifeIconSize, theme ? theme->menuTextColor : eng::Color4F(1, 1, 1, 1), outline);

    if (lifeCountIconExtra) lifeCountIconExtra->removeFromParent();
    if (lifeCountIconPar) lifeCountIconPar->removeFromParent();
    lifeCountIconExtra = countIcon(extraLifeImage.get(), this);
    lifeCountIconPar = countIcon(parLifeImage.get(), interfaceLayer);
}

void GameView::resetLives() {
    if (!liveEnabled()) return;
    lives.clear();
    // Laid out once empty too, so that a count shown in the level before does not stay.
    layoutLives();
    for (int32_t i = 0; i < strokeLimit; ++i) addOneLife();
    for (int32_t i = 0; i < strokesUsed; ++i) {
        if (!liveEnabled() || lives.empty()) break;
        lives.popBack();
        layoutLives();
    }
}
