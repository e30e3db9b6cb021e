/*
 * Exercises the spinner, the loading pages and the overlay that shows them, frame by frame on a
 * small grey screen. An overlay joins the running scene with show() and then takes a page with
 * pushPage(), which replaces the page before it. The page can end it: its dismiss action runs the
 * cancel function, if there is one, and removes the overlay. The later tests reach the same path
 * by touches sent through the event dispatcher, so they also cover what is blocked beneath the
 * overlay and while input is ignored.
 */
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/draw2d/VectorNode.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/loading/ActivityIndicatorNode.h"
#include "ui/loading/LoadingLayerView.h"
#include "ui/loading/LoadingLayerViewPage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A 320 × 480 screen (one point per pixel) with a grey background.
class Loading : public eng::testkit::EngineFixture {
  protected:
    Loading() : EngineFixture(320, 480) {}
    void SetUp() override {
        // The base set-up comes first because the next line asks the director's view for its frame
        // size.
        EngineFixture::SetUp();
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        // The manager is shared by all tests in the process, so a count left above zero by one
        // test would make the close button ignore taps in the next.
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        // The pixel checks below work from this 90: dimmed, under faint spokes, or untouched.
        scene()->addChild(eng::ColorLayer::create({90, 90, 90, 255}, 320, 480));
        // A white diagonal cross standing in for the game's close icon picture.
        ASSERT_TRUE(eng::testkit::writePng(tempPath("IconViewTypeThinCross.png"), 32, 32, [](int x, int y) {
            // Both diagonals, five pixels thick: x − y runs from -2 to 2 on one, and x + y stays
            // within 2 of 31 on the other.
            const bool cross = std::abs(x - y) < 3 || std::abs(x + y - 31) < 3;
            return cross ? eng::Color4B{255, 255, 255, 255} : eng::Color4B{0, 0, 0, 0};
        }));
    }

    // Shows the overlay before it gets its page. The scene then holds it, so a test that reads it
    // after a removal and later frames has to retain it.
    LoadingLayerView* showOverlay(LoadingLayerViewPage* page) {
        LoadingLayerView* overlay = LoadingLayerView::create();
        overlay->show();
        overlay->pushPage(page);
        return overlay;
    }
};

TEST_F(Loading, ASpinnerWithoutSizeIsThirtyPointsOfFadingWhiteSpokes) {
    ActivityIndicatorNode* spinner = ActivityIndicatorNode::create();
    EXPECT_EQ(spinner->contentSize(), (eng::Size{30, 30}));
    // Twelve spokes share the circle: 360 / 12 = 30 degrees.
    EXPECT_FLOAT_EQ(spinner->stepAngle, 30.0f);
    spinner->setPosition({160, 240});
    spinner->setScale(4);  // 120 pixels across, so each spoke is several pixels wide
    scene()->addChild(spinner);
    step();
    dumpFrame("spinner_idle");
    // The first spoke points right and is opaque white, from 7.5 to 12 points out; the space
    // inside the ring and beyond its end keeps the background.
    EXPECT_TRUE(pixelNear(160 + 4 * 10, 240, {255, 255, 255, 255}, 6));
    // At scale 4 these two samples are 16 and 56 pixels out, which is 4 and 14 points: short of
    // the spokes' start at 7.5 and past their end at 12.
    EXPECT_TRUE(pixelNear(160 + 4 * 4, 240, {90, 90, 90, 255}));
    EXPECT_TRUE(pixelNear(160 + 4 * 14, 240, {90, 90, 90, 255}));
    // The spoke just clockwise of it (pointing 30° below the right) is the faintest, 1/12.
    const float a = -30.0f * 3.14159265f / 180.0f;
    // Angles run counter-clockwise with y upwards, so a negative one lies clockwise. The sample is
    // 10 points out, about 34 pixels right and 20 down; white at 1/12 over 90 gives 90 + 13 = 103.
    const eng::Color4B faint = pixel(160 + int(4 * 10 * std::cos(a)), 240 + int(4 * 10 * std::sin(a)));
    EXPECT_NEAR(faint.r, 90 + (255 - 90) / 12, 8);
    // The spoke just counter-clockwise of the first is almost opaque (11/12).
    const float b = 30.0f * 3.14159265f / 180.0f;
    const eng::Color4B strong = pixel(160 + int(4 * 10 * std::cos(b)), 240 + int(4 * 10 * std::sin(b)));
    // 165 × 11 / 12 = 151 in whole numbers, so about 241 is expected.
    EXPECT_NEAR(strong.r, 90 + (255 - 90) * 11 / 12, 8);
}

