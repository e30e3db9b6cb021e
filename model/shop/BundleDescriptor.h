#pragma once

#include <string>

class IAPManagerPurchaser;

// A shop pack of coins and tickets with a skin. No purchase path exists: never bought.
class BundleDescriptor {
  public:
    bool purchased() const { return false; }
    // Checks again, with notification, every registered lock tied to this bundle.
    void didGetPurchased();

    // Display name (localised "shop.bundle.<key>").
    std::string name;
    // Theme key of the bundle's skin.
    std::string characterType;
    IAPManagerPurchaser* purchaser = nullptr;
    int coins = 0;
    int tickets = 0;
    bool hidden = false;
};
