/*
 * Shows the connect page with known addresses and checks its layout, its links and its colours.
 * The fixture puts the test's pages into the environment before a view is created, and open() then
 * creates the view, gives it a theme and lets it settle on the scene. The layout test recomputes
 * each measure from the screen size and runs on two screens; the others use the default 320 × 568
 * and drive the rows by taps or raw touches, reading back the recorded URLs or the drawn pixels.
 */
#include "app/connect/ConnectItem.h"
#include "app/connect/ConnectPages.h"
#include "app/connect/ConnectView.h"
#include "engine/draw2d/Sprite.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/text/Label.h"
#include "tests/app/popups/ScopedVariables.h"
#include "tests/app/popups/ShellPopups.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/MaskedButtonWithBackground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The engine's own application object: its open-URL is recorded by the device layer.
class PlainApplication : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
};

// The publisher's pages of the tests, handed over through the build settings' variables.
ConnectPages testPages() {
    ConnectPages pages;
    pages.facebook = "https://facebook.example/zentaro";
    pages.instagram = "https://instagram.example/zentaro";
    pages.twitter = "https://twitter.example/zentaro";
    pages.youtube = "https://youtube.example/@zentaro";
    pages.website = "https://zentaro.example/";
    pages.publisherName = "Zentaro games";
    return pages;
}

struct Screen {
    int width, height;
};

// The connect page needs nothing of the Java side; the pages are the test's own.
class ConnectPage : public shell_test::ShellPopups {
  protected:
    ConnectPage(int width = 320, int height = 568) : ShellPopups(width, height) {}
    // The variables are set here, before open() creates a view, so that the page finds the test's
    // addresses and not those of the build.
    void SetUp() override {
        ShellPopups::SetUp();
        const ConnectPages pages = testPages();
        variables_.set("GAME_CONNECT_FACEBOOK_URL", pages.facebook);
        variables_.set("GAME_CONNECT_INSTAGRAM_URL", pages.instagram);
        variables_.set("GAME_CONNECT_TWITTER_URL", pages.twitter);
        variables_.set("GAME_CONNECT_YOUTUBE_URL", pages.youtube);
        variables_.set("GAME_CONNECT_WEBSITE_URL", pages.website);
        variables_.set("GAME_PUBLISHER_NAME", pages.publisherName);
    }
    // Returns null when the view cannot be created, which the tests assert on. The theme may be
    // null too, as in the test of the addresses.
    ConnectView* open(Theme* theme) {
        ConnectView* view = ConnectView::create();
        if (!view) return nullptr;
        view->setTheme(theme);
        showAndSettle(view);
        return view;
    }

  private:
    // A member and not a local of SetUp(), so the values last as long as the test that uses them.
    shell_test::ScopedVariables variables_;
};

class ConnectPageOnScreen : public ConnectPage, public ::testing::WithParamInterface<Screen> {
  protected:
    ConnectPageOnScreen() : ConnectPage(GetParam().width, GetParam().height) {}
};

