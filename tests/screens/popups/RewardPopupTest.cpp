// The reward popup: the picture table, the amount and title rules, the claim by video.
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/SwordDescriptor.h"
#include "screens/rewards/RewardPopupView.h"
#include "tests/app/screens/TextContrast.h"
#include "tests/screens/popups/EconomyFixture.h"
#include "themes/character/CharacterTheme.h"
#include "themes/swords/SwordTheme.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"

#include <filesystem>

namespace {

using economy_test::Calls;
using eng::Color4B;

// A gift goes into a ScreenRequest, the registry opens the popup for it, and the tests read its
// picture, labels and buttons or the pixels it draws. The offer and daily flags decide the wording
// and whether a claim button is there. A claim runs through a video, whose answer is set before
// the tap and delivered after it. Popups are closed at the end of a round, so that the next one
// stands alone on the scene.
class RewardPopup : public economy_test::Economy {
  protected:
    // The slide has ended when this returns, and the theme is filled in by open(). The cast is not
    // checked at run time; it relies on the Reward screen being registered as a RewardPopupView.
    RewardPopupView* openFor(std::shared_ptr<RandomGiftDescriptor> shownGift, bool offer, bool daily) {
        ScreenRequest request;
        request.gift = std::move(shownGift);
        request.offer = offer;
        request.daily = daily;
        return static_cast<RewardPopupView*>(open(ShellScreen::Reward, request));
    }
    // Like the fixture's gift(), but with shared ownership, so the request and the popup can keep
    // the gift after the caller's copy is gone.
    std::shared_ptr<RandomGiftDescriptor> shared(GiftType type, int powerUp, int amount, const std::string& key = "") {
        return std::shared_ptr<RandomGiftDescriptor>(RandomGiftDescriptor::gift(type, powerUp, amount, 1, key));
    }
};

TEST_F(RewardPopup, EachGiftShowsThePictureOfItsKind) {
    struct Case {
        GiftType type;
        int powerUp;
        int amount;
        const char* picture;
    };
    // 499 and 500 coins lie on both sides of the change to the pile, as 1 and 2 do for tickets.
    // Power-up 7 stands for an unknown one. Skips, characters and swords have no entry in the
    // table and give an empty name.
    const Case cases[] = {
        {GiftTypeCoins, 0, 499, "Shop/shop_coins.png"},
        {GiftTypeCoins, 0, 500, "Shop/shop_coin_pile.png"},
        {GiftTypeTickets, 0, 1, "Shop/shop_ticket.png"},
        {GiftTypeTickets, 0, 2, "Shop/shop_tickets.png"},
        {GiftTypePowerUp, 1, 1, "PowerUps/golden_gun_2.png"},
        {GiftTypePowerUp, 2, 1, "PowerUps/reload.png"},
        {GiftTypePowerUp, 3, 1, "PowerUps/rocket_launcher.png"},
        {GiftTypePowerUp, 4, 1, "PowerUps/super_grenade.png"},
        {GiftTypePowerUp, 5, 1, "PowerUps/golden_katana_powerups.png"},
        {GiftTypePowerUp, 6, 1, "PowerUps/golden_shuriken_powerups.png"},
        {GiftTypePowerUp, 7, 1, ""},
        {GiftTypeSkips, 0, 3, ""},
        {GiftTypeCharacter, 0, 0, ""},
        {GiftTypeSword, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const auto shownGift = gift(c.type, c.powerUp, c.amount);
        // The lookup is static, so the table is checked without opening a popup.
        EXPECT_EQ(RewardPopupView::pictureFor(*shownGift), c.picture);
    }
}

TEST_F(RewardPopup, AmountsAndTitlesFollowTheOfferAndDailyFlags) {
    struct Case {
        const char* what;
        bool offer;
        bool daily;
        const char* amount;
        float size;
        const char* title;
        bool claim;
    };
    // An offer puts amount and name into one smaller line, as the title is taken by the occasion;
    // 74.25 pixels are 22 points and 114.75 are 34. A plain gift has its name as the title and
    // just the amount below. With both flags set, the daily title wins over the offer's.
    const Case cases[] = {
        {"offered", true, false, "+3 Golden star", 74.25f, "Special offer", true},
        {"given", false, false, "+3", 114.75f, "Golden star", false},
        {"daily", true, true, "+3 Golden star", 74.25f, "Daily reward", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RewardPopupView* popup = openFor(shared(GiftTypePowerUp, 6, 3), c.offer, c.daily);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->amountLabel, nullptr);
        EXPECT_EQ(popup->amountLabel->string(), c.amount);
        EXPECT_FLOAT_EQ(popup->amountLabel->fontSize(), c.size);
        ASSERT_NE(popup->titleLabel, nullptr);
        EXPECT_EQ(popup->titleLabel->string(), c.title);
        EXPECT_EQ(popup->claimButton != nullptr, c.claim);
        if (popup->claimButton) {
            EXPECT_FLOAT_EQ(popup->claimButton->contentSize().height, 253);
        }
        // Without a claim button the quit button is there at once. With one it comes later, and
        // the wait below is long enough for it.
        EXPECT_EQ(popup->quitButton->isVisible(), !c.claim);
        wait(3.4f);
        EXPECT_TRUE(popup->quitButton->isVisible());
        popup->hideStatic();
        step();
    }
}

TEST_F(RewardPopup, AGiftWithoutAPictureShowsAnEmptySquareAndItsAmount) {
    RewardPopupView* popup = openFor(shared(GiftTypeSkips, 0, 2), true, false);
    ASSERT_NE(popup, nullptr);
    // Skips have no name to add, so even an offer shows the bare amount.
    EXPECT_EQ(popup->amountLabel->string(), "+2");
    // The square keeps its full size of 0.8 times the screen's 1080 pixels, so the layout does not
    // depend on a picture being found.
    EXPECT_TRUE(shell_test::near(popup->picture->contentSize(), eng::Size(864, 864)));
    EXPECT_TRUE(logs().contains("RewardPopupView: no picture for the gift of type 1"));
}

TEST_F(RewardPopup, AClaimedSwordIsEquippedReportedAndThePopupHides) {
    // Starting from a sword the player does not own yet makes the change of the current sword a
    // proof of the grant.
    SwordDescriptor* sword = lockedSword();
    ASSERT_NE(sword, nullptr);
    struct Case {
        const char* what;
        const char* answer;
        bool granted;
    };
    // The refused video has to come first: once the sword is equipped it stays so, and the check
    // that it is not the current one would fail.
    const Case cases[] = {{"not watched", "skin_mfzs#0", false}, {"watched", "skin_mfzs#1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RewardPopupView* popup = openFor(shared(GiftTypeSword, 0, 0, sword->theme->effectName), true, false);
        ASSERT_NE(popup, nullptr);
        // A sword has no amount, so the label carries its name.
        EXPECT_EQ(popup->amountLabel->string(), sword->name);
        videoWillAnswer("skin_mfzs", c.answer);
        tap(popup->claimButton);
        deliver();
        step(25);
        EXPECT_EQ(manager->currentSword == sword, c.granted);
        // The reports are not cleared between the rounds. The first adds none, so the one in the
        // second is its own.
        EXPECT_EQ(sink->eventsNamed("RV Reward Claim").size(), c.granted ? 1u : 0u);
        // An unwatched video leaves the popup open for another try; a granted claim closes it by
        // itself.
        EXPECT_EQ(onScene(popup), !c.granted);
        // Only a popup that is still there is closed by hand.
        if (onScene(popup)) popup->hideStatic();
        step();
        QuarixSdk::sharedInstance()->clearVideoRequests();
    }
}

TEST_F(RewardPopup, PicturesOfCoinsAPowerUpAndACharacter) {
    CharacterDescriptor* character = lockedCharacter();
    RewardPopupView* skin = openFor(shared(GiftTypeCharacter, 0, 0, character->theme->type), true, false);
    // Long enough for the late quit button to be in the saved picture too.
    wait(3.5f);
    savePicture("screens_reward_popup_character");
    // The portrait stands on the light-blue square: its top corner shows the backdrop.
    const eng::Vec2 corner = skin->picture->convertToWorldSpace(eng::Vec2(20, 844));
    // The point is 20 pixels in from the left and top edges of the 864-pixel square. The tolerance
    // of 3 per channel allows for rounding in drawing.
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(corner.x), static_cast<int>(corner.y)),
                                        Color4B{0x85, 0xd1, 0xfa, 255}, 3));
    skin->hideStatic();
    step();

