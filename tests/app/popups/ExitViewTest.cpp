#include "app/exit/ExitView.h"
#include "engine/text/Label.h"
#include "tests/app/popups/ShellPopups.h"
#include "themes/manager/ThemeManager.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using shell_test::bridgeCall;
using shell_test::Calls;
using Events = std::vector<std::string>;

class RecordingOwner : public PopupViewDelegate {
  public:
    void popupViewWillHide(PopupView*) override { events.push_back("willHide"); }
    void popupViewWillShow(PopupView*) override { events.push_back("willShow"); }
    void popupViewDidShow(PopupView*) override { events.push_back("didShow"); }
    void popupViewDidHide(PopupView*) override { events.push_back("didHide"); }
    Events events;
};

// The home view's way of opening it: named, with a delegate and the level theme of type 0.
class ExitPopup : public shell_test::ShellPopupsWithJava {
  protected:
    ExitView* open() {
        javaCalls();
        ExitView* view = ExitView::create();
        buildCalls = javaCalls();
        if (!view) return nullptr;
        view->setName("exitview");
        view->delegate = &owner;
        view->setTheme(ThemeManager::sharedInstance()->themeForType(0));
        showAndSettle(view);
        return view;
    }
    // The captions: the labels of the content container (the title is in its strip).
    static std::vector<eng::Label*> captions(const ExitView* view) { return leftToRight<eng::Label>(view); }
    RecordingOwner owner;
    Calls buildCalls;
};

// k = (H ÷ W) ÷ 1.775 × 0.5: exactly 0.5 at the ratio 1.775, a little above on 1080 × 1920.
TEST(ExitButtonScale, FollowsTheScreensRatio) {
    struct Case {
        float width, height, scale, tolerance;
    };
    const Case cases[] = {
        {320, 568, 0.5f, 0},
        {1000, 1775, 0.5f, 0},
        {1080, 2340, 0.6103f, 0.0001f},
        {1080, 1920, 0.50078f, 0.00001f},
        {320, 480, 0.42254f, 0.00001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const float k = ExitView::buttonScale(c.width, c.height);
        if (c.tolerance == 0) {
            EXPECT_FLOAT_EQ(k, c.scale);
        } else {
            EXPECT_NEAR(k, c.scale, c.tolerance);
        }
    }
    EXPECT_GT(ExitView::buttonScale(1080, 1920), 0.5f);
}

// The title strip at (0, 200); the buttons at (0.2 W, 100) and (0.6 W, 100) at scale k with their
// captions 5 points above, where the building put them; the content height s + t + 240.
TEST_F(ExitPopup, ButtonsAndCaptionsStayWhereTheyAreBuiltUnderTheTitle) {
    ExitView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->localZOrder(), 1000);
    EXPECT_EQ(std::count(buildCalls.begin(), buildCalls.end(),
                         bridgeCall("openYsAd", "\"load_msg\", 320, 284, 0, 330")),
              1);
    const float s = 3, q = 35, card = 256;
    const float t = std::max(view->title.label->contentSize().height, 1.25f * q);
    EXPECT_EQ(view->title.label->string(), "Leave the game?");
    EXPECT_TRUE(shell_test::near(view->title.strip->position(), eng::Vec2(0, 200)));
    EXPECT_TRUE(shell_test::near(view->title.strip->contentSize(), eng::Size(card, t)));
    EXPECT_TRUE(shell_test::near(view->title.label->position(), eng::Vec2(card / 2, t / 2)));
    EXPECT_NEAR(view->contentNode->contentSize().height, s + t + 200 + 40, 1e-3);

    const std::vector<eng::ImageView*> buttons = pictures(view);
    const std::vector<eng::Label*> texts = captions(view);
    ASSERT_EQ(buttons.size(), 2u);
    ASSERT_EQ(texts.size(), 2u);
    const struct {
        const char* caption;
        float x;
    } expected[] = {{"Leave", 0.2f * 320}, {"Keep playing", 0.6f * 320}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_TRUE(shell_test::near(buttons[i]->position(), eng::Vec2(expected[i].x, 100)));
        EXPECT_FLOAT_EQ(buttons[i]->scale(), 0.5f);
        EXPECT_TRUE(shell_test::near(buttons[i]->contentSize(), eng::Size(180, 90)));
        EXPECT_EQ(texts[i]->string(), expected[i].caption);
        EXPECT_TRUE(shell_test::near(texts[i]->position(), eng::Vec2(expected[i].x, 105)));
        EXPECT_TRUE(shell_test::near(texts[i]->anchorPoint(), eng::Vec2(0.5f, 0.5f)));
        EXPECT_NEAR(texts[i]->fontSize(), 0.55f * q, 1e-3);
        EXPECT_EQ(texts[i]->textColor(), eng::Color4B(0, 0, 0, 255));
    }
    dumpFrame("exit_popup");
    // The red leave plate and the green one, seen below their captions.
    const eng::Vec2 leave = onScreen(buttons[0], eng::Vec2(20, 15));
    const eng::Vec2 stay = onScreen(buttons[1], eng::Vec2(20, 15));
    EXPECT_TRUE(pixelNear(int(leave.x), int(leave.y), {220, 60, 50, 255}, 3));
    EXPECT_TRUE(pixelNear(int(stay.x), int(stay.y), {60, 180, 80, 255}, 3));
}

