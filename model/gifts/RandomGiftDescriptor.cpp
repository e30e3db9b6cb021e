/*
 * Builds gift records and grants them to the player through the world manager. Power-ups and skins
 * are handled first by separate checks, then a switch handles currencies and swords. Apart from
 * swords, the gift types meet again at the end, where the user record is written and the sound
 * played. Skins and swords are either equipped or handed to the registered presenter, and
 * currencies and unlocks are reported to the publisher bridge.
 */
#include "model/gifts/RandomGiftDescriptor.h"

#include "core/sound/SoundManager.h"
#include "engine/base/Log.h"
#include "model/gifts/GiftPresenter.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/Saturating.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"

namespace {

constexpr const char* kUnlockItemEvent = "UNLOCK_ITEM";
constexpr const char* kEconomyContext = "random_gift";

// The character popup's style for a gift.
Theme* giftTheme() {
    return ThemeManager::sharedInstance()->themeForType(0);
}

// Runs after the unlock, so a missing presenter costs the player only the popup, not the skin.
void present(CharacterDescriptor* character) {
    if (GiftPresenter* presenter = GiftPresenter::shared()) {
        presenter->presentCharacter(character, true, giftTheme());
    } else {
        eng::log("RandomGiftDescriptor: no gift presenter; the skin \"%s\" is granted without a popup",
                 character->name.c_str());
    }
}

void present(SwordDescriptor* sword) {
    if (GiftPresenter* presenter = GiftPresenter::shared()) {
        presenter->presentSword(sword, true, giftTheme());
    } else {
        eng::log("RandomGiftDescriptor: no gift presenter; the sword \"%s\" is granted without a popup",
                 sword->name.c_str());
    }
}

void reportEarned(const char* item, int amount) {
    VaroManager::sharedInstance()->trackGameEconomyEvent(kEconomyContext, "earned", item, amount, "", "", -1,
                                                         -1, -1);
}

}  // namespace

// Values are stored unchecked; whether the identifier or power-up type matches a record shows only
// when the gift is claimed.
RandomGiftDescriptor* RandomGiftDescriptor::gift(GiftType giftType, int powerUpType, int amount, int weight,
                                                 const std::string& identifier) {
    auto* gift = new RandomGiftDescriptor();
    gift->giftType = giftType;
    gift->powerUpType = powerUpType;
    gift->amount = amount;
    gift->weight = weight;
    gift->identifier = identifier;
    return gift;
}

void RandomGiftDescriptor::claim(bool equip) {
    // Gifts are claimed on screens, after the launch load: never open the player's database here.
    WorldManager* world = WorldManager::existingInstance();
    if (!world) {
        eng::log("RandomGiftDescriptor: no world manager; the gift of type %d is not granted",
                 static_cast<int>(giftType));
        return;
    }
    UserDescriptor* user = world->user;

    if (giftType == GiftTypePowerUp) {
        if (PowerUpDescriptor* powerUp = world->powerUpForType(powerUpType)) {
            // The count is raised through Saturating::add because a plain sum of a large count and
            // the amount could overflow. Power-ups have their own record, written here, apart from
            // the user record at the end.
            powerUp->setCount(Saturating::add(powerUp->count, amount));
            world->persistPowerUpDescriptor(powerUp);
        }
    }
    if (giftType == GiftTypeCharacter) {
        if (CharacterDescriptor* character = world->characterForType(identifier)) {
            // The event map is built before the unlock, so it describes the skin as it was until
            // then.
            VaroManager::sharedInstance()->trackEvent(kUnlockItemEvent, character->eventDictionary());
            world->unlockCharacter(character);
            // Equipping and presenting exclude each other: a skin made current at once gets no
            // popup.
            if (equip) {
                world->setCurrentCharacter(character);
            } else {
                present(character);
            }
        }
    }

    // Power-ups and skins were granted above and take the default branch, which leads them to the
    // shared write and sound at the end.
    switch (giftType) {
        case GiftTypeCoins:
        case GiftTypeSkips:
        case GiftTypeTickets:
            // Currencies live on the user record, so without one there is nothing to add to; the
            // check also keeps an amount that was never added from being reported as earned.
            if (!user) {
                eng::log("RandomGiftDescriptor: no user record; %d of gift type %d are not added", amount,
                         static_cast<int>(giftType));
                break;
            }
            if (giftType == GiftTypeCoins) {
                // Added first, then reported under the analytics name, which differs from the gift
                // type: 50 coins are sent as "cash" 50.
                user->addCoins(amount);
                reportEarned("cash", amount);
            } else if (giftType == GiftTypeSkips) {
                user->addSkips(amount);
                reportEarned("skips", amount);
            } else {
                user->addTickets(amount);
                reportEarned("tickets", amount);
            }
            break;
        case GiftTypeSword:
            // An unknown identifier skips the unlock, the event and the popup, yet the sound below
            // still plays.
            if (SwordDescriptor* sword = world->swordForIdentifier(identifier)) {
                VaroManager::sharedInstance()->trackEvent(kUnlockItemEvent, sword->eventDictionary());
                world->unlockSword(sword);
                if (equip) {
                    world->setCurrentSword(sword);
                } else {
                    present(sword);
                }
            }
            // A sword changes no user field: the record is not written.
            SoundManager::sharedInstance()->playIAP();
            return;
        default:
            break;
    }

    // The balances changed above are stored by this one write, so a new currency case must reach
    // it with break, not return.
    world->persistUserDescriptor(user);
    SoundManager::sharedInstance()->playIAP();
}