    RewardPopupView* coins = openFor(shared(GiftTypeCoins, 0, 500), false, false);
    savePicture("screens_reward_popup_coins");
    const eng::Vec2 middle = coins->picture->convertToWorldSpace(eng::Vec2(432, 432));
    // The middle of the square shows the fixture's own coin pile colour, because 500 coins is the
    // first amount that uses the pile.
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(middle.x), static_cast<int>(middle.y)),
                                        Color4B{250, 200, 0, 255}, 3));
    coins->hideStatic();
    step();
    // Not checked by pixel: this one is opened for its saved picture.
    RewardPopupView* power = openFor(shared(GiftTypePowerUp, 5, 2), true, false);
    wait(3.5f);
    savePicture("screens_reward_popup_powerup");
    power->hideStatic();
    step();
    RewardPopupView* sword = openFor(shared(GiftTypeSword, 0, 0, lockedSword()->theme->effectName), true, false);
    wait(3.5f);
    savePicture("screens_reward_popup_sword");
    const eng::Vec2 rim = sword->picture->convertToWorldSpace(eng::Vec2(20, 844));
    // The same corner and colour as for the character, so a sword's portrait stands on the same
    // backdrop.
    EXPECT_TRUE(eng::testkit::colorNear(pixel(static_cast<int>(rim.x), static_cast<int>(rim.y)),
                                        Color4B{0x85, 0xd1, 0xfa, 255}, 3));
}

