/*
 * Keeps a table from screen to factory, and one shop condition, in a single static object that the
 * methods reach through `slots()`. Registration comes first; `open` then copies the factory,
 * builds the popup, fills in what the request holds for every popup and shows it.
 */
#include "app/registry/ScreenRegistry.h"

#include "engine/base/Log.h"
#include "ui/popup/PopupView.h"

#include <map>

namespace {

struct Slots {
    std::map<ShellScreen, ScreenRegistry::Factory> factories;
    std::function<bool()> canShowShop;
};

Slots& slots() {
    // Built on the first call, so it exists even for code that registers during static
    // initialisation.
    static Slots instance;
    return instance;
}

const char* screenName(ShellScreen screen) {
    switch (screen) {
        case ShellScreen::Skin:
            return "skin";
        case ShellScreen::Character:
            return "character";
        case ShellScreen::Reward:
            return "reward";
        case ShellScreen::RewardShop:
            return "experience shop";
        case ShellScreen::Shop:
            return "shop";
        case ShellScreen::Operation:
            return "operation";
    }
    return "unknown";
}

}  // namespace

void ScreenRegistry::setFactory(ShellScreen screen, Factory factory) {
    if (factory) {
        slots().factories[screen] = std::move(factory);
    } else {
        // An empty function is never stored, so `hasFactory` can go by the key alone.
        slots().factories.erase(screen);
    }
}

bool ScreenRegistry::hasFactory(ShellScreen screen) {
    return slots().factories.count(screen) != 0;
}

void ScreenRegistry::setCanShowShop(std::function<bool()> canShowShop) {
    slots().canShowShop = std::move(canShowShop);
}

bool ScreenRegistry::canShowShop() {
    // The condition is tested before it is called, because calling an empty `std::function`
    // throws.
    return hasFactory(ShellScreen::RewardShop) && slots().canShowShop && slots().canShowShop();
}

void ScreenRegistry::clear() {
    slots().factories.clear();
    slots().canShowShop = nullptr;
}

PopupView* ScreenRegistry::open(ShellScreen screen, const ScreenRequest& request) {
    auto found = slots().factories.find(screen);
    if (found == slots().factories.end()) {
        eng::log("ScreenRegistry: the %s screen is not available; nothing is shown", screenName(screen));
        return nullptr;
    }
    // A copy: the factory may register screens itself.
    Factory factory = found->second;
    PopupView* popup = factory(request);
    if (!popup) {
        eng::log("ScreenRegistry: the %s screen could not be built; nothing is shown", screenName(screen));
        return nullptr;
    }
    popup->coveredView = request.owner;
    popup->delegate = request.delegate;
    // Without a theme in the request the popup keeps the one it has.
    if (request.theme) popup->setTheme(request.theme);
    // Comes last, so the popup has its owner, delegate and theme when it appears.
    popup->show(nullptr);
    return popup;
}
