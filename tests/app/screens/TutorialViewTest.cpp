// The tutorial card: the six types, its layout growing with the text, OK closing it, its native ad.
#include "app/tutorial/TutorialView.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "tests/app/screens/ScreensFixture.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"

namespace {

using screens_test::bridgeCall;
using screens_test::Calls;

// Shared ground for the card tests: SetUp supplies the strings, one picture and the sounds, and
// open() builds, fills and shows a card while keeping the Java calls its creation made.
class Tutorial : public screens_test::Screens {
  protected:
    void SetUp() override {
        Screens::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before anything is built on what the base prepares.
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({
            "tutorial.shoot": "Touch to aim, lift to throw", "tutorial.grenade": "Grenades",
            "tutorial.hostage": "Save the hostages: only the enemies must fall",
            "tutorial.mission": "Missions", "tutorial.backfire": "Backfire",
            "operation.tutorial": "Operations", "tutorial.ok": "OK"})");
        // The hostage picture of the test's own: a green square with a dark frame.
        std::filesystem::create_directories(tempPath("Misc"));
        // The dark frame is 4 pixels wide (0 to 3 and 60 to 63), which leaves the middle in the
        // plain green that the card test samples. A failed write ends SetUp here.
        ASSERT_TRUE(eng::testkit::writePng(tempPath("Misc/tutorial_hostage.png"), 64, 64, [](int x, int y) {
            const bool frame = x < 4 || y < 4 || x >= 60 || y >= 60;
            return frame ? eng::Color4B(20, 60, 20, 255) : eng::Color4B(60, 200, 90, 255);
        }));
        for (const char* sound : {"Poum-1.ogg", "Poum-2.ogg"}) audio->addSound(sound, 0.2f);
    }
    // Returns null when creation fails, so callers assert on the result before using it. Type and
    // theme are set before the card is shown and settled, so sizes read afterwards belong to the
    // finished layout.
    TutorialView* open(TutorialType type) {
        // The result is dropped on purpose: it clears earlier calls, so that buildCalls holds only
        // what create() sends.
        javaCalls();
        TutorialView* view = TutorialView::create();
        buildCalls = javaCalls();
        if (!view) return nullptr;
        view->setType(type);
        view->setTheme(levelTheme(0));
        showAndSettle(view);
        return view;
    }
    // Replaced by each open(), and taken before the type is set or the card shown.
    Calls buildCalls;
};

// One view goes through all the cases and is never shown. The two empty cases come after ones with
// content, so they also prove that setType clears the old text and picture name.
TEST_F(Tutorial, EachTypeHasItsTextAndPicture) {
    struct Case {
        TutorialType type;
        const char* text;
        const char* picture;
    };
    const Case cases[] = {
        {TutorialTypeShoot, "Touch to aim, lift to throw", "Misc/tutorial_shoot.png"},
        {TutorialTypeGrenade, "Grenades", "Misc/tutorial_grenade.png"},
        {TutorialTypeHostage, "Save the hostages: only the enemies must fall", "Misc/tutorial_hostage.png"},
        {TutorialTypeMission, "Missions", "Misc/tutorial_mission.png"},
        {TutorialTypeBackfire, "Backfire", "Misc/tutorial_backfire.png"},
        {TutorialTypeOperation, "Operations", "hitlist_default.png"},
        {TutorialTypeNone, "", ""},
        {static_cast<TutorialType>(7), "", ""},
    };
    TutorialView* view = TutorialView::create();
    ASSERT_NE(view, nullptr);
    for (const Case& c : cases) {
        // The expectations don't stop the loop, so the trace tells which type a failure belongs
        // to.
        SCOPED_TRACE(c.type);
        view->setType(c.type);
        EXPECT_EQ(view->type, c.type);
        EXPECT_EQ(view->text, c.text);
        EXPECT_EQ(view->pictureName, c.picture);
    }
}

TEST_F(Tutorial, TheCardHoldsButtonTextAndPictureFromTheBottomUpAndOkClosesIt) {
    TutorialView* view = open(TutorialTypeHostage);
    ASSERT_NE(view, nullptr);
    // Built on top, with the native ad under it.
    EXPECT_EQ(buildCalls, (Calls{bridgeCall("openYsAd", "\"load_msg\", 320, 284, 0, 330")}));
    EXPECT_EQ(view->localZOrder(), 1000);

    ScreenManager* sm = ScreenManager::sharedInstance();
    // The expected stack, from the bottom: button, pad, label, pad, square picture as wide as the
    // card. With bh 50, pad 10, a label of 40 and w 200, the label sits at 60, the picture at 110
    // and the card is 310 high. Only the button height is rounded.
    const float bh = std::round(sm->convertFloatWithSmallScreenFactor(50));
    const float pad = sm->convertFloatWithSmallScreenFactor(10);
    const float w = view->contentNode->contentSize().width;
    const float labelHeight = view->label->contentSize().height;
    EXPECT_FLOAT_EQ(view->contentNode->contentSize().height, bh + 2 * pad + labelHeight + w);
    EXPECT_FLOAT_EQ(view->panel->scale(), 0.75f);
    EXPECT_TRUE(shell_test::near(view->label->position(), eng::Vec2(w / 2, bh + pad)));
    EXPECT_TRUE(shell_test::near(view->pictureSprite->position(), eng::Vec2(0, bh + 2 * pad + labelHeight)));
    EXPECT_TRUE(shell_test::near(view->pictureSprite->contentSize(), eng::Size(w, w)));
    EXPECT_EQ(view->label->string(), "Save the hostages: only the enemies must fall");
    EXPECT_EQ(view->okButton->label->string(), "OK");
    // The hostage picture of the test's folder shows in the card's upper part.
    const eng::Vec2 middle = onScreen(view->pictureSprite, eng::Vec2(w / 2, w / 2));
    // The picture's centre must show the fill (60, 200, 90). A tolerance of 8 allows for drawing
    // differences, yet the frame colour (20, 60, 20) would still fail.
    const eng::Color4B p = pixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    EXPECT_NEAR(p.r, 60, 8);
    EXPECT_NEAR(p.g, 200, 8);
    EXPECT_NEAR(p.b, 90, 8);
    dumpFrame("tutorial_card_hostage");

    // Drops the calls made so far, so the list compared below holds only what closing sends.
    javaCalls();
    tap(view->okButton);
    step(30);
    EXPECT_FALSE(onScene(view));
    EXPECT_EQ(javaCalls(), (Calls{bridgeCall("closeAd", "\"load_msg\"")}));
}

// Button, pads and picture width are the same on both cards, so they cancel out: a label 40 taller
// must make the card 40 higher and lift the picture by 40.
TEST_F(Tutorial, ALongerTextPushesThePictureUp) {
    TutorialView* shortCard = open(TutorialTypeGrenade);
    ASSERT_NE(shortCard, nullptr);
    // The measures are copied out before the first card is hidden, so the comparison never goes
    // back to it.
    const float shortLabel = shortCard->label->contentSize().height;
    const float shortHeight = shortCard->contentNode->contentSize().height;
    const float shortPicture = shortCard->pictureSprite->position().y;
    shortCard->hideStatic();

    TutorialView* longCard = open(TutorialTypeHostage);
    ASSERT_NE(longCard, nullptr);
    const float longLabel = longCard->label->contentSize().height;
    // Makes sure the long text really wraps; otherwise the growth checked below would not come
    // from extra lines.
    EXPECT_GT(longCard->label->lineCount(), 1u);
    EXPECT_GT(longLabel, shortLabel);
    EXPECT_FLOAT_EQ(longCard->contentNode->contentSize().height - shortHeight, longLabel - shortLabel);
    EXPECT_FLOAT_EQ(longCard->pictureSprite->position().y - shortPicture, longLabel - shortLabel);
}

TEST_F(Tutorial, HidingDuringALevelResultKeepsTheResultsAd) {
    TutorialView* view = open(TutorialTypeShoot);
    ASSERT_NE(view, nullptr);
    // The game's own picture of this type (none in the test's folder), to look at.
    dumpFrame("tutorial_card_shoot");
    // Set once the card is open, so the flag can only affect the closing. The same tap without it
    // sends closeAd, as the card test above expects.
    GameLogic::instance()->resultPanelShown = true;
    // Clears what opening sent, since the final check wants no calls at all.
    javaCalls();
    tap(view->okButton);
    step(30);
    EXPECT_FALSE(onScene(view));
    EXPECT_TRUE(javaCalls().empty());
}

}  // namespace