// With a channel exit dialog the leave button hands over to it and the popup stays on screen;
// without one the engine's director ends at once, the popup and the native ad left as they are.
TEST_F(ExitPopup, LeavingGoesThroughTheChannelsDialogOrEndsTheEngine) {
    for (bool channelDialog : {true, false}) {
        SCOPED_TRACE(channelDialog ? "channel dialog" : "no channel dialog");
        standin::answer("isSupportExit", channelDialog ? "true" : "false");
        ExitView* view = open();
        ASSERT_NE(view, nullptr);
        javaCalls();
        tap(pictures(view)[0]);
        const Calls calls = javaCalls();
        if (channelDialog) {
            EXPECT_EQ(calls, (Calls{bridgeCall("isSupportExit"), bridgeCall("openExitGame")}));
            EXPECT_FALSE(director()->isEnded());
            step(30);
            EXPECT_TRUE(onScene(view));
            EXPECT_EQ(owner.events, (Events{"willShow", "didShow"}));
            view->hideStatic();
            step();
            owner.events.clear();
        } else {
            EXPECT_EQ(calls, Calls{bridgeCall("isSupportExit")});  // no closeAd
            EXPECT_TRUE(director()->isEnded());
            EXPECT_TRUE(onScene(view));
            EXPECT_EQ(owner.events, (Events{"willShow", "didShow"}));
        }
    }
}

// Keep playing and the close button both quit: "load_msg" closed, the popup slid away and gone,
// the delegate told in order.
TEST_F(ExitPopup, KeepPlayingAndTheCloseButtonCloseThePopup) {
    for (bool keepPlaying : {true, false}) {
        SCOPED_TRACE(keepPlaying ? "keep playing" : "close button");
        owner.events.clear();
        ExitView* view = open();
        ASSERT_NE(view, nullptr);
        javaCalls();
        tap(keepPlaying ? static_cast<eng::Node*>(pictures(view)[1]) : view->quitButton);
        step(20);
        const Calls calls = javaCalls();
        EXPECT_GE(std::count(calls.begin(), calls.end(), bridgeCall("closeAd", "\"load_msg\"")), 1);
        EXPECT_FALSE(onScene(view));
        EXPECT_EQ(scene()->childByName("exitview"), nullptr);
        EXPECT_EQ(owner.events, (Events{"willShow", "didShow", "willHide", "didHide"}));
        EXPECT_FALSE(director()->isEnded());
    }
}

}  // namespace
