// The life icons: the par and extra pictures of a row, the count display for long rows, the row's
// place, the refill at each world build, and which way up the icons show.
#include "OutcomeFixture.h"

#include "core/metrics/ScreenManager.h"
#include "engine/text/Label.h"

#include <filesystem>

namespace {

using namespace outcome_test;

// A bullet picture that is white in its top half and clear below, so that pixels show which way
// up an icon lands; a throwing star as wide as high.
class Lives : public OutcomeView {
  protected:
    void SetUp() override {
        OutcomeView::SetUp();
        useOwnResourceRoot();
        std::filesystem::create_directories(tempPath("Misc"));
        ASSERT_TRUE(eng::testkit::writePng(tempPath("Misc/bullet.png"), 20, 40, [](int, int y) {
            return y < 20 ? kWhitePx : Color4B{0, 0, 0, 0};
        }));
        ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("Misc/shuriken.png"), 30, 30, kWhitePx));
    }
    float button() const { return ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(35.0f); }
    // Which picture each icon shows, "p" for par and "e" for extra, in row order.
    std::string pictures() const {
        std::string s;
        for (LifePolygon* icon : view->lives) {
            s += icon->texture.get() == view->parLifeImage.get()     ? "p"
                 : icon->texture.get() == view->extraLifeImage.get() ? "e"
                                                                     : "?";
        }
        return s;
    }
};

TEST_F(Lives, AFullRowShowsTheExtraStrokesFirstAndLosesItsParIconsFirst) {
    view->par = 2;
    load(floorOnly());
    EXPECT_EQ(pictures(), "eeepp");
    EXPECT_EQ(view->livesLeft(), 5);
    view->removeOneLife();
    view->removeOneLife();
    EXPECT_EQ(pictures(), "eee");
    // The next world build refills the row.
    view->doreset();
    EXPECT_EQ(pictures(), "eeepp");
}

TEST_F(Lives, TheRowIsCentredAtLivesYWithTheIconsOfTheWeaponPicture) {
    view->par = 2;
    load(floorOnly());
    const float h = 0.7f * button();
    EXPECT_NEAR(view->lifeIconSize.height, h, 1e-4);
    EXPECT_NEAR(view->lifeIconSize.width, 0.5f * h, 1e-4);  // the bullet picture is half as wide as high
    EXPECT_NEAR(view->lifeIconSpacing, 0.25f * view->lifeIconSize.width, 1e-5);
    const float W = view->visibleSize.width, H = view->visibleSize.height;
    EXPECT_NEAR(view->livesY, H - (view->levelTopPadding + 0.5f * button()), 1e-4);
    const float w = view->lifeIconSize.width, g = view->lifeIconSpacing;
    const int n = 5;
    const float first = w / 2 + (W - w * n - g * (n - 1)) / 2;
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(view->lives.at(i)->position.x, first + i * (w + g), 1e-3) << i;
        EXPECT_FLOAT_EQ(view->lives.at(i)->position.y, view->livesY);
    }
}

TEST_F(Lives, IconsShowUprightInTheirColours) {
    view->par = 2;
    load(floorOnly());
    step();
    dumpFrame("lives_row");
    const float quarter = 0.25f * view->lifeIconSize.height;
    const int y = static_cast<int>(view->livesY);
    for (int i = 0; i < 5; ++i) {
        const int x = static_cast<int>(view->lives.at(i)->position.x);
        const Color4B colour = i < 3 ? kWhitePx : kYellowPx;  // the menu text colour, the par-life colour
        EXPECT_TRUE(pixelNear(x, static_cast<int>(y + quarter), colour, 8))
            << "icon " << i << ": its top half";
        EXPECT_TRUE(pixelNear(x, static_cast<int>(y - quarter), kBlackPx, 8))
            << "icon " << i << ": its clear half";
    }
}

