/*
 * Shows one gift as a picture with an amount or name, and for an offer lets the player earn it by
 * watching a video. layoutContent turns the gift into either a skin or sword drawn from its theme
 * or a picture file from pictureFor, then stacks the parts from the bottom up. A card without an
 * offer only displays the gift and never grants it. With an offer, claim grants it after a
 * rewarded video and hides the card.
 */
#include "screens/rewards/RewardPopupView.h"

#include "app/common/DrawnPictures.h"
#include "app/home/MainScreenScene.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/world/WorldManager.h"
#include "screens/common/CardParts.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <cmath>
#include <cstdio>

namespace {

float points(float value) {
    return ScreenManager::sharedInstance()->convertFloat(value, 1);
}

std::string plusAmount(int amount) {
    // Has room for the plus sign, a full int and the terminator; 50 becomes "+50".
    char text[24];
    std::snprintf(text, sizeof text, "+%i", amount);
    return text;
}

}  // namespace

RewardPopupView* RewardPopupView::create() {
    return eng::createAutoreleased<RewardPopupView>();
}

// An empty result means that no picture file fits. Skins and swords end there too, because
// layoutContent draws them from their themes.
std::string RewardPopupView::pictureFor(const RandomGiftDescriptor& gift) {
    switch (gift.giftType) {
        case GiftTypeCoins:
            // The pile starts at exactly 500; 499 coins still show the smaller picture.
            return gift.amount >= 500 ? "Shop/shop_coin_pile.png" : "Shop/shop_coins.png";
        case GiftTypeTickets:
            // One ticket shows the single picture, two or more the plural one.
            return gift.amount >= 2 ? "Shop/shop_tickets.png" : "Shop/shop_ticket.png";
        case GiftTypePowerUp:
            switch (gift.powerUpType) {
                case 1:
                    return "PowerUps/golden_gun_2.png";
                case 2:
                    return "PowerUps/reload.png";
                case 3:
                    return "PowerUps/rocket_launcher.png";
                case 4:
                    return "PowerUps/super_grenade.png";
                case 5:
                    return "PowerUps/golden_katana_powerups.png";
                case 6:
                    return "PowerUps/golden_shuriken_powerups.png";
                default:
                    return "";
            }
        default:
            return "";
    }
}