TEST_F(Loading, TheSpinnerTurnsOneSpokeEveryFourFrames) {
    ActivityIndicatorNode* spinner = ActivityIndicatorNode::create();
    scene()->addChild(spinner);
    spinner->startAnimating();
    struct Case {
        int frames;
        float degrees;
    };
    // Cumulative frames.
    const Case cases[] = {{3, 0}, {4, 30}, {8, 60}, {48, 360}};
    int done = 0;
    for (const auto& c : cases) {
        // Runs only the frames still lacking: 3, then 1, 4 and 40. The turn comes on the fourth
        // frame, and twelve turns add up to 360 without wrapping back to 0.
        step(c.frames - done);
        done = c.frames;
        EXPECT_FLOAT_EQ(spinner->spokes->rotation(), c.degrees) << c.frames << " frames";
    }
    spinner->stopAnimating();
    step(8);
    // Eight frames would have added 60 degrees; stopping hides the spokes but leaves their angle
    // where it was.
    EXPECT_FLOAT_EQ(spinner->spokes->rotation(), 360);
    EXPECT_FALSE(spinner->spokes->isVisible());
    // Redrawing at another size and colour replaces the spokes.
    eng::VectorNode* old = spinner->spokes;
    spinner->update({1, 0, 0, 1}, 60);
    EXPECT_NE(spinner->spokes, old);
    EXPECT_EQ(spinner->contentSize(), (eng::Size{60, 60}));
    EXPECT_EQ(spinner->spokes->position(), (eng::Vec2{30, 30}));
}

TEST_F(Loading, TheActivityPageDimsTheScreenAndSpinsInTheMiddle) {
    LoadingLayerView* overlay = showOverlay(LoadingLayerViewPage::activityOnlyPage());
    EXPECT_EQ(overlay->parent(), scene());
    EXPECT_EQ(overlay->localZOrder(), 1000);
    EXPECT_EQ(overlay->contentSize(), (eng::Size{320, 480}));
    ASSERT_NE(overlay->currentPage->spinner, nullptr);
    // One point of padding at the bottom leaves 479, whose middle is 1 + 239.5 = 240.5.
    EXPECT_EQ(overlay->currentPage->spinner->position(), (eng::Vec2{160, 1 + 479 * 0.5f}));
    step(8);
    // The page started its spinner itself: 8 frames make two turns of 30 degrees.
    EXPECT_FLOAT_EQ(overlay->currentPage->spinner->spokes->rotation(), 60);
    dumpFrame("loading_activity");
    // 90 under black at 200/255.
    EXPECT_TRUE(pixelNear(10, 10, {19, 19, 19, 255}, 3));
    overlay->hide();
    // hide() works at once, without a frame; the child left is the grey layer from SetUp().
    EXPECT_EQ(scene()->children().size(), 1u);
}

TEST_F(Loading, PushingAPageReplacesTheCurrentOne) {
    LoadingLayerView* overlay = showOverlay(LoadingLayerViewPage::activityOnlyPage());
    LoadingLayerViewPage* first = overlay->currentPage;
    LoadingLayerViewPage* second = LoadingLayerViewPage::loadingPage("Loading");
    overlay->pushPage(second);
    EXPECT_EQ(overlay->currentPage, second);
    // pushPage() gives the page a link back to its overlay. Dismissing is called on the page, yet
    // it is the overlay that has to go.
    EXPECT_EQ(second->overlay, overlay);
    EXPECT_EQ(overlay->children().size(), 2u);  // the dim layer and one page
    EXPECT_NE(first, second);
    step();
}

TEST_F(Loading, TheLoadingPageCentresLabelGapAndSpinnerTogether) {
    for (const char* text : {"Loading", "A message long enough to wrap over several lines of the page"}) {
        SCOPED_TRACE(text);
        LoadingLayerView* overlay = showOverlay(LoadingLayerViewPage::loadingPage(text));
        LoadingLayerViewPage* page = overlay->currentPage;
        eng::Label* label = nullptr;
        for (eng::Node* child : page->children())
            if (auto* l = dynamic_cast<eng::Label*>(child)) label = l;
        // The page is searched for its label by type; without one, the measurements below would
        // read through null.
        ASSERT_NE(label, nullptr);
        const float h = label->contentSize().height, g = page->spinner->contentSize().height;
        const float blockBottom = label->position().y - h / 2;
        const float blockTop = page->spinner->position().y + g / 2;
        // From bottom to top the block is the label, a gap of a quarter of the spinner, and the
        // spinner. With a label of 20 and a spinner of 30 it would be 20 + 7.5 + 30 = 57.5 high.
        EXPECT_FLOAT_EQ(blockTop - blockBottom, h + 0.25f * g + g);
        // Centred in the area above the 1-point bottom padding.
        EXPECT_NEAR((blockTop + blockBottom) / 2, 1 + 479 / 2.0f, 0.01f);
        EXPECT_EQ(label->position().x, 160);
        step();
        // The label's height picks the file name, so the two texts give two pictures.
        dumpFrame(std::string("loading_page_") + (h > 30 ? "wrapped" : "one_line"));
        overlay->hide();
    }
}

