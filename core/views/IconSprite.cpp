/*
 * Looks up icon pictures by number, tints sprites, and flattens a sprite into a new one backed by
 * a texture. The functions share no state, and a number outside the table or a null sprite is
 * tolerated.
 */
#include "core/views/IconSprite.h"

#include "core/colors/ColorByte.h"
#include "core/colors/ColorManager.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTarget.h"

namespace {
// Indexed by IconViewType, so the order must follow the enum's values: IconViewTypeTick is 5, and
// entry 5 is its picture.
const char* const kPictures[] = {
    "IconViewTypeGrid.png",
    "IconViewTypeThinCross.png",
    "IconViewTypeRefresh.png",
    "IconViewTypeRefreshMedium.png",
    "IconViewTypeRightThinArrow.png",
    "IconViewTypeTick.png",
    "IconViewTypeSettings.png",
    "IconViewTypeNoAds.png",
    "IconViewTypeHelp.png",
    "IconViewTypePadlock.png",
    "IconViewTypeMovie.png",
    "IconViewTypeReplay.png",
    "IconViewTypeGameCenter.png",
    "IconViewTypeList.png",
    "IconViewTypeCrown.png",
    "IconViewTypeNavigationLeft.png",
    "IconViewTypeNavigationRight.png",
    "IconViewTypeInfo.png",
    "IconViewTypeSkins.png",
    "IconViewTypeAdd.png",
};
// Counted from the table, so the range check in iconWithType() follows when a picture is added.
constexpr int kPictureCount = static_cast<int>(sizeof kPictures / sizeof kPictures[0]);
}  // namespace

eng::Sprite* IconSprite::iconWithType(int type) {
    if (type < 0 || type >= kPictureCount) return eng::Sprite::create();
    // A missing file gives an empty sprite with the engine's log line.
    return eng::Sprite::create(kPictures[type]);
}

void IconSprite::updateSpriteColor(const eng::Color4F& colour, eng::Sprite* sprite) {
    if (!sprite) return;
    const Utils::ColorManagerColor c = Utils::ColorManager::colorStructForColor(colour);
    sprite->setColor({Utils::colorByte(c.red), Utils::colorByte(c.green), Utils::colorByte(c.blue)});
}

eng::Sprite* IconSprite::rasterizeSprite(eng::Sprite* sprite) {
    if (!sprite) return eng::Sprite::create();
    // Read before the sprite is moved below, because the new sprite takes over this anchor and
    // position at the end.
    const eng::Vec2 anchor = sprite->anchorPoint();
    const eng::Vec2 position = sprite->position();
    const eng::Size size = sprite->contentSize();
    // Centres the sprite in the target: one of 40 x 20 goes to (20, 10).
    sprite->setPosition({size.width * 0.5f, size.height * 0.5f});
    sprite->setAnchorPoint({0.5f, 0.5f});

    // Truncated, not rounded: a width of 0.8 becomes 0 and takes the empty branch, 40.7 gives a
    // target 40 wide.
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    eng::Sprite* rasterized = nullptr;
    if (width <= 0 || height <= 0) {
        eng::log("IconSprite: nothing to rasterize in %g x %g", size.width, size.height);
        rasterized = eng::Sprite::create();
    } else if (eng::RenderTarget* target = eng::RenderTarget::create(width, height)) {
        target->begin();
        sprite->visit();
        target->end();
        rasterized = eng::Sprite::createWithTexture(target->texture());
    } else {
        rasterized = eng::Sprite::create();
    }
    rasterized->setPosition(position);
    rasterized->setAnchorPoint(anchor);
    return rasterized;
}