float RewardPopupView::layoutContent(float W) {
    CardParts::whiteQuitDisc(this);
    const float m = points(10), n = points(15);
    SettingsManager* settings = SettingsManager::sharedInstance();
    LocalizationManager* texts = LocalizationManager::sharedInstance();
    WorldManager* world = WorldManager::sharedInstance();

    CharacterDescriptor* character = nullptr;
    SwordDescriptor* sword = nullptr;
    std::string pictureName;
    std::string powerUpName;
    // Without a gift the amount is 0 and the label reads "+0".
    const int amount = gift ? gift->amount : 0;
    const bool powerUp = gift && gift->giftType == GiftTypePowerUp;
    if (gift) {
        // Only the lookup that matches the gift's type runs, so at most one of the two pointers is
        // set.
        if (gift->giftType == GiftTypeCharacter) character = world->characterForType(gift->identifier);
        if (gift->giftType == GiftTypeSword) sword = world->swordForIdentifier(gift->identifier);
        pictureName = pictureFor(*gift);
        if (powerUp) powerUpName = CardParts::powerUpName(gift->powerUpType);
    }
    // True only when the lookup found the item and it has a theme to draw. Otherwise a skin or
    // sword has no picture at all, since pictureFor gives it none, and the log below records it.
    const bool item = (character && character->theme) || (sword && sword->theme);
    if (!item && pictureName.empty()) {
        eng::log("RewardPopupView: no picture for the gift of type %i (power-up %i, key \"%s\")",
                 gift ? static_cast<int>(gift->giftType) : -1, gift ? gift->powerUpType : 0,
                 gift ? gift->identifier.c_str() : "");
    }

    const float hc = std::round(ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(75));
    if (offer) {
        claimButton = CardParts::claimButton(this, W - 2 * m, hc);
        if (claimButton) {
            claimButton->clickCallback = [this](eng::Ref*) { claim(); };
            contentNode->addChild(claimButton);
        }
    }

    // The plain amount in large type is the default. An offer for an item shows its name instead,
    // and an offer for a power-up adds its name, as in "+3 " and the name; both use smaller type
    // because the text is longer.
    std::string text = plusAmount(amount);
    float size = points(34);
    if (offer && item) {
        text = character ? character->name : sword->name;
        size = points(22);
    } else if (offer && powerUp) {
        text = plusAmount(amount) + " " + powerUpName;
        size = points(22);
    }
    amountLabel = CardParts::wrappedLabel(text, item ? CardParts::kNumberFont : settings->boldFontName, size,
                                          W - 2 * n);
    if (amountLabel) {
        if (theme) amountLabel->setTextColor(ButtonLabels::bytes(theme->menuTextColor));
        contentNode->addChild(amountLabel);
    }

    if (character && character->theme) {
        picture = DrawnPictures::characterSquare(character->theme, W);
    } else if (sword && sword->theme) {
        picture = DrawnPictures::swordSquare(sword->theme, W);
    } else {
        // With no picture name an empty sprite takes the place, so the positions below still work
        // out.
        picture = pictureName.empty() ? eng::Sprite::create() : eng::Sprite::create(pictureName);
    }
    // Gives every kind of picture the same W by W square, anchored at its lower-left corner, on
    // which the height returned below relies.
    picture->setContentSize(eng::Size(W, W));
    picture->setAnchorPoint(eng::Vec2(0, 0));
    contentNode->addChild(picture);

    // From the bottom: the claim button, the amount, the picture.
    if (claimButton) claimButton->setPosition(eng::Vec2(m, m));
    // The claim button adds its height and one more margin. With m = 10 and hc = 75 the label is
    // at 95, or at 10 without a button; a label 40 high then puts the picture at 145, and W = 300
    // gives a top of 445.
    const float labelY = m + (claimButton ? m + hc : 0.0f);
    const float labelHeight = amountLabel ? amountLabel->contentSize().height : 0.0f;
    if (amountLabel) amountLabel->setPosition(eng::Vec2(W / 2, labelY));
    const float pictureY = labelY + labelHeight + m;
    picture->setPosition(eng::Vec2(0, pictureY));
    const float top = pictureY + W;

    std::string title;
    // A daily reward keeps its own title even when it is also an offer, and an offer's title goes
    // before a power-up's name. Other gifts get no title label.
    if (daily) title = texts->getLocalizedString("daily.reward.title");
    else if (offer) title = texts->getLocalizedString("shop.specialoffer");
    else if (powerUp) title = powerUpName;
    if (!title.empty()) {
        titleLabel = ApplicationUtils::createLabel(title, settings->boldFontName, 0.075f * W, eng::Size(0, 0),
                                                   eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        if (titleLabel) {
            titleLabel->enableShadow(eng::Color4B(0, 0, 0, 160), eng::Size(0, -0.0075f * W), 0);
            titleLabel->setTextColor(eng::Color4B(255, 255, 255, 255));
            titleLabel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            // The title lies over the picture, its centre 0.075 W below the top edge: 22.5 for W =
            // 300.
            titleLabel->setPosition(eng::Vec2(W / 2, top - 0.075f * W));
            contentNode->addChild(titleLabel);
        }
    }

    // Depends on the button and not on the offer, so a card whose claim button could not be
    // created does not delay its quit button.
    if (claimButton) delayQuitButton();
    if (panel) panel->setScale(0.75f);
    return top;
}

// The popup is passed along as the owner of the request, because the answer uses it through a
// plain pointer.
void RewardPopupView::claim() {
    MainScreenScene::showRewardedInterstitial(
        "skin_mfzs", [](bool) {},
        [this](bool rewarded) {
            // A video that earns no reward leaves the card open and the gift ungranted.
            if (!rewarded) return;
            if (VaroManager* publisher = VaroManager::sharedInstance()) publisher->trackEvent("RV Reward Claim");
            // Kept alive through the grant: a listener may close the popup.
            std::shared_ptr<RandomGiftDescriptor> granted = gift;
            // The gift is granted before the card hides; without a gift the card still reports the
            // event and hides.
            if (granted) granted->claim(true);
            hide();
        },
        "Claim reward", 1, level, this);
}
