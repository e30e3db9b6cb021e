// The character popup: its card by numbers, the claim by video (and a late answer after closing),
// select, and pictures of a skin and a sword.
#include "engine/text/Label.h"
#include "model/database/Database.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "screens/rewards/CharacterPopupView.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "themes/character/CharacterTheme.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/MaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"
#include "ui/buttons/ButtonLabels.h"
#include "core/colors/ColorManager.h"

namespace {

using economy_test::Calls;
using eng::Color4B;

using economy_test::bridgeCall;

class CharacterPopup : public economy_test::Economy {
  protected:
    // One of the two items is normally null, and the claim flag picks between the video button and
    // the select button. The cast is unchecked and relies on the Character screen being this view;
    // a null from open stays null for the caller to assert.
    CharacterPopupView* openFor(CharacterDescriptor* character, SwordDescriptor* sword, bool markedNew,
                                bool claim) {
        ScreenRequest request;
        request.character = character;
        request.sword = sword;
        request.markedNew = markedNew;
        request.claim = claim;
        return static_cast<CharacterPopupView*>(open(ShellScreen::Character, request));
    }
    // A lock that is persisted adds a row here, so the difference between two counts shows whether
    // an unlock was stored.
    int contentLockRows() { return manager->database->intForQuery("SELECT COUNT(*) FROM ContentLocks"); }
};

TEST_F(CharacterPopup, TheCardsPartsStandWhereTheirWidthPutsThem) {
    struct Case {
        const char* what;
        bool claim;
        bool markedNew;
        float buttonHeight;
    };
    // The two rows differ in both flags at once: the claim flag sets the button's height, and the
    // new mark decides whether a ribbon exists.
    const Case cases[] = {{"claim, new", true, true, 186}, {"select, not new", false, false, 169}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterPopupView* popup = openFor(lockedCharacter(), nullptr, c.markedNew, c.claim);
        ASSERT_NE(popup, nullptr);
        const float W = popup->contentNode->contentSize().width;
        ASSERT_FLOAT_EQ(W, 864);
        ASSERT_NE(popup->button, nullptr);
        EXPECT_FLOAT_EQ(popup->button->contentSize().height, c.buttonHeight);
        // The button fills the card between two margins: 864 - 2 * 33.75 = 796.5.
        EXPECT_FLOAT_EQ(popup->button->contentSize().width, 796.5f);
        EXPECT_TRUE(shell_test::near(popup->button->position(), eng::Vec2(33.75f, 33.75f)));
        EXPECT_EQ(popup->ribbon != nullptr, c.markedNew);
        ASSERT_NE(popup->subtitleLabel, nullptr);
        EXPECT_EQ(popup->subtitleLabel->string(), "New skin!");
        // The label's height depends on its font, so it is measured and not written down as a
        // number.
        const float subtitle = popup->subtitleLabel->contentSize().height;
        // From the bottom up the card holds the button, the subtitle and a square picture 864
        // high, with three gaps of 33.75. For the claim that is 101.25 + 186 + 864 = 1151.25 plus
        // the subtitle; the picture starts at 287.25 plus the subtitle.
        EXPECT_NEAR(popup->contentNode->contentSize().height, 3 * 33.75f + c.buttonHeight + subtitle + 864, 1e-3);
        EXPECT_NEAR(popup->picture->position().y, 3 * 33.75f + c.buttonHeight + subtitle, 1e-3);
        EXPECT_EQ(popup->nameLabel->string(), lockedCharacter()->name);
        EXPECT_FLOAT_EQ(popup->panel->scale(), 0.75f);
        popup->hideStatic();
        step();
    }
}

TEST_F(CharacterPopup, ItOpensTheLoadMessageAdWhenBuiltAndClosesItWhenHidden) {
    CharacterPopupView* popup = openFor(lockedCharacter(), nullptr, true, false);
    ASSERT_NE(popup, nullptr);
    const Calls opened = javaCalls();
    // W x H/2 centred at (W/2, 0.3 W): the pixel box 1080 x 960 at left 0, top 1920 - 324 - 480.
    EXPECT_EQ(count(opened, bridgeCall("openYsAd", "\"load_msg\", 1080, 960, 0, 1116")), 1u);
    popup->quitAction();
    step(25);
    const Calls closed = javaCalls();
    // At least one close is asked for, not exactly one, so hiding may close the ad more than once.
    EXPECT_GE(count(closed, bridgeCall("closeAd", "\"load_msg\"")), 1u);
    EXPECT_FALSE(onScene(popup));
}

TEST_F(CharacterPopup, AClaimedVideoUnlocksTheItemAndMakesItCurrentAndAnUnwatchedOneLeavesItLocked) {
    struct Case {
        const char* what;
        const char* answer;
        bool granted;
    };
    const Case cases[] = {{"watched", "gift_mfzs#1", true}, {"not watched", "gift_mfzs#0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterDescriptor* item = nullptr;
        // The item must be locked, or there is nothing to grant, and its lock must be one that is
        // persisted, or no row would appear. The loop keeps the last match. It runs again for each
        // case because the watched case uses up the item it found.
        for (CharacterDescriptor* candidate : manager->characters)
            if (candidate->lock && candidate->lock->locked() && candidate->lock->shouldBePersisted()) item = candidate;
        ASSERT_NE(item, nullptr);
        // The current character is read anew for each case, since the watched case changes it.
        CharacterDescriptor* before = manager->currentCharacter;
        const int rows = contentLockRows();
        CharacterPopupView* popup = openFor(item, nullptr, true, true);
        ASSERT_NE(popup, nullptr);
        // The close button waits 3.3 s after the layout.
        EXPECT_FALSE(popup->quitButton->isVisible());
        // The two waits place the button's appearance between 2.6 and 3.0 s after openFor returns.
        wait(2.6f);
        EXPECT_FALSE(popup->quitButton->isVisible());
        wait(0.4f);
        EXPECT_TRUE(popup->quitButton->isVisible());

        const size_t purchases = started("win-star.ogg");
        videoWillAnswer("gift_mfzs", c.answer);
        tap(popup->button);
        deliver();
        // These frames give a granted popup the time to hide before it is looked for on the scene.
        step(25);
        EXPECT_EQ(item->lock->unLocked(false), c.granted);
        EXPECT_EQ(manager->currentCharacter, c.granted ? item : before);
        // The unlock, the current character, the stored row and the sound go together: all four
        // follow a watched video and none an unwatched one.
        EXPECT_EQ(contentLockRows(), rows + (c.granted ? 1 : 0));
        EXPECT_EQ(started("win-star.ogg"), purchases + (c.granted ? 1 : 0));
        EXPECT_EQ(onScene(popup), !c.granted);
        // After a grant the popup has hidden itself; only the unwatched case leaves it open and
        // needs it taken down here.
        if (onScene(popup)) popup->hideStatic();
        step();
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
}

TEST_F(CharacterPopup, AVideoAnsweredAfterThePopupClosedChangesNothing) {
    CharacterDescriptor* item = lockedCharacter();
    CharacterDescriptor* before = manager->currentCharacter;
    CharacterPopupView* popup = openFor(item, nullptr, true, true);
    ASSERT_NE(popup, nullptr);
    // Only the readiness of the video is answered, not its result, so the request made by the tap
    // stays open while the popup closes.
    standin::answer("isAdReady:gift_mfzs", std::string("true"));
    tap(popup->button);
    // Without a request really waiting, the checks after the close would pass without testing
    // anything.
    ASSERT_TRUE(QuarixSdk::sharedInstance()->isVideoWaiting("gift_mfzs"));
    popup->quitAction();
    step(30);  // hidden, removed and freed
    EXPECT_EQ(countShown<CharacterPopupView>(), 0);
    // Closing the popup must also withdraw its request, so that a late result finds no callback
    // into a view that is gone.
    EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("gift_mfzs"));
    // The result is handed in at the SDK's own entry point, and the main thread's queue is then
    // run, so that anything it posted has had its chance to act before the checks.
    QuarixSdk::sharedInstance()->Jni_AdVideoResult("gift_mfzs#1");
    eng::MainThreadQueue::shared().runPending();
    step();
    EXPECT_TRUE(item->lock->locked());
    EXPECT_EQ(manager->currentCharacter, before);
}

TEST_F(CharacterPopup, SelectMakesTheItemCurrentPlaysThePurchaseSoundAndHides) {
    SwordDescriptor* sword = manager->swords.back();
    CharacterPopupView* popup = openFor(nullptr, sword, true, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->subtitleLabel->string(), "New sword!");
    const size_t purchases = started("win-star.ogg");
    tap(popup->button);
    step(25);
    EXPECT_EQ(manager->currentSword, sword);
    // The choice is stored under the effect name of the sword's theme, not under the sword itself,
    // so this setting must match for the choice to be found again.
    EXPECT_EQ(eng::SettingsStore::shared().getString("CURRENT_SWORD_KEY"), sword->theme->effectName);
    EXPECT_EQ(started("win-star.ogg"), purchases + 1);
    EXPECT_FALSE(onScene(popup));
}

TEST_F(CharacterPopup, WithNeitherItemItShowsAnEmptyCardAndItsButtonsOnlyLog) {
    CharacterPopupView* popup = openFor(nullptr, nullptr, false, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->nameLabel->string(), "");
    EXPECT_EQ(popup->subtitleLabel->string(), "");
    CharacterDescriptor* before = manager->currentCharacter;
    // Both actions are called directly, because the card shows only one button at a time. With no
    // item each must log and return, leaving the current character and the popup as they were.
    popup->select();
    popup->claim();
    EXPECT_TRUE(logs().contains("CharacterPopupView: nothing to select"));
    EXPECT_TRUE(logs().contains("CharacterPopupView: nothing to claim"));
    EXPECT_EQ(manager->currentCharacter, before);
    EXPECT_TRUE(onScene(popup));
}

TEST_F(CharacterPopup, PicturesOfASkinAndASword) {
    CharacterPopupView* skin = openFor(lockedCharacter(), nullptr, true, true);
    ASSERT_NE(skin, nullptr);
    // The wait is long enough for the delayed close button to be in the picture.
    wait(3.5f);
    savePicture("screens_character_popup_skin");
    // The picture is filled with the theme's background colour around the portrait.
    const eng::Vec2 corner = skin->picture->convertToWorldSpace(eng::Vec2(0.95f * 864, 0.05f * 864));
    const Color4B expected = ButtonLabels::bytes(
        Utils::ColorManager::colorForColorStruct(levelTheme(0)->backgroundColor));
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)), expected, 3));
    skin->hideStatic();
    step();

    CharacterPopupView* sword = openFor(nullptr, lockedSword(), true, false);
    ASSERT_NE(sword, nullptr);
    savePicture("screens_character_popup_sword");
    // A ray runs right from the centre: lighter than the background beside it.
    const eng::Vec2 onRay = sword->picture->convertToWorldSpace(eng::Vec2(0.5f * 864 + 0.3f * 864, 0.5f * 864));
    EXPECT_GT(pixel(static_cast<int>(onRay.x), static_cast<int>(onRay.y)).r, expected.r);
}

}  // namespace
