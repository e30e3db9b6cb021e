// The skin popup: its geometry, the carousel's focus, the lazy portraits, locks, the stored numbers,
// empty lists, the registry's openers, and pictures of both pages.
#include "app/home/MainScreenScene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "screens/rewards/CharacterPopupView.h"
#include "screens/skins/SkinSelectorView.h"
#include "screens/skins/SkinView.h"
#include "screens/skins/SkinViewItem.h"
#include "services/porting/GameLogic.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/locks/LockedContentLayer.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

namespace {

using economy_test::Calls;
using eng::Color4B;

using economy_test::bridgeCall;

// Fixture for the skin popup, which holds a character page with a carousel and a sword page with
// arrows. Its helpers move the carousel without a touch, find a character among the listed items
// and count the portraits drawn so far.
class Skins : public economy_test::Economy {
  protected:
    SkinView* openSkins() {
        ScreenRequest request;
        request.theme = levelTheme(1);
        return static_cast<SkinView*>(open(ShellScreen::Skin, request));
    }
    // Puts the carousel's item `index` under the marker, as a scroll that ends there.
    static void focus(SkinSelectorView* page, int index) {
        // The content moves left as the index grows, so the position is negative: item 3 at a
        // width of 202.5 lies at -607.5.
        page->carousel->setInnerContainerPosition(eng::Vec2(-page->itemWidth * static_cast<float>(index), 0));
        // The listener is called by hand, so the page takes up its new focus at once, without a
        // touch or a passing frame.
        page->scrollEventListener(page->carousel, eng::ScrollView::EventType::SCROLLING_ENDED);
    }
    // Gives the place among the listed items, which differs from the place in the manager's list
    // once a character is left out. It is -1 for a character that is not listed.
    static int indexOf(const SkinSelectorView* page, const CharacterDescriptor* character) {
        for (size_t i = 0; i < page->items.size(); ++i)
            if (page->items[i]->character == character) return static_cast<int>(i);
        return -1;
    }
    // Counts the sprites that exist, independently of the page's own loadedCount.
    static int loaded(const SkinSelectorView* page) {
        int n = 0;
        for (const SkinViewItem* item : page->items) n += item->portraitSprite ? 1 : 0;
        return n;
    }
};

TEST_F(Skins, TheCharacterPageIsLaidOutFromTheScreensWidth) {
    SkinView* popup = openSkins();
    ASSERT_NE(popup, nullptr);
    SkinSelectorView* page = popup->characterPage;
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->carousel, nullptr);
    // A fifth of the carousel's width: 1080 less two margins of 33.75 is 1012.5, and a fifth of
    // that is 202.5. The strip is 0.8 of an item high, 162, and a portrait 0.8 of the strip,
    // 129.6.
    EXPECT_FLOAT_EQ(page->itemWidth, 202.5f);
    EXPECT_FLOAT_EQ(page->getFrame().origin.x, 33.75f);
    EXPECT_FLOAT_EQ(page->scaleY(), 0.9f);
    EXPECT_FLOAT_EQ(page->scaleX(), 1.0f);
    EXPECT_TRUE(shell_test::near(page->carousel->contentSize(), eng::Size(1012.5f, 162)));
    ASSERT_FALSE(page->items.empty());
    EXPECT_FLOAT_EQ(page->items[0]->portraitSize, 129.6f);
    // Half of what one item leaves free, (1012.5 - 202.5) / 2 = 405, so the first item stands in
    // the middle when the carousel is at 0. The same space after the last item explains the 810 in
    // the inner width.
    EXPECT_FLOAT_EQ(page->items[0]->getFrame().origin.x, 405);
    const float n = static_cast<float>(page->items.size());
    EXPECT_TRUE(shell_test::near(page->carousel->innerContainerSize(), eng::Size(810 + 202.5f * n, 162)));
    const int current = indexOf(page, manager->currentCharacter);
    ASSERT_GE(current, 0);
    // The popup opens with the character in use already under the marker.
    EXPECT_FLOAT_EQ(page->carousel->innerContainerPosition().x, -202.5f * static_cast<float>(current));
    ASSERT_NE(page->focusedItem, nullptr);
    EXPECT_EQ(page->focusedItem->character, manager->currentCharacter);
    EXPECT_NE(page->heroNode, nullptr);
    EXPECT_EQ(page->nameLabel->string(), manager->currentCharacter->name);
    // The item in use shows the check mark in place of the select button.
    EXPECT_TRUE(page->checkMark->isVisible());
    EXPECT_FALSE(page->selectButton->isVisible());

