// The special offers after a level and the experience unlock, through the screen registry with
// recording factories.
#include "app/home/MainScreenScene.h"
#include "app/registry/ScreenRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "model/database/Database.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "tests/app/popups/ShellPopups.h"
#include "themes/character/CharacterTheme.h"
#include "themes/manager/ThemeManager.h"
#include "themes/swords/SwordTheme.h"

#include <map>
#include <set>

namespace {

using Gifts = std::vector<std::unique_ptr<RandomGiftDescriptor>>;

// What each factory was asked to build, in order.
struct Opened {
    ShellScreen screen;
    ScreenRequest request;
};

class Offers : public shell_test::ShellPopups {
  protected:
    void SetUp() override {
        ShellPopups::SetUp();
        manager->createCharacters();
        manager->createSwords();
        for (World& w : worlds) {
            w.world.setPosition(w.position);
            w.level.world = &w.world;
            w.level.setPosition(3);
        }
        ScreenRegistry::clear();
        eng::SharedRandom::seed(2024);
    }
    void TearDown() override {
        ScreenRegistry::clear();
        // The records outlive the manager and the screens that show them.
        const auto characters = manager->characters;
        const auto swords = manager->swords;
        const auto locks = manager->contentLocks;
        ShellPopups::TearDown();
        for (CharacterDescriptor* item : characters) delete item;
        for (SwordDescriptor* item : swords) delete item;
        for (ContentLockedDescriptor* item : locks) delete item;
    }
    void registerRecorders(std::initializer_list<ShellScreen> screens) {
        for (ShellScreen screen : screens) {
            ScreenRegistry::setFactory(screen, [this, screen](const ScreenRequest& request) -> PopupView* {
                opened.push_back({screen, request});
                return PopupView::create();
            });
        }
    }
    // Every experience item opens: none is left to offer.
    void openEveryItem() {
        for (ContentLockedDescriptor* lock : manager->contentLocks) lock->forceUnlocked(false);
    }
    // The kinds of the gifts, and the power-up of each power-up gift.
    static std::vector<std::string> kinds(const Gifts& gifts) {
        std::vector<std::string> found;
        for (const auto& gift : gifts) {
            switch (gift->giftType) {
                case GiftTypeCharacter:
                    found.push_back("character");
                    break;
                case GiftTypeSword:
                    found.push_back("sword");
                    break;
                case GiftTypePowerUp:
                    found.push_back(gift->powerUpType == 5   ? "katana"
                                    : gift->powerUpType == 6 ? "star"
                                                             : "other");
                    break;
                default:
                    found.push_back("other");
                    break;
            }
        }
        return found;
    }
    // The character or sword whose lock has the user's next-unlockable id.
    void nextUnlockable(int type, int referenceId, int cost, int xp) {
        user.nextUnlockableType = type;
        user.nextUnlockableIndex = referenceId;
        user.nextUnlockableCost = cost;
        user.xp = xp;
    }
    int firstLockId(bool sword) const {
        if (sword) {
            for (SwordDescriptor* item : manager->swords)
                if (item->lock) return item->lock->referenceID;
        } else {
            for (CharacterDescriptor* item : manager->characters)
                if (item->lock) return item->lock->referenceID;
        }
        return -1;
    }

