/*
 * Builds a reward tile as a w × w picture at the top and a caption in the h - w band below.
 * setFrame removes what an earlier call made and then takes one of two paths: a category sign
 * loaded straight into the tile, or a reward picture inside a rounded mask. A reward picture is a
 * file chosen by pictureForReward, or for a skin an image drawn on the spot. The public fields are
 * read only during setFrame, so changing one later shows nothing until the frame is set again.
 */
#include "minigames/operations/OperationRewardView.h"

#include "core/colors/ColorManager.h"
#include "core/drawing/UCGContext.h"
#include "core/drawing/UCGDrawing.h"
#include "core/graphics/OpenGL2TextureImage.h"
#include "core/localization/LocalizationManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RenderTarget.h"
#include "engine/text/Label.h"
#include "model/events/AchievementDescriptor.h"
#include "model/events/OperationDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/character/CharacterTheme.h"
#include "ui/views/MaskedView.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A w × w square of the skin colour with the skin's portrait standing on its bottom edge.
eng::Sprite* suitPicture(const std::string& skin, float w) {
    // The image size is cut to whole pixels: a w of 63.7 gives 63.
    ForwardRefPtr<OpenGL2TextureImage> image = OpenGL2TextureImage::create();
    if (!image) return nullptr;
    image->width = static_cast<int>(w);
    image->height = static_cast<int>(w);
    ForwardRefPtr<Utils::UCGContext> context = image->getContextToDrawTexture();
    if (!context) return nullptr;
    // The fill comes first, so a missing world, character or theme still yields a plain coloured
    // square instead of no picture.
    Utils::UCGContextSetFillColorWithColor(context.get(), Utils::ColorManager::colorForHex("85d1fa"));
    Utils::UCGContextFillRect(context.get(), eng::Rect(0, 0, w, w));
    WorldManager* world = WorldManager::existingInstance();
    CharacterDescriptor* character = world ? world->characterForType(skin) : nullptr;
    if (character && character->theme) {
        CharacterTheme* theme = character->theme;
        // Sizes are set before the sprites are loaded, and both before drawing. The theme is the
        // character's own object, not a copy, so the new size stays with it after this call.
        theme->updateSizes(0.8f * w / 0.45f);
        theme->loadSprites();
        // The flipped rectangles measure from the top: this one ends on the bottom edge.
        theme->drawPortraitInContext(context, eng::Rect(0.1f * w, 0.2f * w, 0.8f * w, 0.8f * w), false);
    }
    // The texture is made from the finished drawing; anything drawn must come before this call.
    image->createTexture();
    if (!image->renderTarget) return nullptr;
    eng::Sprite* sprite = eng::Sprite::createWithTexture(image->renderTarget->texture());
    // The drawn image has the opposite vertical direction to the sprite, hence the flip, and its
    // colours are already multiplied by their alpha, hence the blend function.
    sprite->setFlippedY(true);
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_PREMULTIPLIED);
    return sprite;
}

}  // namespace

OperationRewardView* OperationRewardView::create() {
    return eng::createAutoreleased<OperationRewardView>();
}

bool OperationRewardView::init() {
    return eng::Node::init();
}

std::string OperationRewardView::pictureForReward(const AchievementDescriptor& reward) {
    switch (reward.rewardType) {
        case RewardDescriptorTypePowerUp:
            // A name that does not start with a number is read as 0 and ends in the default case,
            // without a picture.
            switch (std::atoi(reward.name.c_str())) {
                case 1: return "PowerUps/golden_gun_2.png";
                case 2: return "PowerUps/reload.png";
                case 3: return "PowerUps/rocket_launcher.png";
                case 4: return "PowerUps/super_grenade.png";
                default: return "";
            }
        case RewardDescriptorTypeCash:
            // The limit is inclusive: 499 shows the coins, 500 the pile.
            return reward.amount >= 500 ? "Shop/shop_coin_pile.png" : "Shop/shop_coins.png";
        case RewardDescriptorTypeTicket:
            return reward.amount >= 2 ? "Shop/shop_tickets.png" : "Shop/shop_ticket.png";
        default:
            return "";
    }
}

