#pragma once

#include "app/registry/ScreenRequest.h"

#include <functional>

class PopupView;

// The one place where the shell finds the screens of the folders above it (the skin, character,
// reward, experience-shop, shop and operation popups), which it cannot name. Those folders register
// one factory per screen through their registration function, which the program's entry and the
// tests call before the launch. Main thread only.
class ScreenRegistry {
  public:
    // A new autoreleased popup with the request's item, flags and level set, or null when it cannot
    // be built.
    using Factory = std::function<PopupView*(const ScreenRequest& request)>;

    ScreenRegistry() = delete;

    // Replaces the screen's factory; null removes it.
    static void setFactory(ShellScreen screen, Factory factory);
    static bool hasFactory(ShellScreen screen);
    // The experience-shop offer's own condition (whether two different items can be offered),
    // registered with its factory.
    static void setCanShowShop(std::function<bool()> canShowShop);
    // The registered condition; false while the experience shop has no factory or no condition
    // (a shop that cannot be built cannot be shown).
    static bool canShowShop();
    // Removes every factory and the shop's condition.
    static void clear();

    // Builds the screen, gives it the request's theme, owner and delegate and shows it on the running
    // scene; answers it. Without a factory, or when the factory builds nothing, one log line naming
    // the screen and null: nothing is shown.
    static PopupView* open(ShellScreen screen, const ScreenRequest& request);
};
