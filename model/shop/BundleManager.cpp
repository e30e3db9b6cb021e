/*
 * Creates the built-in bundles and finds them by skin or purchaser. `initialize` fills `bundles`,
 * which both lookups scan in order, so they find nothing before it has run. The manager owns the
 * bundles; callers get borrowed pointers.
 */
#include "model/shop/BundleManager.h"

#include "core/localization/LocalizationManager.h"
#include "model/shop/BundleDescriptor.h"

BundleManager* BundleManager::sharedInstance() {
    static BundleManager* instance = new BundleManager();
    return instance;
}

BundleManager::~BundleManager() {
    for (BundleDescriptor* bundle : bundles) delete bundle;
}

// Names are localised here and stored, so the localisation must be ready first, and a later
// language change leaves them as they are. A second call would append the same bundles again.
void BundleManager::initialize() {
    struct Builtin {
        const char* key;
        const char* characterType;
        int coins;
        int tickets;
        bool hidden;
    };
    static const Builtin builtins[] = {{nullptr, "", 0, 0, true},
                                       {"starter", "killer_red", 2500, 2, false},
                                       {"bullet", "killer_pulp_fiction", 5000, 5, false},
                                       {"killer", "killer_brock_tamber", 25000, 20, false},
                                       {"assassin", "killer_hitman", 60000, 50, false}};
    for (const Builtin& builtin : builtins) {
        auto* bundle = new BundleDescriptor();
        // The first entry has a null key, which must not be turned into a std::string.
        bundle->name = builtin.key ? bundleNameForKey(builtin.key) : std::string();
        bundle->characterType = builtin.characterType;
        bundle->coins = builtin.coins;
        bundle->tickets = builtin.tickets;
        bundle->hidden = builtin.hidden;
        bundles.push_back(bundle);
    }
}

std::string BundleManager::bundleNameForKey(const std::string& key) {
    return LocalizationManager::sharedInstance()->getLocalizedStringUpperCase("shop.bundle." + key, "");
}

BundleDescriptor* BundleManager::bundleForCharacterType(const std::string& characterType) const {
    for (BundleDescriptor* bundle : bundles)
        if (bundle->characterType == characterType) return bundle;
    return nullptr;
}

BundleDescriptor* BundleManager::bundleForPurchaser(IAPManagerPurchaser* purchaser) const {
    // Bundles start with a null purchaser; without the first test, a null argument would match one
    // of them.
    for (BundleDescriptor* bundle : bundles)
        if (bundle->purchaser && bundle->purchaser == purchaser) return bundle;
    return nullptr;
}