// Being achieved is necessary but not always enough: a free reward needs nothing more, a paid one
// also needs the operation's bonus, and a reward of another category does not count as obtained.
bool OperationRewardView::isObtained() const {
    if (!operation || !achievement) return true;
    if (!operation->achievementIsAchieved(achievement)) return false;
    return achievement->category == AchievementDescriptorCategoryFree ||
           (achievement->category == AchievementDescriptorCategoryIAP && operation->bonus);
}

void OperationRewardView::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);
    removeAllChildren();
    // The children have just been removed, so these pointers must not outlive them. A path below
    // that makes no picture or label leaves them null.
    mask = nullptr;
    picture = nullptr;
    label = nullptr;
    pictureName.clear();

    const float w = frame.size.width, h = frame.size.height;
    std::string text;
    // If both flags are set, the bonus sign wins.
    if (bonusCategory || freeCategory) {
        pictureName = bonusCategory ? "bonus_reward.png" : "normal_reward.png";
        LocalizationManager* strings = LocalizationManager::sharedInstance();
        text = bonusCategory ? strings->getLocalizedStringUpperCase("operation.reward.category.bonus")
                             : strings->getLocalizedStringUpperCase("operation.reward.category.free");
        picture = eng::Sprite::create(pictureName);
        if (picture) {
            picture->setAnchorPoint(eng::Vec2(0, 0));
            // The square is pushed up by the caption's height: with w = 80 and h = 100 it covers y
            // 20 to 100.
            picture->setPosition(eng::Vec2(0, h - w));
            picture->setContentSize(eng::Size(w, w));
            // Without an operation the bonus counts as not bought. The free sign is not dimmed.
            if (bonusCategory && !(operation && operation->bonus)) picture->setOpacity(kDimmedOpacity);
            addChild(picture);
        }
    } else {
        mask = MaskedView::create();
        if (mask) {
            // The rectangle hangs from the tile's top edge, so the rounded square covers the same
            // area as a category picture.
            mask->round(eng::Rect(0, h, w, w), 0.2f * w, MaskedView::AllCorners);
            addChild(mask);
        }
        if (achievement && achievement->rewardType == RewardDescriptorTypeSuit) {
            text = "SKIN";
            // For a skin the reward's name is the character type, and pictureName stays empty
            // because no file is used.
            picture = suitPicture(achievement->name, w);
        } else if (achievement) {
            char amount[32];
            std::snprintf(amount, sizeof amount, "x%i", achievement->amount);
            text = amount;
            pictureName = pictureForReward(*achievement);
            // A kind without a picture still gets its amount as caption, such as x3, under an
            // empty mask.
            if (!pictureName.empty()) picture = eng::Sprite::create(pictureName);
        }
        if (picture) {
            picture->setAnchorPoint(eng::Vec2(0, 0));
            // The position is relative to the masked node, not to the tile, so no caption height
            // is added here.
            picture->setPosition(eng::Vec2(0, 0));
            picture->setContentSize(eng::Size(w, w));
            if (!isObtained()) picture->setOpacity(kDimmedOpacity);
            if (mask) mask->getMaskedNode()->addChild(picture);
        }
    }

    const float fontSize = 0.7f * (h - w);
    // A frame no higher than it is wide has no caption band: the tile then shows its picture alone
    // and label stays null.
    if (fontSize <= 0) return;
    label = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName, fontSize,
                                          eng::Size(0, 0), eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    if (label) {
        label->setTextColor(labelColor);
        label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        // The caption sits in the middle of its band: for 80 × 100 at (40, 10), with a font size
        // of 14.
        label->setPosition(eng::Vec2(w / 2, (h - w) / 2));
        addChild(label);
    }
}