    struct World {
        int position;
        WorldDescriptor world;
        LevelDescriptor level;
    };
    World worlds[3] = {{0, {}, {}}, {1, {}, {}}, {1000, {}, {}}};
    std::vector<Opened> opened;
};

TEST_F(Offers, TheOffersFollowTheLevelsWorldAndWhatExperienceCanBuy) {
    struct Case {
        const char* what;
        int world;  // -1: no level
        bool itemsLeft;
        std::vector<std::string> kinds;
    };
    const Case cases[] = {
        {"no level", -1, true, {"character", "sword", "katana", "star"}},
        {"classic", 0, true, {"character", "sword", "katana"}},
        {"throwing stars", 1, true, {"character", "sword", "star"}},
        {"a season", 2, true, {"character", "sword"}},
        {"no level, all bought", -1, false, {"katana", "star"}},
        {"classic, all bought", 0, false, {"katana"}},
        {"throwing stars, all bought", 1, false, {"star"}},
        {"a season, all bought", 2, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.itemsLeft) openEveryItem();
        LevelDescriptor* level = c.world < 0 ? nullptr : &worlds[c.world].level;
        const Gifts gifts = MainScreenScene::availableSpecialOffers(level);
        EXPECT_EQ(kinds(gifts), c.kinds);
        for (const auto& gift : gifts) {
            EXPECT_EQ(gift->weight, 1);
            if (gift->giftType == GiftTypePowerUp) {
                EXPECT_TRUE(gift->amount == 2 || gift->amount == 3) << gift->amount;
                EXPECT_EQ(gift->identifier, "");
            } else {
                EXPECT_EQ(gift->amount, 0);
            }
            // The keys the world manager finds the items by, and the items are still for sale.
            if (gift->giftType == GiftTypeCharacter) {
                CharacterDescriptor* character = manager->characterForType(gift->identifier);
                ASSERT_NE(character, nullptr);
                EXPECT_TRUE(character->lock && character->lock->locked());
            }
            if (gift->giftType == GiftTypeSword) {
                SwordDescriptor* sword = manager->swordForIdentifier(gift->identifier);
                ASSERT_NE(sword, nullptr);
                EXPECT_TRUE(sword->lock && sword->lock->locked());
            }
        }
    }
}

TEST_F(Offers, ThePowerUpAmountIsTwoOrThreeAndTheItemsAreDrawnAmongAllForSale) {
    std::set<int> amounts;
    std::set<std::string> characters;
    for (int i = 0; i < 200; ++i) {
        const Gifts gifts = MainScreenScene::availableSpecialOffers(&worlds[0].level);
        ASSERT_EQ(gifts.size(), 3u);
        characters.insert(gifts[0]->identifier);
        amounts.insert(gifts[2]->amount);
    }
    EXPECT_EQ(amounts, (std::set<int>{2, 3}));
    EXPECT_EQ(characters.size(), manager->XPAvailableCharacters().size());
}

TEST_F(Offers, TheSpecialOfferAsksTheShopStepFirstThenThePacingUnlessForced) {
    registerRecorders({ShellScreen::Reward, ShellScreen::RewardShop});
    ScreenRegistry::setCanShowShop([] { return true; });
    settings->offerThresholds = {2, 2};
    // Step 0 allows the shop offer; step 1 does too, step 2 does not.
    settings->offerStep = 0;
    settings->offerCounter = 0;

    // Not forced: the first opportunity is counted and is not due yet.
    EXPECT_FALSE(MainScreenScene::showSpecialOffer(&worlds[0].level, false));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(settings->offerCounter, 1);
    // The second is due: the shop offer, with its level and the first level theme, no delegate.
    EXPECT_TRUE(MainScreenScene::showSpecialOffer(&worlds[0].level, false));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].screen, ShellScreen::RewardShop);
    EXPECT_EQ(opened[0].request.level, &worlds[0].level);
    EXPECT_EQ(opened[0].request.theme, ThemeManager::sharedInstance()->themeForType(0));
    EXPECT_EQ(opened[0].request.delegate, nullptr);

    // Forced: no pacing, the step read before anything (step 1 still allows the shop), but the
    // shop says it cannot show: the reward popup of one offered gift.
    ScreenRegistry::setCanShowShop([] { return false; });
    settings->offerStep = 1;
    settings->offerCounter = 0;
    EXPECT_TRUE(MainScreenScene::showSpecialOffer(&worlds[1].level, true));
    EXPECT_EQ(settings->offerCounter, 0);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].screen, ShellScreen::Reward);
    EXPECT_TRUE(opened[1].request.offer);
    EXPECT_FALSE(opened[1].request.daily);
    ASSERT_TRUE(opened[1].request.gift);
    EXPECT_NE(opened[1].request.gift->giftType, GiftTypeCoins);
    EXPECT_NE(opened[1].request.gift->powerUpType, 5) << "no golden katana after a throwing-star level";

    // A step that does not allow the shop offer shows the reward popup even when the shop could.
    ScreenRegistry::setCanShowShop([] { return true; });
    settings->offerStep = 2;
    EXPECT_TRUE(MainScreenScene::showSpecialOffer(&worlds[0].level, true));
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[2].screen, ShellScreen::Reward);

    // Nothing left to offer after a season level: nothing shown.
    openEveryItem();
    EXPECT_FALSE(MainScreenScene::showSpecialOffer(&worlds[2].level, true));
    EXPECT_EQ(opened.size(), 3u);
}

