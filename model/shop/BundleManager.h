#pragma once

#include <string>
#include <vector>

class BundleDescriptor;
class IAPManagerPurchaser;

// The built-in shop bundles, owned for the whole run.
class BundleManager {
  public:
    static BundleManager* sharedInstance();
    ~BundleManager();

    // Appends the five built-in bundles (the first hidden and empty); called once at launch.
    void initialize();
    // The localised upper-case text of "shop.bundle.<key>" (the key itself without a translation).
    static std::string bundleNameForKey(const std::string& key);
    // The first bundle whose skin is exactly that theme key, or none.
    BundleDescriptor* bundleForCharacterType(const std::string& characterType) const;
    BundleDescriptor* bundleForPurchaser(IAPManagerPurchaser* purchaser) const;
    IAPManagerPurchaser* purchaserForKey(const std::string&) const { return nullptr; }
    bool atLeastOneRemoveAds() const { return false; }

    std::vector<BundleDescriptor*> bundles;
};