// From the bottom: the website at (0, 0), then Youtube, Facebook, Instagram, Twitter, each above
// the last by its height + s, then the title strip. Each row: font size and padding 18 (small-screen
// factor), the icon at the left, the label right of it.
TEST_P(ConnectPageOnScreen, TheRowsStackFromTheWebsiteUpUnderTheTitle) {
    const float W = GetParam().width, H = GetParam().height;
    // At 320 × 568 the ratio is 1.775, so the screen is not short: unit is 1 and the card 0.8 ×
    // 320 = 256 wide. At 480 × 640 it is 1.33, which is short: unit is 1.5 × 0.84 = 1.26 and the
    // card 0.7 × 480 = 336.
    const bool isShort = H / W < 1.51f;
    const float unit = W / 320.0f * (isShort ? 0.84f : 1.0f);
    const float s = 3 * unit, f = 18 * unit, p = 18 * unit, q = 35 * unit;
    const float card = std::round(W * (isShort ? 0.7f : 0.8f));
    ConnectView* view = open(ThemeManager::sharedInstance()->themeForType(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->localZOrder(), 1000);

    struct Row {
        const ConnectItem* row;
        const char* title;
    };
    // Listed in stacking order, because y below is summed up from row to row. The titles are
    // expected in capitals, the publisher's name included.
    const Row bottomUp[] = {{view->websiteItem, "ZENTARO GAMES"},
                            {view->youtubeItem, "YOUTUBE"},
                            {view->facebookItem, "FACEBOOK"},
                            {view->instagramItem, "INSTAGRAM"},
                            {view->twitterItem, "TWITTER"}};
    float y = 0;
    for (const Row& r : bottomUp) {
        SCOPED_TRACE(r.title);
        ASSERT_NE(r.row, nullptr);
        EXPECT_EQ(r.row->parent(), static_cast<eng::Node*>(view->contentNode));
        EXPECT_TRUE(shell_test::near(r.row->position(), eng::Vec2(0, y)));
        EXPECT_NEAR(r.row->fontSize, f, 1e-3);
        EXPECT_NEAR(r.row->padding, p, 1e-3);
        const eng::Label* label = r.row->titleLabel;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), r.title);
        // Three paddings are taken off: left of the icon, between icon and label, and right of the
        // label. At 320 wide that leaves 256 - 54 - 21.6 = 180.4.
        EXPECT_NEAR(label->dimensions().width, card - 3 * p - 1.2f * f, 1e-3);
        // The row's height follows the label as laid out, so it is measured here and not assumed;
        // the centres of icon and label and the next row's y depend on it.
        const float h = label->contentSize().height + 2 * p;
        EXPECT_TRUE(shell_test::near(r.row->contentSize(), eng::Size(card, h)));
        EXPECT_TRUE(shell_test::near(label->anchorPoint(), eng::Vec2(0, 0.5f)));
        // At 320 wide the label starts at 21.6 + 36 = 57.6, and the icon's centre lies at 10.8 +
        // 18 = 28.8.
        EXPECT_TRUE(shell_test::near(label->position(), eng::Vec2(1.2f * f + 2 * p, h / 2)));
        ASSERT_NE(r.row->icon, nullptr);
        EXPECT_TRUE(shell_test::near(r.row->icon->contentSize(), eng::Size(1.2f * f, 1.2f * f)));
        EXPECT_TRUE(shell_test::near(r.row->icon->position(), eng::Vec2(0.6f * f + p, h / 2)));
        EXPECT_TRUE(shell_test::near(r.row->button->position(), eng::Vec2(0, h)));
        EXPECT_TRUE(shell_test::near(r.row->button->contentSize(), eng::Size(card, h)));
        y += h + s;
    }
    // The strip grows with its text but is never lower than 1.25 × q, which is 43.75 at 320 wide.
    const float t = std::max(view->title.label->contentSize().height, 1.25f * q);
    EXPECT_EQ(view->title.label->string(), "Follow us");
    EXPECT_TRUE(shell_test::near(view->title.strip->position(), eng::Vec2(0, y)));
    EXPECT_TRUE(shell_test::near(view->title.strip->contentSize(), eng::Size(card, t)));
    // After the loop y already includes the gap above the last row, so the s added here is a
    // further one, on top of the strip's own height.
    EXPECT_NEAR(view->contentNode->contentSize().height, y + s + t, 1e-3);
    if (W == 320) dumpFrame("connect_page");
}

