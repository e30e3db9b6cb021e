#pragma once

#include <memory>

namespace eng {
class Node;
}
class CharacterDescriptor;
class LevelDescriptor;
class OperationDescriptor;
class PopupViewDelegate;
class RandomGiftDescriptor;
class SwordDescriptor;
class Theme;

// The screens of the economy and operation folders that the shell opens, each through the factory
// those folders register (`ScreenRegistry`).
enum class ShellScreen {
    Skin,        // the skin popup
    Character,   // the character popup of a received skin or sword
    Reward,      // the reward popup of a gift
    RewardShop,  // the experience-shop offer
    Shop,        // the shop
    Operation,   // the operation popup
};

// What an opener hands the popup it opens: the item, the gift, the operation, the flags and the
// level it needs, and the theme, owner and delegate every popup takes. A factory reads what its
// screen uses; the registry applies the theme, owner and delegate. Pointers are not owned.
struct ScreenRequest {
    // The character popup's item: a character or a sword.
    CharacterDescriptor* character = nullptr;
    SwordDescriptor* sword = nullptr;
    // The reward popup's gift; the popup that offers it keeps it.
    std::shared_ptr<RandomGiftDescriptor> gift;
    OperationDescriptor* operation = nullptr;
    // The finished level, handed on to the rewarded-video gateway and the offers; may be null.
    LevelDescriptor* level = nullptr;
    Theme* theme = nullptr;
    // Hidden while the popup rests (`PopupView::coveredView`).
    eng::Node* owner = nullptr;
    PopupViewDelegate* delegate = nullptr;
    // The item is shown as new.
    bool markedNew = false;
    // The item is received by watching a video (the character popup's claim button).
    bool claim = false;
    // The gift is offered (a claim button, the special-offer title).
    bool offer = false;
    // The reward popup is the daily gift.
    bool daily = false;
};
