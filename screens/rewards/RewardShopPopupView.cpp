/*
 * Draws up to three gifts with a price each, lays them out side by side as cards and sells them
 * for coins or for a rewarded video. Layout starts with the draw, so `level` has to be set before
 * it: the draw reads it to choose the power-ups. One index ties everything together: it finds the
 * gift, its price and, as the button's tag, the card that was clicked. A price of 0 is the mark
 * for a video card, and both the layout and the click handler branch on it.
 */
#include "screens/rewards/RewardShopPopupView.h"

#include "app/common/DrawnPictures.h"
#include "app/home/MainScreenScene.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/common/CardParts.h"
#include "services/publisher/VaroManager.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/SpriteWithRatio.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kOfferCount = 3;
// These are `powerUpType` values: drawOffers passes them to the gift factory and offerPicture
// matches them to choose a picture, so both must use the same constants.
constexpr int kGoldenKatana = 5;
constexpr int kGoldenShuriken = 6;

float points(float value) {
    return ScreenManager::sharedInstance()->convertFloat(value, 1);
}

// Takes one gift out of `from` at a uniform index.
RandomGiftDescriptor* takeAny(std::vector<RandomGiftDescriptor*>& from) {
    // Both ends of the range are included, hence size - 1. The list must not be empty; drawOffers
    // checks that before calling. Erasing the gift keeps one candidate from filling two cards.
    const int index = eng::SharedRandom::intInRange(0, static_cast<int>(from.size()) - 1);
    RandomGiftDescriptor* gift = from[static_cast<size_t>(index)];
    from.erase(from.begin() + index);
    return gift;
}

// The picture of an offer, c × c, anchored at its middle.
eng::Sprite* offerPicture(const RandomGiftDescriptor& gift, float c) {
    WorldManager* world = WorldManager::sharedInstance();
    eng::Sprite* sprite = nullptr;
    if (gift.giftType == GiftTypeCharacter) {
        // The identifier is the one drawOffers wrote, the theme's type for a character and its
        // effect name for a sword. An identifier that matches no item passes a null theme on.
        CharacterDescriptor* character = world->characterForType(gift.identifier);
        sprite = DrawnPictures::characterSquare(character ? character->theme : nullptr, c);
    } else if (gift.giftType == GiftTypeSword) {
        SwordDescriptor* sword = world->swordForIdentifier(gift.identifier);
        sprite = DrawnPictures::swordSquare(sword ? sword->theme : nullptr, c);
    } else if (gift.giftType == GiftTypePowerUp && gift.powerUpType == kGoldenKatana) {
        sprite = eng::Sprite::create("PowerUps/golden_katana_powerups.png");
    } else if (gift.giftType == GiftTypePowerUp && gift.powerUpType == kGoldenShuriken) {
        sprite = eng::Sprite::create("PowerUps/golden_shuriken_powerups.png");
    } else {
        // Other gifts get a sprite without a picture, so the card keeps its place in the row.
        sprite = eng::Sprite::create();
    }
    // Set after the branches so that a picture loaded from a file also takes the card's size,
    // whatever its own.
    sprite->setContentSize(eng::Size(c, c));
    sprite->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    return sprite;
}

// The round amount badge of a power-up offer, anchored at its middle.
eng::Node* amountBadge(int amount, float c) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", amount);
    eng::Label* label = ApplicationUtils::createLabel(text, CardParts::kNumberFont, 0.3f * c, eng::Size(0, 0),
                                                      eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    BackgroundColorView* disc = BackgroundColorView::create();
    if (!disc || !label) return nullptr;
    const eng::Size size = label->contentSize();
    // The disc is sized from the label's longer side, with more room from two digits on. An amount
    // of 3 with a label of 18 × 30 gives d = 1.1 × 30 = 33.
    const float d = (amount >= 10 ? 1.35f : 1.1f) * std::max(size.width, size.height);
    disc->fillColor = eng::Color4F(0, 0, 0, 1);
    disc->round = true;
    // A frame's origin is its top-left corner with y pointing up, so this one spans 0 to d on both
    // axes. The caller moves the badge afterwards by its middle.
    disc->setFrame(eng::Rect(0, d, d, d));
    disc->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setTextColor(eng::Color4B(255, 255, 255, 255));
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(eng::Vec2(d / 2, d / 2));
    disc->addChild(label);
    return disc;
}

}  // namespace

bool RewardShopPopupView::canShowShop() {
    WorldManager* world = WorldManager::existingInstance();
    if (!world) return false;
    // The counts are added, so one character and one sword are enough. Two items fill the two
    // cards that are not the power-up's.
    return world->XPAvailableCharacters().size() + world->XPAvailableSwords().size() > 1;
}

RewardShopPopupView* RewardShopPopupView::create() {
    return eng::createAutoreleased<RewardShopPopupView>();
}

