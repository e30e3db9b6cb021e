/*
 * Draws one gift as a square picture over a caption. Framing does the work: it discards the
 * earlier picture and caption, then builds both anew from the gift's type and amount, so the gift
 * must be set first and the cell framed again after a change. The two static lookups need no cell.
 */
#include "app/seasons/SeasonModeRewardPopupViewReward.h"

#include "app/common/DrawnPictures.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/records/CharacterDescriptor.h"
#include "model/seasons/SeasonGiftDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/character/CharacterTheme.h"

#include <cstdio>

SeasonModeRewardPopupViewReward* SeasonModeRewardPopupViewReward::create() {
    return eng::createAutoreleased<SeasonModeRewardPopupViewReward>();
}

bool SeasonModeRewardPopupViewReward::init() {
    return eng::Node::init();
}

std::string SeasonModeRewardPopupViewReward::pictureFor(const SeasonGiftDescriptor& gift) {
    switch (gift.giftType) {
        case GiftTypeCoins:
            // The limit itself counts as a pile: 500 coins show the pile, 499 the plain coins.
            return gift.amount >= 500 ? "Shop/shop_coin_pile.png" : "Shop/shop_coins.png";
        case GiftTypeTickets:
            return gift.amount >= 2 ? "Shop/shop_tickets.png" : "Shop/shop_ticket.png";
        default:
            return "";
    }
}

CharacterDescriptor* SeasonModeRewardPopupViewReward::characterFor(const SeasonGiftDescriptor& gift) {
    // The catalogue answers its first character for a key it does not know: only an exact match
    // is the gift's character.
    CharacterDescriptor* character = WorldManager::sharedInstance()->characterForType(gift.characterKey);
    if (!character || !character->theme || character->theme->type != gift.characterKey) return nullptr;
    return character;
}

void SeasonModeRewardPopupViewReward::setFrame(const eng::Rect& frame) {
    FrameCompatible::setFrame(frame);
    setAnchorPoint(eng::Vec2(0.0f, 1.0f));
    setPosition(frame.origin);
    setContentSize(frame.size);
    for (eng::Node* old : {static_cast<eng::Node*>(picture), static_cast<eng::Node*>(caption)})
        if (old) old->removeFromParent();
    picture = nullptr;
    caption = nullptr;
    pictureName.clear();
    // Without a gift the cell keeps its size and place but stays empty.
    if (!gift) return;

    const float w = frame.size.width, h = frame.size.height;
    std::string text;
    if (gift->giftType == GiftTypeRandomCharacter) {
        CharacterDescriptor* character = characterFor(*gift);
        // An unknown character passes a null theme on; the caption text is set either way.
        picture = DrawnPictures::characterSquare(character ? character->theme : nullptr, w);
        text = "SKIN";
    } else {
        char amount[24];
        std::snprintf(amount, sizeof amount, "x%i", gift->amount);
        text = amount;
        pictureName = pictureFor(*gift);
        if (!pictureName.empty()) {
            picture = eng::Sprite::create(pictureName);
            // When the file cannot be loaded, an empty sprite takes its place at the same size.
            if (!picture) picture = eng::Sprite::create();
            if (picture) picture->setContentSize(eng::Size(w, w));
        }
    }
    if (picture) {
        picture->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        // y runs upwards, so a top-left anchor at h puts the square against the cell's upper edge.
        picture->setPosition(eng::Vec2(0.0f, h));
        addChild(picture);
    }

    // In a cell 70 × 100 the band is 30 high: the font size is 21 and the caption's centre lies at
    // (35, 15). The frame must be higher than wide for the caption to have room.
    caption = ApplicationUtils::createLabel(text, SettingsManager::sharedInstance()->boldFontName,
                                            0.7f * (h - w), eng::Size(0, 0), eng::TextHAlignment::Center,
                                            eng::TextVAlignment::Center);
    if (caption) {
        caption->setTextColor(eng::Color4B(0, 0, 0, 255));
        caption->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        caption->setPosition(eng::Vec2(w / 2, (h - w) / 2));
        addChild(caption);
    }
}