    SkinSelectorView* swords = popup->swordPage;
    ASSERT_NE(swords, nullptr);
    ASSERT_FALSE(swords->swords.empty());
    EXPECT_EQ(swords->swords[swords->swordIndex], manager->currentSword);
    EXPECT_EQ(swords->nameLabel->string(), manager->currentSword->name);
    EXPECT_TRUE(swords->isScheduled("dailyRay"));
    const float turned = swords->raySprite->rotation();
    step(10);
    // Ten frames turn the ray by 3, which is 0.3 a frame.
    EXPECT_NEAR(swords->raySprite->rotation() - turned, 3.0f, 1e-3);
}

TEST_F(Skins, TheFocusedItemIsTheOneUnderTheMarker) {
    struct Case {
        float innerX;
        int index;
    };
    // The position is divided by the item's width and rounded to the nearest item. Half of 202.5
    // is 101.25, so -101.24 still belongs to item 0 and -101.25 to item 1. A pull past the start,
    // such as 60, stays at item 0, and -1500 gives about 7.4 and so item 7.
    const Case cases[] = {{0, 0},       {-101.24f, 0}, {-101.25f, 1},  {-607.5f, 3},
                          {-1417.5f, 7}, {60, 0},       {-1500.0f, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.innerX);
        EXPECT_EQ(SkinSelectorView::indexForInnerX(c.innerX, 202.5f, 8), c.index);
    }
    // With no items there is no valid index, and -1 says so.
    EXPECT_EQ(SkinSelectorView::indexForInnerX(0, 202.5f, 0), -1);
}

TEST_F(Skins, AGlideRefocusesOnceItHasNearlyStoppedOrEnded) {
    SkinView* popup = openSkins();
    SkinSelectorView* page = popup->characterPage;
    // The glide below ends under the fourth item, so at least four must be listed.
    ASSERT_GE(page->items.size(), 4u);
    focus(page, 0);
    ASSERT_EQ(page->focusedItem, page->items[0]);
    // A glide that slows down to rest under the fourth item.
    page->carousel->scrollTo(eng::Vec2(-607.5f, 0), 1.0f);
    float previous = page->carousel->innerContainerPosition().x;
    bool slowSeen = false;
    // The limit of 70 frames keeps the test from hanging if the glide never comes to rest.
    for (int frame = 0; frame < 70 && page->carousel->isAutoScrolling(); ++frame) {
        step();
        const float x = page->carousel->innerContainerPosition().x;
        const float moved = std::fabs(x - previous);
        previous = x;
        // On the frame that ends the glide the page refocuses because of the ending, not because
        // of the speed, so that frame is not judged by the rule below.
        if (!page->carousel->isAutoScrolling()) break;
        SCOPED_TRACE("frame " + std::to_string(frame) + ", moved " + std::to_string(moved));
        // While the strip moves by at least 0.5 a frame the focus stays on the first item,
        // although others pass under the marker. This spares redrawing the hero for each of them.
        if (!slowSeen && moved >= 0.5f) {
            EXPECT_EQ(page->focusedItem, page->items[0]);
        } else if (!slowSeen) {
            // Only the first slow frame is checked, and it must focus the item that is under the
            // marker at that moment, which need not be the last one.
            slowSeen = true;
            const int under = SkinSelectorView::indexForInnerX(x, 202.5f, static_cast<int>(page->items.size()));
            EXPECT_EQ(page->focusedItem, page->items[static_cast<size_t>(under)]);
        }
    }
    // Makes sure the slow branch was reached, as the loop alone could pass without it.
    EXPECT_TRUE(slowSeen);
    EXPECT_EQ(page->focusedItem, page->items[3]);

    // A scroll that ends between two items focuses the one under the marker.
    page->carousel->setInnerContainerPosition(eng::Vec2(-101.3f, 0));
    page->scrollEventListener(page->carousel, eng::ScrollView::EventType::SCROLLING_ENDED);
    // 101.3 is just over half of 202.5, so the second item is the nearest.
    EXPECT_EQ(page->focusedItem, page->items[1]);
    // The same item again redraws nothing unless forced.
    Utils::UCGContext* hero = page->heroNode;
    // Drawing the hero puts a new node in heroNode, so an unchanged pointer means that nothing was
    // redrawn.
    page->updateMain(false);
    EXPECT_EQ(page->heroNode, hero);
    page->updateMain(true);
    EXPECT_NE(page->heroNode, hero);
}