INSTANTIATE_TEST_SUITE_P(Screens, ConnectPageOnScreen, ::testing::Values(Screen{320, 568}, Screen{480, 640}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// Each row hands its own address to the application's open-URL (the engine's device layer records
// it); a sender of no row takes the website's; the page stays open. It never opens a native ad.
TEST_F(ConnectPage, EachRowOpensItsOwnAddressAndThePageStays) {
    PlainApplication application;
    // Cleared before the page opens, so the two counts of native ads cover the opening as well as
    // the taps.
    logs().clear();
    ConnectView* view = open(nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(logs().count("QuarixSdk::openOriginAd"), 0u);
    const ConnectPages pages = testPages();
    const std::pair<const ConnectItem*, std::string> cases[] = {{view->facebookItem, pages.facebook},
                                                                {view->instagramItem, pages.instagram},
                                                                {view->twitterItem, pages.twitter},
                                                                {view->youtubeItem, pages.youtube},
                                                                {view->websiteItem, pages.website}};
    for (const auto& [row, address] : cases) {
        SCOPED_TRACE(address);
        // Emptied before each tap, so the comparison shows that a tap opens exactly one address
        // and that it is the row's own.
        eng::Device::clearRecord();
        tap(row);
        EXPECT_EQ(eng::Device::openedUrls(), std::vector<std::string>{address});
    }
    eng::Device::clearRecord();
    // Called directly, since neither sender is a row: the title strip and null both end at the
    // website, hence two equal entries.
    view->buttonAction(view->title.strip);
    view->buttonAction(nullptr);
    EXPECT_EQ(eng::Device::openedUrls(), (std::vector<std::string>{pages.website, pages.website}));
    // Thirty steps give a page that had begun to close the time to disappear.
    step(30);
    EXPECT_TRUE(onScene(view));
    EXPECT_EQ(logs().count("QuarixSdk::openOriginAd"), 0u);
}

// The rows rest in the theme's button text colour and turn to its background colour while pressed;
// titles take the menu text colour. A title colour set later waits for the next layout.
TEST_F(ConnectPage, TheRowsTakeTheThemesColoursAndRecolourOnlyAtTheirNextLayout) {
    // open() takes a plain pointer, so this owner has to stay until the view is no longer used.
    auto theme = probeTheme();
    ConnectView* view = open(theme.get());
    ASSERT_NE(view, nullptr);
    const eng::Color4B rest{216, 242, 216, 255}, pressed{51, 102, 204, 255}, titles{153, 0, 51, 255};
    for (ConnectItem* row :
         {view->facebookItem, view->instagramItem, view->twitterItem, view->youtubeItem, view->websiteItem}) {
        SCOPED_TRACE(row->title);
        EXPECT_EQ(row->titleLabel->textColor(), titles);
        // Eight points from the right edge is inside the padding of 18, so the probe meets the
        // row's plain surface and no letter of the title.
        const eng::Vec2 probe =
            onScreen(row, eng::Vec2(row->contentSize().width - 8, row->contentSize().height / 2));
        EXPECT_TRUE(pixelNear(int(probe.x), int(probe.y), rest, 3));
        // A touch that is held shows the pressed colour after one step. It is cancelled and not
        // ended, because ending it would count as a tap and open the address; the step after that
        // draws the resting colour again before the next row.
        eng::EventDispatcher::instance()->touchBegan(centreOnScreen(row));
        step();
        EXPECT_TRUE(pixelNear(int(probe.x), int(probe.y), pressed, 3));
        eng::EventDispatcher::instance()->touchCancelled();
        step();
    }
    // Kept to tell the labels apart: the new colour leaves this label as it is, and the layout
    // puts another in its place. After the layout the old pointer is compared but no longer
    // followed.
    eng::Label* before = view->twitterItem->titleLabel;
    view->twitterItem->setTitleColor({0, 0, 0, 1});
    EXPECT_EQ(before->textColor(), titles);
    // Uses the width the page already has, so that a layout takes place without asking for another
    // size.
    view->twitterItem->layoutWithWidth(view->contentNode->contentSize().width);
    EXPECT_NE(view->twitterItem->titleLabel, before);
    EXPECT_EQ(view->twitterItem->titleLabel->textColor(), eng::Color4B(0, 0, 0, 255));
    EXPECT_TRUE(eng::Device::openedUrls().empty());  // cancelled touches open nothing
}

}  // namespace