TEST_F(Offers, WithoutTheScreensFactoriesNothingIsShown) {
    ScreenRegistry::setCanShowShop([] { return true; });
    settings->offerStep = 0;
    eng::LogCapture log;
    // The shop's condition is not asked without its factory; the reward popup has none either.
    EXPECT_FALSE(MainScreenScene::showSpecialOffer(&worlds[0].level, true));
    EXPECT_FALSE(ScreenRegistry::canShowShop());
    EXPECT_EQ(log.count("the reward screen is not available"), 1u);
}

TEST_F(Offers, TheExperienceUnlockSpendsEverythingAndDrawsTheNextItem) {
    registerRecorders({ShellScreen::Character});
    const int characterId = firstLockId(false);
    const int swordId = firstLockId(true);
    ASSERT_GE(characterId, 0);
    ASSERT_GE(swordId, 0);

    // Not due: too little experience, or nothing picked.
    nextUnlockable(0, characterId, 300, 299);
    EXPECT_FALSE(MainScreenScene::willUnlockNextUnlockable());
    EXPECT_FALSE(MainScreenScene::unlockNextUnlockable(&worlds[0].level, true));
    nextUnlockable(0, -1, 300, 500);
    EXPECT_FALSE(MainScreenScene::willUnlockNextUnlockable());
    EXPECT_FALSE(MainScreenScene::unlockNextUnlockable(&worlds[0].level, true));
    EXPECT_TRUE(opened.empty());

    struct Case {
        const char* what;
        int type;
        int id;
        bool claim;
        bool popup;
    };
    const Case cases[] = {
        {"a character, claimed in its popup", 0, characterId, true, true},
        {"a sword, unlocked at once", 1, swordId, false, true},
        {"an id that matches no item", 0, 987654, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        opened.clear();
        nextUnlockable(c.type, c.id, 300, 350);
        user.nextUnlockableCount = 1;
        EXPECT_TRUE(MainScreenScene::willUnlockNextUnlockable());
        EXPECT_TRUE(MainScreenScene::unlockNextUnlockable(&worlds[0].level, c.claim));
        // The whole balance is spent, the next item drawn anew, the user stored.
        EXPECT_EQ(user.xp, 0);
        EXPECT_GE(user.nextUnlockableIndex, 0);
        EXPECT_NE(user.nextUnlockableIndex, c.id);
        EXPECT_EQ(user.nextUnlockableCost, 500);
        EXPECT_EQ(manager->database->intForQuery("SELECT xp FROM Users"), 0);
        EXPECT_EQ(manager->database->intForQuery("SELECT next_unlockable_index FROM Users"),
                  user.nextUnlockableIndex);
        ASSERT_EQ(opened.size(), c.popup ? 1u : 0u);
        if (!c.popup) continue;
        const ScreenRequest& request = opened[0].request;
        EXPECT_TRUE(request.markedNew);
        EXPECT_EQ(request.claim, c.claim);
        EXPECT_EQ(request.level, &worlds[0].level);
        EXPECT_EQ(request.theme, ThemeManager::sharedInstance()->themeForType(0));
        if (c.type == 0) {
            ASSERT_NE(request.character, nullptr);
            EXPECT_EQ(request.character->lock->referenceID, c.id);
            // With the claim flag only the popup's claim button unlocks the item.
            EXPECT_TRUE(request.character->lock->locked());
        } else {
            ASSERT_NE(request.sword, nullptr);
            EXPECT_EQ(request.sword->lock->referenceID, c.id);
            EXPECT_FALSE(request.sword->lock->locked());
        }
    }
}

TEST_F(Offers, WithoutTheCharacterPopupTheUnlockSpendsNothing) {
    const int characterId = firstLockId(false);
    nextUnlockable(0, characterId, 300, 350);
    eng::LogCapture log;
    EXPECT_FALSE(MainScreenScene::unlockNextUnlockable(nullptr, true));
    EXPECT_EQ(log.count("the character screen is not available"), 1u);
    EXPECT_EQ(user.xp, 350);
    EXPECT_EQ(user.nextUnlockableIndex, characterId);
}

}  // namespace