TEST_F(Loading, DismissingRunsTheCancelFunctionThenRemovesTheOverlay) {
    std::vector<std::string> events;
    LoadingLayerView* overlay =
        showOverlay(LoadingLayerViewPage::cancelableLoadingPage("Wait", [&] { events.push_back("cancel"); }));
    auto* close =
        dynamic_cast<IconSpriteButtonWithHighlightedAlpha*>(overlay->currentPage->childByName("close"));
    ASSERT_NE(close, nullptr);
    // Frame (W − 35, H, 35, 35): the top-right corner, origin at the top left.
    EXPECT_EQ(close->contentSize(), (eng::Size{35, 35}));
    // With the anchor at the top left, (285, 480) is the button's upper left corner and its 35
    // points reach down and right to the screen's edges.
    EXPECT_EQ(close->position(), (eng::Vec2{320 - 35, 480}));
    EXPECT_EQ(close->anchorPoint(), (eng::Vec2{0, 1}));
    EXPECT_EQ(close->iconType, IconSprite::IconViewTypeThinCross);
    ASSERT_NE(close->icon, nullptr);
    EXPECT_FLOAT_EQ(close->icon->contentSize().width, 35 * 0.5f);
    EXPECT_EQ(close->icon->color(), (eng::Color3B{255, 255, 255}));
    step();
    dumpFrame("loading_cancelable");
    EXPECT_TRUE(pixelNear(320 - 17, 480 - 17, {255, 255, 255, 255}, 40));  // the cross's middle
    overlay->currentPage->dismissAction();
    // No frame runs between the action and this question, so the removal has to happen inside
    // dismissAction(), after the cancel function has added its entry.
    events.push_back(overlay->parent() ? "still shown" : "removed");
    EXPECT_EQ(events, (std::vector<std::string>{"cancel", "removed"}));
    step();

    // A message page has no function; dismissing just removes it.
    LoadingLayerView* message = showOverlay(LoadingLayerViewPage::messagePage("Tap to go on"));
    // The callback is empty here, so dismissAction() has to get past it and still remove the
    // overlay.
    EXPECT_FALSE(message->currentPage->cancelCallback);
    message->currentPage->dismissAction();
    EXPECT_EQ(message->parent(), nullptr);
    step();
}

}  // namespace

namespace {

// Presses and lifts at one point with no frame between, so whatever answers must do so within
// these two calls.
void tap(const eng::Vec2& at) {
    eng::EventDispatcher::instance()->touchBegan(at);
    eng::EventDispatcher::instance()->touchEnded(at);
}

TEST_F(Loading, TheOverlayTakesEveryTouchAndAMessagePageGoesOnATap) {
    // Counts the touches that get through to a button filling the whole screen under the overlay.
    int beneath = 0;
    auto* button = eng::Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize({320, 480});
    button->addClickEventListener([&](eng::Ref*) { ++beneath; });
    scene()->addChild(button);

    LoadingLayerView* overlay = showOverlay(LoadingLayerViewPage::activityOnlyPage());
    // Keeps the overlay readable after the tap that removes it; the release comes after the last
    // look at its parent.
    overlay->retain();
    tap({50, 50});
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(overlay->parent(), scene());  // the activity page stays until its owner hides it

    overlay->pushPage(LoadingLayerViewPage::messagePage("Tap to go on"));
    step();
    dumpFrame("loading_message");
    tap({50, 50});
    // The tap that closes the message is used up by the overlay and does not also press the
    // button.
    EXPECT_EQ(beneath, 0);
    EXPECT_EQ(overlay->parent(), nullptr);
    overlay->release();
    step();
    tap({50, 50});
    // The same tap now lands, which shows that the overlay was what held the earlier ones back.
    EXPECT_EQ(beneath, 1);
}

TEST_F(Loading, TheCloseButtonCancelsOnlyWhenInputIsFree) {
    int cancels = 0;
    LoadingLayerView* overlay =
        showOverlay(LoadingLayerViewPage::cancelableLoadingPage("Wait", [&] { ++cancels; }));
    overlay->retain();
    const eng::Vec2 closeAt{320 - 17.5f, 480 - 17.5f};
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    tap(closeAt);
    // While events are ignored, the tap neither cancels nor closes. The begin call needs its
    // matching end, or the second tap would be ignored too.
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(overlay->parent(), scene());
    InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
    tap(closeAt);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(overlay->parent(), nullptr);
    overlay->release();
    step();
}

}  // namespace