TEST_F(Lives, ASwordLevelShowsTwelveIconsInARowAndThirteenAsOneIconWithACount) {
    view->par = 9;  // 12 strokes
    load(floorOnly());
    EXPECT_FALSE(view->showLifeCount());
    EXPECT_FALSE(view->lifeCountLabel->isVisible());

    view->par = 10;  // 13 strokes
    view->doreset();
    ASSERT_EQ(view->livesLeft(), 13);
    ASSERT_EQ(view->weaponKind, 1);
    ASSERT_TRUE(view->showLifeCount());
    EXPECT_TRUE(view->lifeCountLabel->isVisible());
    EXPECT_EQ(view->lifeCountLabel->string(), "x13");
    EXPECT_TRUE(view->lifeCountIconPar->isVisible());
    EXPECT_FALSE(view->lifeCountIconExtra->isVisible());
    const float w = view->lifeIconSize.width, g = view->lifeIconSpacing;
    const float L = view->lifeCountLabel->contentSize().width;
    const float x = 0.5f * view->visibleSize.width - 0.5f * (L + w + g);
    EXPECT_NEAR(view->lifeCountIconPar->position().x, x, 1e-3);
    EXPECT_NEAR(view->lifeCountLabel->position().x, x + w + g, 1e-3);
    EXPECT_FLOAT_EQ(view->lifeCountLabel->position().y, view->livesY);
    step();
    dumpFrame("lives_count");
    // Fewer icons than the par: the extra picture.
    view->par = 14;  // 17 strokes
    view->doreset();
    for (int i = 0; i < 4; ++i) view->removeOneLife();
    ASSERT_TRUE(view->showLifeCount());
    EXPECT_EQ(view->lifeCountLabel->string(), "x13");
    EXPECT_TRUE(view->lifeCountIconExtra->isVisible());
    EXPECT_FALSE(view->lifeCountIconPar->isVisible());
    // Back to a row: the count goes.
    view->removeOneLife();
    EXPECT_FALSE(view->lifeCountLabel->isVisible());
    EXPECT_FALSE(view->lifeCountIconExtra->isVisible());
}

TEST_F(Lives, AThrowingLevelSwitchesToTheCountAboveEight) {
    view->par = 5;  // 8 strokes
    load(floorOnly());
    view->weaponKind = 3;
    view->restoreLives();
    EXPECT_FALSE(view->showLifeCount());
    view->par = 6;
    view->strokeLimit = 9;
    view->restoreLives();
    EXPECT_TRUE(view->showLifeCount());
    view->weaponKind = 1;
    EXPECT_FALSE(view->showLifeCount());
}

TEST_F(Lives, WithoutAStrokeLimitTheRowStartsEmptyAndEveryStrokeAddsAnIcon) {
    view->par = 10;  // a counted level first: its count display must not stay
    load(floorOnly());
    ASSERT_TRUE(view->lifeCountLabel->isVisible());
    view->par = 0;
    load(floorAndBox());
    EXPECT_EQ(view->strokeLimit, 0);
    EXPECT_EQ(view->livesLeft(), 0);
    EXPECT_FALSE(view->lifeCountLabel->isVisible());
    for (int i = 0; i < 3; ++i) view->addOneLife();
    EXPECT_EQ(pictures(), "eee");
    // With a limit a full row takes no more.
    view->par = 1;
    view->doreset();
    view->addOneLife();
    EXPECT_EQ(view->livesLeft(), 4);
}

TEST_F(Lives, InMissionModeTheStrokesCarriedAreTakenOffTheFullRow) {
    view->fixedNumberOfShots = true;
    view->par = 2;
    load(floorOnly());
    EXPECT_EQ(view->livesLeft(), 5);
    view->strokesUsed = 2;
    view->removeOneLife();
    view->removeOneLife();
    view->doreset();
    EXPECT_EQ(view->strokesUsed, 2);
    EXPECT_EQ(pictures(), "eee");
    // A new level of the mission starts again from zero.
    view->resetFixedNumberOfShots();
    view->doreset();
    EXPECT_EQ(view->strokesUsed, 0);
    EXPECT_EQ(view->livesLeft(), 5);
}

}  // namespace
