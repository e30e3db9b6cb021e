/*
 * Connects the economy popups to the places that open them. Registration stores one factory per
 * screen, and each factory creates a popup and copies the request's fields into it before handing
 * it back. Two objects that live until the program ends serve as gift presenter and shop factory,
 * so other code can hold plain pointers to them. Unregistering clears the same slots.
 */
#include "screens/registration/EconomyScreens.h"

#include "app/registry/ScreenRegistry.h"
#include "model/gifts/GiftPresenter.h"
#include "screens/rewards/CharacterPopupView.h"
#include "screens/rewards/RewardPopupView.h"
#include "screens/rewards/RewardShopPopupView.h"
#include "screens/shop/ShopView.h"
#include "screens/skins/SkinView.h"
#include "ui/bars/ShopViewFactory.h"
#include "ui/bars/TitleBarView.h"

namespace {

// A gift's skin or sword granted without equipping it, in the character popup on the running
// scene, with its select button.
class CharacterPopupPresenter : public GiftPresenter {
  public:
    // Sets just the item, its mark and its theme; the request's other fields keep their defaults.
    void presentCharacter(CharacterDescriptor* character, bool markedNew, Theme* theme) override {
        ScreenRequest request;
        request.character = character;
        request.markedNew = markedNew;
        request.theme = theme;
        ScreenRegistry::open(ShellScreen::Character, request);
    }
    void presentSword(SwordDescriptor* sword, bool markedNew, Theme* theme) override {
        ScreenRequest request;
        request.sword = sword;
        request.markedNew = markedNew;
        request.theme = theme;
        // Swords open the same screen as skins; the popup tells them apart by which pointer is
        // set.
        ScreenRegistry::open(ShellScreen::Character, request);
    }
};

CharacterPopupPresenter& presenter() {
    // Created on first use and kept to the program's end, so the pointer given to GiftPresenter
    // stays valid and unregistering can compare against the same address.
    static CharacterPopupPresenter instance;
    return instance;
}

// The title bar's coin action opens the shop.
class ShopPopupFactory : public ShopViewFactory {
  public:
    PopupView* createShopView() override { return ShopView::create(); }
};

ShopPopupFactory& shopFactory() {
    static ShopPopupFactory instance;
    return instance;
}

}  // namespace

void registerEconomyScreens() {
    ScreenRegistry::setFactory(ShellScreen::Skin, [](const ScreenRequest&) -> PopupView* { return SkinView::create(); });
    ScreenRegistry::setFactory(ShellScreen::Character, [](const ScreenRequest& request) -> PopupView* {
        CharacterPopupView* popup = CharacterPopupView::create();
        if (!popup) return nullptr;
        // These fields are set before the popup is laid out, because layoutContent chooses the
        // button, picture and texts from them.
        popup->character = request.character;
        popup->sword = request.sword;
        popup->markedNew = request.markedNew;
        popup->claimable = request.claim;
        popup->level = request.level;
        return popup;
    });
    ScreenRegistry::setFactory(ShellScreen::Reward, [](const ScreenRequest& request) -> PopupView* {
        RewardPopupView* popup = RewardPopupView::create();
        // A popup that cannot be created is passed on as null instead of being filled in.
        if (!popup) return nullptr;
        popup->level = request.level;
        popup->gift = request.gift;
        popup->offer = request.offer;
        popup->daily = request.daily;
        return popup;
    });
    ScreenRegistry::setFactory(ShellScreen::RewardShop, [](const ScreenRequest& request) -> PopupView* {
        RewardShopPopupView* popup = RewardShopPopupView::create();
        if (!popup) return nullptr;
        popup->level = request.level;
        return popup;
    });
    // Registers the function itself, so the condition is worked out at each call and not once
    // here.
    ScreenRegistry::setCanShowShop(&RewardShopPopupView::canShowShop);
    ScreenRegistry::setFactory(ShellScreen::Shop, [](const ScreenRequest&) -> PopupView* { return ShopView::create(); });
    // The coin action reaches ShopView through this pointer, while the registry entry above serves
    // requests for the shop screen.
    TitleBarView::shopViewFactory = &shopFactory();
    GiftPresenter::setShared(&presenter());
}

void unregisterEconomyScreens() {
    // The registry entries are cleared whoever set them last, unlike the two pointers below.
    for (ShellScreen screen :
         {ShellScreen::Skin, ShellScreen::Character, ShellScreen::Reward, ShellScreen::RewardShop, ShellScreen::Shop})
        ScreenRegistry::setFactory(screen, nullptr);
    ScreenRegistry::setCanShowShop(nullptr);
    // Cleared only while it still points to this file's factory, so one installed later by other
    // code is kept. The presenter below follows the same rule.
    if (TitleBarView::shopViewFactory == &shopFactory()) TitleBarView::shopViewFactory = nullptr;
    if (GiftPresenter::shared() == &presenter()) GiftPresenter::setShared(nullptr);
}