// The white title ("Daily reward", "Special offer") stands over the top of the gift's picture: on
// the game's own coin, ticket and power-up pictures it reads at 3 : 1 at least.
TEST_F(RewardPopup, TitlesReadOnTheGamesItemPictures) {
    const struct {
        GiftType type;
        int powerUp, amount;
        bool daily;
        const char* picture;
    } cases[] = {
        {GiftTypePowerUp, 6, 2, true, "PowerUps/golden_shuriken_powerups.png"},
        {GiftTypePowerUp, 5, 1, false, "PowerUps/golden_katana_powerups.png"},
        {GiftTypePowerUp, 1, 1, false, "PowerUps/golden_gun_2.png"},
        {GiftTypeCoins, 0, 800, true, "Shop/shop_coin_pile.png"},
        {GiftTypeTickets, 0, 1, false, "Shop/shop_ticket.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // Without the fixture's plain square the game's own picture is found instead. The ticket
        // has no fixture picture here, and removing a file that does not exist is no error.
        std::filesystem::remove(tempPath(c.picture));
        RewardPopupView* popup = openFor(shared(c.type, c.powerUp, c.amount), true, c.daily);
        ASSERT_NE(popup, nullptr);
        ASSERT_NE(popup->titleLabel, nullptr);
        // The frame is read with the title hidden, so its white letters do not count as their own
        // background.
        const screens_test::FramePixels behind =
            screens_test::withoutLabel(popup->titleLabel, [this] { step(); }, frameWidth(), frameHeight());
        // The median colour in the title's box stands for the background, so a few very bright or
        // dark pixels do not decide the ratio.
        EXPECT_GE(screens_test::contrastRatio(popup->titleLabel->textColor(),
                                              behind.medianUnder(screens_test::screenBox(popup->titleLabel))),
                  3.0);
        popup->hideStatic();
        step();
    }
}

}  // namespace
