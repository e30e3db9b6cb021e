/*
 * Builds one reward cell from the reward, theme and flags its owner has set, and repaints it when
 * the flags change. The layout step makes the rounded mask, then the labels and the picture inside
 * it, and ends by calling `update`, so the first paint and later repaints share one path. `update`
 * recolours the labels but replaces the background and veil, which is why it can run repeatedly
 * while the layout is meant to run once. Lookups by reward type choose the picture and amount
 * text; an empty answer leaves that part out of the cell.
 */
#include "screens/daily/DailyRewardViewItem.h"

#include "app/common/DrawnPictures.h"
#include "core/colors/ColorManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/localization/LocalizedFormat.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "ui/buttons/ButtonLabels.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

namespace {

constexpr int kBackgroundZOrder = -1;
// The labels and the picture are added without an order of their own, so 10 lays the veil over
// them and -1 keeps the background behind them.
constexpr int kVeilZOrder = 10;
const char kPlainDay[] = "dddddd";
const char kCharacterBackdrop[] = "ff9524";

eng::Label* centredLabel(const std::string& text, float size, const eng::Vec2& at) {
    eng::Label* label = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName, size,
                                                      eng::Size(0, 0), eng::TextHAlignment::Center,
                                                      eng::TextVAlignment::Center);
    if (!label) return nullptr;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    return label;
}

// The character's portrait on the orange square, W × W, anchored at its bottom left.
eng::Node* characterSquare(const DailyRewardDescriptor& reward, float W) {
    eng::Node* square = eng::Node::create();
    square->setContentSize(eng::Size(W, W));
    if (BackgroundColorView* backdrop = BackgroundColorView::create()) {
        backdrop->fillColor = Utils::ColorManager::colorForHex(kCharacterBackdrop);
        square->addChild(backdrop);
        // The frame's origin is its top-left corner with y up, so y = W makes the backdrop cover
        // the square from 0 to W.
        backdrop->setFrame(eng::Rect(0, W, W, W));
    }
    CharacterDescriptor* character = WorldManager::sharedInstance()->characterForType(reward.characterKey);
    // Without a character or its theme the bare orange square is still returned, so the cell keeps
    // its layout and the log names the day.
    if (!character || !character->theme) {
        eng::log("DailyRewardViewItem: no character \"%s\" for day %i", reward.characterKey.c_str(), reward.day);
        return square;
    }
    square->addChild(DrawnPictures::portrait(character->theme, W, false));
    return square;
}

}  // namespace

DailyRewardViewItem* DailyRewardViewItem::create() {
    return eng::createAutoreleased<DailyRewardViewItem>();
}

// The amount picks between two pictures: 1000 coins still show the small one and 1001 the pile; 1
// ticket shows the single one and 2 the group. Type 2 falls to the default because `setFrame`
// draws it with `characterSquare` instead.
std::string DailyRewardViewItem::pictureFor(const DailyRewardDescriptor& reward) {
    switch (reward.type) {
        case 0:
            return reward.amount <= 1000 ? "Shop/shop_coins.png" : "Shop/shop_coin_pile.png";
        case 1:
            return reward.amount < 2 ? "Shop/shop_ticket.png" : "Shop/shop_tickets.png";
        case 3:
            return "Misc/games_daily_reward.png";
        default:
            return "";
    }
}

std::string DailyRewardViewItem::amountText(const DailyRewardDescriptor& reward) {
    switch (reward.type) {
        case 0:
        case 1:
            return std::to_string(reward.amount);
        case 2:
            return "SKIN";
        case 3:
            return LocalizationManager::sharedInstance()->getLocalizedString("daily.reward.game");
        default:
            return "";
    }
}

void DailyRewardViewItem::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    // With the anchor at the top left, the frame's origin can be used directly as the node's
    // position.
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(frame.origin);
    setContentSize(frame.size);
    const float W = frame.size.width, H = frame.size.height;

    mask = MaskedView::create();
    if (!mask) return;
    mask->round(getInvertedBounds(), 0.2f * W, MaskedView::AllCorners);
    addChild(mask);
    // Without a reward the cell stays an empty mask, with no labels or picture. The reward must
    // therefore be set before the frame.
    if (!reward) return;
    eng::Node* masked = mask->getMaskedNode();

    // The height beyond the square picture is split 40 to 60 between the day strip on top and the
    // amount strip below. A 100 × 150 cell gives t = 20 and u = 30: the day is centred at y = 140
    // in size 10, the amount at y = 15 in size 15, and the picture fills 30 to 130.
    const float t = 0.4f * (H - W), u = (H - W) - t;
    const std::string day = LocalizedFormat::withInteger(
        LocalizationManager::sharedInstance()->getLocalizedString("daily.reward.day"), reward->day);
    dayLabel = centredLabel(day, 0.5f * t, eng::Vec2(W / 2, H - t / 2));
    if (dayLabel) masked->addChild(dayLabel);
    const std::string amount = amountText(*reward);
    if (!amount.empty()) {
        amountLabel = centredLabel(amount, 0.5f * u, eng::Vec2(W / 2, u / 2));
        if (amountLabel) masked->addChild(amountLabel);
    }

    if (reward->type == 2) {
        picture = characterSquare(*reward, W);
    } else {
        const std::string name = pictureFor(*reward);
        // An empty name means the type has no picture and is passed over silently; only a named
        // picture that fails to load is logged.
        eng::Sprite* sprite = name.empty() ? nullptr : eng::Sprite::create(name);
        if (!sprite && !name.empty()) eng::log("DailyRewardViewItem: no picture \"%s\"", name.c_str());
        if (sprite) sprite->setContentSize(eng::Size(W, W));
        picture = sprite;
    }
    if (picture) {
        // Centring the anchor puts the character square, made with a bottom-left origin, and a
        // sprite on the same spot, from u to u + W.
        picture->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        picture->setPosition(eng::Vec2(W / 2, u + W / 2));
        masked->addChild(picture);
    }
    update();
}

void DailyRewardViewItem::update() {
    if (!mask) return;
    const eng::Rect bounds = getInvertedBounds();
    if (theme) {
        const eng::Color4B text = ButtonLabels::bytes(current ? theme->buttonColor : theme->menuTextColor);
        for (eng::Label* label : {dayLabel, amountLabel})
            if (label) label->setTextColor(text);
    }

    // The old background leaves the mask before a new one is made; otherwise each call would stack
    // another layer.
    if (background) background->removeFromParent();
    background = BackgroundColorView::create();
    if (background) {
        eng::Color4F colour = Utils::ColorManager::colorForHex(kPlainDay);
        // The due day takes the character's colour only when the theme has a character; otherwise
        // it stays plain and is told apart by its border.
        if (current && theme && theme->character)
            colour = Utils::ColorManager::colorForColorStruct(theme->character->savedBloodColor);
        background->fillColor = colour;
        mask->getMaskedNode()->addChild(background, kBackgroundZOrder);
        background->setFrame(bounds);
    }

    if (veil) veil->removeFromParent();
    // Cleared even when no new veil follows, so that the next call does not touch a node already
    // removed.
    veil = nullptr;
    if (collected) {
        veil = BackgroundColorView::create();
        if (veil) {
            veil->fillColor = eng::Color4F(1, 1, 1, 0.7f);
            mask->getMaskedNode()->addChild(veil, kVeilZOrder);
            veil->setFrame(bounds);
        }
    }

    if (current) mask->addBorder(ScreenManager::sharedInstance()->convertFloat(2, 1), eng::Color4F(0, 0, 0, 1));
    else mask->clearBorder();
}