// Fills `offers` and `prices` in step, one entry per card. It appends and does not clear, so it
// must run once per popup.
void RewardShopPopupView::drawOffers() {
    WorldManager* world = WorldManager::sharedInstance();
    auto keep = [this](RandomGiftDescriptor* gift) {
        // `gifts_` takes ownership here. The raw pointer stays good while the vector grows,
        // because only the unique_ptr moves, not the gift.
        gifts_.emplace_back(gift);
        return gift;
    };
    std::vector<RandomGiftDescriptor*> items;
    for (SwordDescriptor* sword : world->XPAvailableSwords())
        items.push_back(keep(RandomGiftDescriptor::gift(GiftTypeSword, 0, 0, 1,
                                                        sword->theme ? sword->theme->effectName : "")));
    for (CharacterDescriptor* character : world->XPAvailableCharacters())
        items.push_back(keep(RandomGiftDescriptor::gift(GiftTypeCharacter, 0, 0, 1,
                                                        character->theme ? character->theme->type : "")));
    std::vector<RandomGiftDescriptor*> powerUps;
    // -1 stands for no level or a level without a world. Without a level both power-ups are
    // candidates; with one, position 0 gives the katana, position 1 the shuriken, and any other
    // position neither.
    const int worldPosition = level && level->world ? level->world->position : -1;
    if (!level || worldPosition == 0)
        powerUps.push_back(keep(RandomGiftDescriptor::gift(GiftTypePowerUp, kGoldenKatana,
                                                           2 + eng::SharedRandom::intInRange(0, 1), 1, "")));
    if (!level || worldPosition == 1)
        powerUps.push_back(keep(RandomGiftDescriptor::gift(GiftTypePowerUp, kGoldenShuriken,
                                                           2 + eng::SharedRandom::intInRange(0, 1), 1, "")));

    const int powerUpSlot = eng::SharedRandom::intInRange(0, 2);
    UserDescriptor* user = world->user;
    int payable = 0;
    for (int i = 0; i < kOfferCount; ++i) {
        // Each card has a preferred list and falls back on the other. With one item, the katana
        // alone and slot 1, card 0 takes the item, card 1 the katana, and card 2 finds both lists
        // empty and ends the loop with two cards.
        std::vector<RandomGiftDescriptor*>* from = i == powerUpSlot ? &powerUps : &items;
        std::vector<RandomGiftDescriptor*>* other = i == powerUpSlot ? &items : &powerUps;
        if (from->empty()) from = other;
        if (from->empty()) {
            eng::log("RewardShopPopupView: nothing left to offer for card %i", i + 1);
            break;
        }
        offers.push_back(takeAny(*from));
        // Sixteen possible prices, 4000 to 7000 in steps of 200.
        const int price = 4000 + 200 * eng::SharedRandom::intInRange(0, 15);
        prices.push_back(price);
        // Each price is tested alone against the whole balance, not against what earlier cards
        // would leave. Without a user nothing counts as payable.
        if (user && user->canSpendCoin(price)) ++payable;
    }
    // With a balance of 4500 and prices of 4200, 5000 and 6600 only one is payable, so the third
    // card turns into a video card. A shorter row keeps its coin prices.
    if (payable < 2 && prices.size() == kOfferCount) prices[kOfferCount - 1] = 0;
}

