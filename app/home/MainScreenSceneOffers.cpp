// The special offers after a level and the experience unlock.
#include "app/home/MainScreenScene.h"

#include "app/registry/ScreenRegistry.h"
#include "core/settings/SettingsManager.h"
#include "engine/base/SharedRandom.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/gifts/RandomGiftManager.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"

namespace {

// Decides what the player is offered after a level and turns earned experience into an unlock.
// Offers are built as owned gift objects, one is drawn, and its ownership passes into the
// ScreenRequest given to the registry, while the rest are freed. The unlock side works on the user
// record: willUnlockNextUnlockable is the gate, and unlockNextUnlockable opens the popup before it
// changes that record.
constexpr int kGoldenKatana = 5;
constexpr int kGoldenShuriken = 6;

// Both bounds of the draw count, hence size minus 1; an empty list has to return first, as its
// range would run from 0 to -1.
template <typename Item>
Item* anyOf(const std::vector<Item*>& items) {
    if (items.empty()) return nullptr;
    return items[static_cast<size_t>(eng::SharedRandom::intInRange(0, static_cast<int>(items.size()) - 1))];
}

std::unique_ptr<RandomGiftDescriptor> powerUpGift(int powerUpType) {
    return std::unique_ptr<RandomGiftDescriptor>(RandomGiftDescriptor::gift(
        GiftTypePowerUp, powerUpType, 2 + eng::SharedRandom::intInRange(0, 1), 1, ""));
}

Theme* firstLevelTheme() {
    return ThemeManager::sharedInstance()->themeForType(0);
}

}  // namespace

std::vector<std::unique_ptr<RandomGiftDescriptor>> MainScreenScene::availableSpecialOffers(
    LevelDescriptor* level) {
    std::vector<std::unique_ptr<RandomGiftDescriptor>> gifts;
    WorldManager* world = WorldManager::sharedInstance();
    if (CharacterDescriptor* character = anyOf(world->XPAvailableCharacters())) {
        gifts.emplace_back(RandomGiftDescriptor::gift(GiftTypeCharacter, 0, 0, 1,
                                                      character->theme ? character->theme->type : ""));
    }
    if (SwordDescriptor* sword = anyOf(world->XPAvailableSwords())) {
        gifts.emplace_back(
            RandomGiftDescriptor::gift(GiftTypeSword, 0, 0, 1, sword->theme ? sword->theme->effectName : ""));
    }
    // Stays -1 for a level without a world, which matches neither power-up. World position 0 adds
    // the katana only, 1 the shuriken only, and no level at all adds both, so with a level the
    // list can come back empty.
    const int worldPosition = level && level->world ? level->world->position : -1;
    if (!level || worldPosition == 0) gifts.push_back(powerUpGift(kGoldenKatana));
    if (!level || worldPosition == 1) gifts.push_back(powerUpGift(kGoldenShuriken));
    return gifts;
}

bool MainScreenScene::showSpecialOffer(LevelDescriptor* level, bool force) {
    SettingsManager* settings = SettingsManager::sharedInstance();
    const bool shopAllowed = settings->shouldShowShopOffer();
    // force skips the popup pacing only; the shop still needs its own permission.
    if (!force && !settings->shouldShowOfferPopup()) return false;

    ScreenRequest request;
    request.theme = firstLevelTheme();
    request.level = level;
    if (shopAllowed && ScreenRegistry::canShowShop())
        return ScreenRegistry::open(ShellScreen::RewardShop, request) != nullptr;

    std::vector<std::unique_ptr<RandomGiftDescriptor>> offers = availableSpecialOffers(level);
    if (offers.empty()) return false;
    std::vector<RandomGiftDescriptor*> candidates;
    for (const auto& offer : offers) candidates.push_back(offer.get());
    RandomGiftDescriptor* drawn = RandomGiftManager::randomGift(candidates);
    for (auto& offer : offers)
        if (offer.get() == drawn) request.gift = std::shared_ptr<RandomGiftDescriptor>(std::move(offer));
    request.offer = true;
    return ScreenRegistry::open(ShellScreen::Reward, request) != nullptr;
}

// A negative index means nothing is lined up. The cost is inclusive: with a cost of 200, 199
// experience answers no and 200 yes.
bool MainScreenScene::willUnlockNextUnlockable() {
    const UserDescriptor* user = WorldManager::sharedInstance()->user;
    return user && user->nextUnlockableIndex >= 0 && user->xp >= user->nextUnlockableCost;
}

// The popup comes first: if it does not open, the function returns with experience and index
// untouched, so the unlock can be tried again. With claim set, the item is not unlocked here; the
// request carries the flag, and the experience is spent all the same.
bool MainScreenScene::unlockNextUnlockable(LevelDescriptor* level, bool claim) {
    if (!willUnlockNextUnlockable()) return false;
    WorldManager* world = WorldManager::sharedInstance();
    UserDescriptor* user = world->user;

    ScreenRequest request;
    request.markedNew = true;
    request.claim = claim;
    request.level = level;
    request.theme = firstLevelTheme();
    if (user->nextUnlockableType == 1) {
        request.sword = world->swordForContentLockedReferenceID(user->nextUnlockableIndex);
    } else if (user->nextUnlockableType == 0) {
        request.character = world->characterForContentLockedReferenceID(user->nextUnlockableIndex);
    }
    if (request.sword || request.character) {
        if (!ScreenRegistry::open(ShellScreen::Character, request)) return false;
        if (!claim) {
            if (request.sword) world->unlockSword(request.sword);
            if (request.character) world->unlockCharacter(request.character);
        }
    }
    // The whole balance, not the price: the experience bar starts again from 0.
    user->spendXP(user->xp);
    // Cleared before the save, so the stored record cannot pass willUnlockNextUnlockable again for
    // the same item; only then is the next one looked up.
    user->nextUnlockableIndex = -1;
    world->persistUserDescriptor(user);
    world->updateNextAvailableUnlockable();
    return true;
}