TEST_F(Skins, PortraitsAreDrawnOneEverySecondFrameThenTheUpdateStops) {
    // Opened through the registry itself, so that the portraits can be counted from 0 before the
    // first step.
    SkinView* popup = ScreenRegistry::open(ShellScreen::Skin, ScreenRequest{}) ? shown<SkinView>() : nullptr;
    ASSERT_NE(popup, nullptr);
    SkinSelectorView* page = popup->characterPage;
    const int n = static_cast<int>(page->items.size());
    ASSERT_GE(n, 3);
    EXPECT_EQ(loaded(page), 0);
    // A portrait is added on each odd frame: one after frame 1, still one after frame 2, two after
    // frame 3. All n are therefore there after frame 2n - 1.
    for (int frame = 1; frame <= 2 * n - 1; ++frame) {
        step();
        ASSERT_EQ(loaded(page), (frame + 1) / 2) << "after frame " << frame;
    }
    EXPECT_EQ(page->loadedCount, n);
    // Further frames must leave the count as it is once the last portrait is drawn.
    step(4);
    EXPECT_EQ(page->loadedCount, n);

    // Odd items lie on a faint black stripe over the strip's blue (two items that are not current).
    const int current = indexOf(page, manager->currentCharacter);
    // Chooses an odd item and its even neighbour so that neither is the current one: 3 and 4 if
    // the current is 1 or 2, otherwise 1 and 2.
    const int first = current >= 1 && current <= 2 ? 3 : 1;
    focus(page, first);
    step();
    auto edge = [&](int index) {
        const SkinViewItem* item = page->items[static_cast<size_t>(index)];
        // Close to the item's left edge at half its height, to read the strip's background and not
        // the portrait.
        const eng::Vec2 at = item->convertToWorldSpace(eng::Vec2(6, item->contentSize().height / 2));
        return pixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const Color4B odd = edge(first), even = edge(first + 1);
    EXPECT_TRUE(eng::testkit::colorNear(even, Color4B{0x68, 0xd3, 0xff, 255}, 3));
    // The strip's blue is 104, 211, 255. Black at about 8 percent over it leaves 0.92 of each
    // channel, which gives 96, 194, 235.
    EXPECT_TRUE(eng::testkit::colorNear(odd, Color4B{96, 194, 235, 255}, 3));
}

TEST_F(Skins, AClosedLockShowsTheOverlayAndOpeningItElsewhereRemovesIt) {
    SkinView* popup = openSkins();
    SkinSelectorView* page = popup->characterPage;
    int lockedIndex = -1;
    for (size_t i = 0; i < page->items.size() && lockedIndex < 0; ++i) {
        ContentLockedDescriptor* lock = page->items[i]->character->lock;
        if (lock && lock->locked()) lockedIndex = static_cast<int>(i);
    }
    ASSERT_GE(lockedIndex, 0);
    // Enough frames for all portraits, so that the locked item's sprite exists before its opacity
    // is checked.
    step(2 * static_cast<int>(page->items.size()));
    SkinViewItem* item = page->items[static_cast<size_t>(lockedIndex)];
    ASSERT_NE(item->portraitSprite, nullptr);
    // A locked portrait is dimmed, and it returns to 255 when the lock opens.
    EXPECT_EQ(item->portraitSprite->opacity(), 80);
    focus(page, lockedIndex);
    ASSERT_NE(page->lockLayer, nullptr);
    EXPECT_FALSE(page->selectButton->isVisible());
    EXPECT_FALSE(page->checkMark->isVisible());
    // The overlay keeps a margin of a tenth of the band on each side. Its y is the upper edge, so
    // it reaches from 0.9 B down to 0.1 B, a height of 0.8 B.
    const float B = page->bandHeight, b = 0.1f * B;
    EXPECT_FLOAT_EQ(page->lockLayer->getFrame().origin.x, b);
    EXPECT_FLOAT_EQ(page->lockLayer->getFrame().origin.y, B - b);
    EXPECT_FLOAT_EQ(page->lockLayer->getFrame().size.height, B - 2 * b);
    savePicture("screens_skins_character_page_locked");

    // The lock is opened on the model, not through the popup. The page has to notice by itself
    // and, within one frame, remove the overlay and offer the select button.
    item->character->lock->forceUnlocked(true);
    step();
    EXPECT_EQ(page->lockLayer, nullptr);
    EXPECT_EQ(item->portraitSprite->opacity(), 255);
    EXPECT_TRUE(page->selectButton->isVisible());
    EXPECT_FALSE(page->checkMark->isVisible());
}

TEST_F(Skins, ForcedLocksAreNotListedAndTheStoredNumbersCountTheListedItems) {
    ASSERT_GE(manager->characters.size(), 5u);
    CharacterDescriptor* hidden = manager->characters[2];
    ContentLockedDescriptor* lock = ContentLockedDescriptor::create(9, 0, 9001);
    manager->contentLocks.push_back(lock);
    // The character's own lock is kept, to be put back at the end of the test.
    ContentLockedDescriptor* former = hidden->lock;
    hidden->lock = lock;
    SkinView* popup = openSkins();
    SkinSelectorView* page = popup->characterPage;
    EXPECT_EQ(page->items.size(), manager->characters.size() - 1);
    EXPECT_EQ(indexOf(page, hidden), -1);
    // With the character at index 2 left out, those after it move up by one in the list.
    ASSERT_EQ(page->items[2]->character, manager->characters[3]);
    CharacterDescriptor* chosen = manager->characters[3];
    // The character must be open, or the page would show the lock in place of the select button
    // that is tapped below.
    if (chosen->lock) chosen->lock->forceUnlocked(false);
    focus(page, 2);
    // Called only to take out the bridge calls made so far, so that the count after the tap covers
    // the tap alone.
    javaCalls();
    tap(page->selectButton);
    EXPECT_EQ(count(javaCalls(), bridgeCall("openAd", "\"activity_fail\"")), 1u);
    // The stored number is the place among the listed items counted from 1. Item 2 gives 3,
    // although the character is at index 3 of the manager's list.
    EXPECT_EQ(GameLogic::getGameSkin(), 3);
    EXPECT_EQ(manager->currentCharacter, chosen);
    EXPECT_TRUE(page->items[2]->selected);
    EXPECT_TRUE(page->checkMark->isVisible());
    hidden->lock = former;
}

TEST_F(Skins, ALockedItemsPressOnlyStoresItsNumber) {
    SkinView* popup = openSkins();
    SkinSelectorView* page = popup->characterPage;
    int lockedIndex = -1;
    for (size_t i = 0; i < page->items.size() && lockedIndex < 0; ++i)
        if (page->items[i]->character->lock && page->items[i]->character->lock->locked())
            lockedIndex = static_cast<int>(i);
    ASSERT_GE(lockedIndex, 0);
    focus(page, lockedIndex);
    CharacterDescriptor* before = manager->currentCharacter;
    javaCalls();
    // The handler is called directly, because the button is hidden while a locked item is in
    // focus.
    page->OnSelectButtonClicked(page->selectButton);
    EXPECT_EQ(count(javaCalls(), bridgeCall("openAd", "\"activity_fail\"")), 1u);
    // The number is stored even for a locked item, but the character in use does not change.
    EXPECT_EQ(GameLogic::getGameSkin(), lockedIndex + 1);
    EXPECT_EQ(manager->currentCharacter, before);
}

TEST_F(Skins, ASwordChosenOnTheSwordPageIsStoredAndHeldByTheHero) {
    SkinView* popup = openSkins();
    SkinSelectorView* swords = popup->swordPage;
    ASSERT_GE(swords->swords.size(), 2u);
    // The arrows wrap both ways.
    swords->swordIndex = 0;
    // The index is set by hand, so the page has to be told to redraw for it.
    swords->updateCurrentSword();
    // Going back from the first sword leads to the last, and one step on leads to the first again.
    swords->previousSword();
    EXPECT_EQ(swords->swordIndex, static_cast<int>(swords->swords.size()) - 1);
    swords->nextSword();
    EXPECT_EQ(swords->swordIndex, 0);

    int index = -1;
    for (size_t i = 0; i < swords->swords.size() && index < 0; ++i)
        if (swords->swords[i] != manager->currentSword) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    // The first sword that is not in use, opened if it is locked, since only such a sword shows
    // the select button.
    SwordDescriptor* sword = swords->swords[static_cast<size_t>(index)];
    if (sword->lock) sword->lock->forceUnlocked(false);
    swords->swordIndex = index;
    swords->updateCurrentSword();
    EXPECT_TRUE(swords->selectButton->isVisible());
    savePicture("screens_skins_sword_page");
    // This hero belongs to the other page. It must be redrawn after the choice, because it holds
    // the chosen sword.
    Utils::UCGContext* hero = popup->characterPage->heroNode;
    javaCalls();
    tap(swords->selectButton);
    EXPECT_EQ(count(javaCalls(), bridgeCall("openAd", "\"activity_fail\"")), 1u);
    EXPECT_EQ(GameLogic::getGameArms(), index + 1);
    EXPECT_EQ(manager->currentSword, sword);
    // The choice is kept in two forms: the place in the list counted from 1, and here the effect
    // name of the sword's theme.
    EXPECT_EQ(eng::SettingsStore::shared().getString("CURRENT_SWORD_KEY"), sword->theme->effectName);
    EXPECT_NE(popup->characterPage->heroNode, hero);
    EXPECT_TRUE(swords->checkMark->isVisible());
}

TEST_F(Skins, ALockedSwordShowsItsOverlay) {
    SkinView* popup = openSkins();
    SkinSelectorView* swords = popup->swordPage;
    int index = -1;
    for (size_t i = 0; i < swords->swords.size() && index < 0; ++i)
        if (swords->swords[i]->lock && swords->swords[i]->lock->locked()) index = static_cast<int>(i);
    ASSERT_GE(index, 0);
    // Goes to the locked sword directly instead of stepping there with the arrows.
    swords->swordIndex = index;
    swords->updateCurrentSword();
    EXPECT_NE(swords->lockLayer, nullptr);
    EXPECT_FALSE(swords->selectButton->isVisible());
    EXPECT_FALSE(swords->checkMark->isVisible());
    savePicture("screens_skins_sword_page_locked");
}

TEST_F(Skins, EmptyListsShowAQuestionMarkAndNothingToPress) {
    std::vector<CharacterDescriptor*> characters;
    std::vector<SwordDescriptor*> swordList;
    // The lists are swapped out, not cleared, so the same pointers can be swapped back at the end.
    characters.swap(manager->characters);
    swordList.swap(manager->swords);
    SkinView* popup = openSkins();
    ASSERT_NE(popup, nullptr);
    for (SkinSelectorView* page : {popup->characterPage, popup->swordPage}) {
        EXPECT_EQ(page->nameLabel->string(), "?");
        EXPECT_FALSE(page->selectButton->isVisible());
        EXPECT_FALSE(page->checkMark->isVisible());
        EXPECT_EQ(page->lockLayer, nullptr);
    }
    // None of these calls may index into an empty list: the arrows, a forced redraw and a press
    // that even comes without a button.
    popup->swordPage->nextSword();
    popup->swordPage->previousSword();
    popup->characterPage->updateMain(true);
    popup->swordPage->OnSelectButtonClicked(nullptr);
    step(4);
    // With nothing to load, the frames that passed must not have counted a portrait.
    EXPECT_EQ(popup->characterPage->loadedCount, 0);
    characters.swap(manager->characters);
    swordList.swap(manager->swords);
}

TEST_F(Skins, TheShellsOpenersReachThePopupsOnlyThroughTheRegistration) {
    struct Case {
        const char* what;
        bool registered;
    };
    // The order matters: unregistering is not undone within the test, so the registered case has
    // to come first.
    const Case cases[] = {{"registered", true}, {"not registered", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.registered) unregisterEconomyScreens();
        CharacterDescriptor* item = lockedCharacter();
        user.nextUnlockableType = 0;
        // The next unlockable is found by the reference number of its lock, which ties it to the
        // character picked above.
        user.nextUnlockableIndex = item->lock->referenceID;
        user.nextUnlockableCost = 100;
        // More than the cost of 100, so experience cannot be the reason for a refusal. Only the
        // registration decides.
        user.xp = 150;
        EXPECT_EQ(MainScreenScene::unlockNextUnlockable(nullptr, true), c.registered);
        CharacterPopupView* popup = shown<CharacterPopupView>();
        EXPECT_EQ(popup != nullptr, c.registered);
        if (popup) {
            EXPECT_EQ(popup->character, item);
            EXPECT_TRUE(popup->claimable);
            EXPECT_TRUE(popup->markedNew);
        }
        ScreenRequest skinTile;
        skinTile.theme = levelTheme(1);
        EXPECT_EQ(ScreenRegistry::open(ShellScreen::Skin, skinTile) != nullptr, c.registered);
        EXPECT_EQ(shown<SkinView>() != nullptr, c.registered);
        // The message belongs to the second case alone. A missing screen is logged and gives null,
        // and the shell goes on.
        EXPECT_EQ(logs().contains("ScreenRegistry: the skin screen is not available"), !c.registered);
        // Clears away the popups of the first case, so that shown() cannot find them in the
        // second.
        scene()->removeAllChildren();
        step();
    }
}

}  // namespace