// Stacks the content from the bottom up and returns the height reached. The draw comes first
// because the loop below reads its results.
float RewardShopPopupView::layoutContent(float W) {
    drawOffers();
    CardParts::whiteQuitDisc(this);
    const float m = points(10);
    // Three cards and four margins fill the width: W = 340 and m = 10 give c = 100, with cards at
    // x = 10, 120 and 230.
    const float c = (W - 4 * m) / 3;

    for (size_t i = 0; i < offers.size(); ++i) {
        const RandomGiftDescriptor& gift = *offers[i];
        const float x = m + static_cast<float>(i) * (m + c);
        // The picture's lower-left corner, leaving 0.4c for the button and 0.08c between them.
        // With m = 10 and c = 100 the button covers y 10 to 50 and the picture 58 to 158.
        const eng::Vec2 cellPosition(x, m + 0.48f * c);
        if (MaskedView* cell = MaskedView::create()) {
            cell->round(eng::Rect(0, c, c, c), 0.2f * c, MaskedView::AllCorners);
            cell->setAnchorPoint(eng::Vec2(0, 0));
            cell->setPosition(cellPosition);
            contentNode->addChild(cell);
            eng::Sprite* picture = offerPicture(gift, c);
            picture->setPosition(eng::Vec2(c / 2, c / 2));
            cell->getMaskedNode()->addChild(picture);
        }
        if (gift.giftType == GiftTypePowerUp) {
            if (eng::Node* badge = amountBadge(gift.amount, c)) {
                // The badge sits near the card's top-right corner and reaches past it, so it is
                // added to the content and not to the masked cell, which would cut it off.
                badge->setPosition(cellPosition + eng::Vec2(0.9f * c, 0.9f * c));
                contentNode->addChild(badge, 1);
            }
        }

        auto* button = eng::createAutoreleased<MaskedButtonWithBackground>();
        if (!button) continue;
        // buttonAction reads this same member to find the offer. The position in `buttons` cannot
        // serve for that, since a button that fails to be created is skipped.
        button->FrameCompatible::tag = static_cast<int>(i);
        button->clickCallback = [this](eng::Ref* sender) { buttonAction(sender); };
        button->cornerRadius = 0.196f * c;
        button->setBackgroundColors(eng::Color4F(0, 0, 0, 1), ThemeManager::sharedInstance()->yellowColor);
        button->setFrame(eng::Rect(x, m + 0.4f * c, c, 0.4f * c));
        contentNode->addChild(button);
        buttons.push_back(button);
        if (prices[i] > 0) {
            if (ElementCountView* count = ElementCountView::create()) {
                count->setType(ElementViewTypeCoins);
                count->setFont(CardParts::kNumberFont, 0.2f * c);
                count->setTextColor(eng::Color4F(1, 1, 1, 1));
                count->setCountSimple(prices[i]);
                count->update();
                count->setFrame(button->getInvertedBounds());
                button->addChild(count, 1);
            }
        } else if (eng::Sprite* movie = IconSprite::iconWithType(IconSprite::IconViewTypeMovie)) {
            IconSprite::updateSpriteColor(eng::Color4F(1, 1, 1, 1), movie);
            movie->setContentSize(eng::Size(0.24f * c, 0.24f * c));
            movie->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // The middle of a button that is c wide and 0.4c high.
            movie->setPosition(eng::Vec2(c / 2, 0.2f * c));
            button->addChild(movie, 1);
        }
    }

    // One margin above the pictures, whose top is at m + 1.48c. From here `top` is the lower edge
    // of the next element; a missing title adds no height.
    float top = 2 * m + 1.48f * c;
    eng::Label* title = ApplicationUtils::createLabel(
        LocalizationManager::sharedInstance()->getLocalizedString("shop.title"),
        SettingsManager::sharedInstance()->boldFontName, points(24), eng::Size(0, 0), eng::TextHAlignment::Center,
        eng::TextVAlignment::Center);
    if (title) {
        title->setOverflow(eng::Label::Overflow::ResizeHeight);
        if (theme) title->setTextColor(ButtonLabels::bytes(theme->menuTextColor));
        title->setAnchorPoint(eng::Vec2(0.5f, 0));
        title->setPosition(eng::Vec2(W / 2, top));
        contentNode->addChild(title);
        top += title->contentSize().height;
    }
    top += m;

    eng::Sprite* banner = eng::Sprite::create("PowerUps/shop_image.png");
    // Fitted before its height is added to `top`, so the sum uses the size on screen.
    SpriteWithRatio::fitSpriteWidth(banner, W);
    banner->setAnchorPoint(eng::Vec2(0.5f, 0));
    banner->setPosition(eng::Vec2(W / 2, top));
    contentNode->addChild(banner);
    top += banner->contentSize().height;

    titleBar = TitleBarView::create();
    if (titleBar) {
        contentNode->addChild(titleBar);
        titleBar->addShopButton();
        titleBar->addCoins();
        // `top` is not raised for the bar: it hangs down over the banner's upper part and adds
        // nothing to the returned height.
        titleBar->setFrame(eng::Rect(0, top, W, 1.15f * quitSize()));
    }

    delayQuitButton();
    if (panel) panel->setScale(0.75f);
    return top;
}

void RewardShopPopupView::buttonAction(eng::Ref* sender) {
    auto* button = dynamic_cast<MaskedButtonWithBackground*>(sender);
    if (!button) return;
    const int index = button->FrameCompatible::tag;
    if (index < 0 || static_cast<size_t>(index) >= offers.size()) return;
    const int price = prices[static_cast<size_t>(index)];
    if (price == 0) {
        buyByVideo(index, button);
        return;
    }
    WorldManager* world = WorldManager::sharedInstance();
    UserDescriptor* user = world->user;
    // The balance is tested again at the click, because an earlier card may have used it up. With
    // 9000 coins and prices of 5000 and 4600 both pass at the draw, but buying the first leaves
    // 4000 and the second only shakes the counter.
    if (!user || !user->canSpendCoin(price)) {
        if (titleBar) titleBar->shakeCoins();
        return;
    }
    user->spendCoins(price);
    world->persistUserDescriptor(user);
    // Disabled before the grant, so one offer is not paid for twice.
    button->setEnabled(false);
    offers[static_cast<size_t>(index)]->claim(false);
}

void RewardShopPopupView::buyByVideo(int index, MaskedButtonWithBackground* button) {
    // The callback holds plain pointers to the popup and its button. The popup is passed last as
    // the request's owner, which is what lets the request be withdrawn when it leaves the stage.
    MainScreenScene::showRewardedInterstitial(
        "gift_mfzs", [](bool) {},
        [this, index, button](bool rewarded) {
            // Without a reward the button stays enabled, so the player can try the video again.
            if (!rewarded) return;
            if (VaroManager* publisher = VaroManager::sharedInstance()) publisher->trackEvent("RV Shop Claim");
            button->setEnabled(false);
            offers[static_cast<size_t>(index)]->claim(false);
        },
        "Shop claim", 1, level, this);
}
