/*
 * Drives the review prompt's alert view on a running scene: its layout, its taps, its slide off
 * the stage and the pointers and input blocks it must give back. Each test puts up a view through
 * the fixture's helper; taps go through the real event dispatcher, and stepping frames moves the
 * slide on. The count of input blocks sits on a shared object that outlives a test, so the fixture
 * zeroes it before and after. Later tests join the view to the review manager and its presenter,
 * and the last one checks rendered pixels.
 */
#include "core/colors/ColorManager.h"
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"
#include "services/publisher/VaroManager.h"
#include "services/review/StoreReviewManager.h"
#include "services/review/StoreReviewManagerAlertViewDelegate.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/review/StoreReviewAlertViewPresenter.h"
#include "ui/review/StoreReviewManagerAlertView.h"
#include "ui/views/BackgroundColorView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using eng::Vec2;

// Keeps the answers in call order, with the sending view at the same index of the second vector,
// so a test can check order, number and sender together.
class RecordingAnswers : public StoreReviewManagerAlertViewDelegate {
  public:
    void storeReviewManagerAlertViewDidReceiveYes(StoreReviewManagerAlertView* view) override {
        answers.push_back("yes");
        views.push_back(view);
    }
    void storeReviewManagerAlertViewDidReceiveNo(StoreReviewManagerAlertView* view) override {
        answers.push_back("no");
        views.push_back(view);
    }
    std::vector<std::string> answers;
    std::vector<StoreReviewManagerAlertView*> views;
};

// A 1080 × 1920 screen with its metrics initialised and a bridge of the test's own (its banner
// switch decides the bottom inset).
class AlertView : public eng::testkit::EngineFixture {
  protected:
    AlertView() : EngineFixture(1080, 1920) {}
    void SetUp() override {
        // The base set-up comes first because the next line already reads the frame size from the
        // director's view.
        EngineFixture::SetUp();
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        store = std::make_unique<eng::SettingsStore>(tempPath("settings.sqlite"));
        // The manager is given a bare pointer to the store, so the store has to outlive it.
        // TearDown therefore clears the shared instance before it resets the store.
        VaroManager::setSharedInstance(VaroManager::create(store.get()));
        InteractionsManager::sharedInstance()->ignoreCount = 0;
    }
    void TearDown() override {
        // The dispatcher is shared, so listeners added by count() are taken off here while the
        // engine is still up; otherwise they would go on counting in later tests.
        for (auto* listener : listeners) eng::EventDispatcher::instance()->removeEventListener(listener);
        EngineFixture::TearDown();
        VaroManager::setSharedInstance(nullptr);
        store.reset();
        InteractionsManager::sharedInstance()->ignoreCount = 0;
    }

    // A view on the running scene whose panel is the lower `height` points of the screen, laid out.
    StoreReviewManagerAlertView* alert(float height = 900, AlertType type = 0) {
        StoreReviewManagerAlertView* view = StoreReviewManagerAlertView::create();
        view->alertType = type;
        // The y of a frame is its top edge, measured upwards from the bottom. A top of 900 with a
        // height of 900 thus covers 0 to 900, which is why the same value is passed twice.
        view->panel->setFrame(eng::Rect(0, height, 1080, height));
        view->update("Do you enjoy the game?", "Yes, I love it", "Not really");
        scene()->addChild(view, 500);
        return view;
    }
    // Counts only the buttons among the content's direct children, in child order: 0 is the "no"
    // answer and 1 the "yes" answer, as the layout test confirms. An index past the last button
    // gives null.
    static TextMaskedButtonWithBackground* button(StoreReviewManagerAlertView* view, size_t index) {
        std::vector<TextMaskedButtonWithBackground*> found;
        for (eng::Node* child : view->content->children())
            if (auto* b = dynamic_cast<TextMaskedButtonWithBackground*>(child)) found.push_back(b);
        return index < found.size() ? found[index] : nullptr;
    }
    static eng::Label* question(StoreReviewManagerAlertView* view) {
        for (eng::Node* child : view->content->children())
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label;
        return nullptr;
    }
    // Presses and lifts at the node's centre in world coordinates. The touch goes to the
    // dispatcher and not to the node itself, so a view lying above can take it first.
    void tap(eng::Node* node) {
        const eng::Size size = node->contentSize();
        const Vec2 at = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }
    // The returned pointer holds until the fixture is destroyed: the vector shares ownership of
    // the heap integer, which stays put even when the vector grows. The listener has its own share
    // through the capture.
    int* count(const std::string& name) {
        auto counter = std::make_shared<int>(0);
        counters.push_back(counter);
        listeners.push_back(eng::EventDispatcher::instance()->addCustomEventListener(
            name, [counter](eng::EventCustom*) { ++*counter; }));
        return counter.get();
    }

    std::unique_ptr<eng::SettingsStore> store;
    std::vector<eng::EventListenerCustom*> listeners;
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(AlertView, TheQuestionHangsFromTheTopAndTheButtonsStandAtTheBottom) {
    ScreenManager* screen = ScreenManager::sharedInstance();
    const float m = screen->convertFloat(16, 1);
    const float q = screen->convertFloatWithSmallScreenFactor(28);
    const float f = screen->convertFloatWithSmallScreenFactor(18);
    const float h = 3 * f;
    const float W = 1080, H = 900;
    for (bool bannersOff : {false, true}) {
        SCOPED_TRACE(bannersOff);
        // Set before the view is built, because the layout made during alert() already takes the
        // inset into account.
        VaroManager::sharedInstance()->bannerDisabled = bannersOff;
        StoreReviewManagerAlertView* view = alert(H);
        const float b = bannersOff ? 1.0f : 0.0f;  // the bottom safe-area inset of this platform
        eng::Node* content = view->content;
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->parent(), view->panel);
        EXPECT_EQ(content->anchorPoint(), Vec2(0, 1));
        EXPECT_FLOAT_EQ(content->contentSize().width, W - 2 * m);
        // With m = 16 and b = 1, the height is 900 - 32 - 1 = 867. The anchor is the top left
        // corner, placed at y = 884, so the content ends at 17: the inset is added to the lower
        // margin only.
        EXPECT_FLOAT_EQ(content->contentSize().height, H - 2 * m - b);
        EXPECT_EQ(content->position(), Vec2(m, H - m));
        const float cw = W - 2 * m, ch = H - 2 * m - b;

        eng::Label* label = question(view);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->string(), "Do you enjoy the game?");
        EXPECT_TRUE(label->usesSystemFont());
        EXPECT_FLOAT_EQ(label->fontSize(), q);
        EXPECT_EQ(label->dimensions(), eng::Size(cw, 0));
        EXPECT_EQ(label->horizontalAlignment(), eng::TextHAlignment::Center);
        EXPECT_EQ(label->verticalAlignment(), eng::TextVAlignment::Top);
        EXPECT_EQ(label->textColor(), eng::Color4B(0, 0, 0, 255));
        EXPECT_EQ(label->anchorPoint(), Vec2(0, 1));
        EXPECT_EQ(label->position(), Vec2(0, ch - 2 * m));

        struct Expected {
            size_t index;
            const char* text;
            float top;
        };
        // Tops are measured up from the content's bottom. With h = 54 and m = 16, "no" covers 0 to
        // 54 and "yes" has its top at 124 and covers 70 to 124, which leaves a gap of m between
        // them.
        for (const Expected& e : {Expected{0, "Not really", h}, Expected{1, "Yes, I love it", 2 * h + m}}) {
            SCOPED_TRACE(e.text);
            TextMaskedButtonWithBackground* answer = button(view, e.index);
            ASSERT_NE(answer, nullptr);
            EXPECT_EQ(answer->getFrame(), eng::Rect(0, e.top, cw, h));
            EXPECT_FLOAT_EQ(answer->cornerRadius, 0.2f * h);
            ASSERT_NE(answer->label, nullptr);
            EXPECT_EQ(answer->label->string(), e.text);
            EXPECT_FLOAT_EQ(answer->label->fontSize(), f);
            EXPECT_EQ(answer->label->dimensions(), eng::Size(0, 0));  // not wrapped
            EXPECT_EQ(answer->normalColor, eng::Color4F(0, 0, 0, 1));
            EXPECT_EQ(answer->selectedColor, eng::Color4F(0, 0, 0, 1));
            EXPECT_EQ(answer->normalBackgroundColor, Utils::ColorManager::colorForHex("dddddd"));
            EXPECT_EQ(answer->selectedBackgroundColor, Utils::ColorManager::colorForHex("eeeeee"));
        }
        // Clears the scene for the next round, which builds a new view with the other inset.
        view->removeFromParent();
    }
}

TEST_F(AlertView, AnUpdateReplacesTheContent) {
    StoreReviewManagerAlertView* view = alert();
    eng::Node* first = view->content;
    view->update("Would you rate us?", "Rate now", "Later");
    // The old content may be gone by now, so its pointer is only compared and not followed. The
    // single child checked next shows that the old content was taken out and not just covered.
    EXPECT_NE(view->content, first);
    ASSERT_EQ(view->panel->children().size(), 1u);
    EXPECT_EQ(view->panel->children()[0], view->content);
    EXPECT_EQ(question(view)->string(), "Would you rate us?");
}

TEST_F(AlertView, TheButtonsAnswerTheDelegate) {
    RecordingAnswers answers;
    StoreReviewManagerAlertView* view = alert();
    step();
    tap(button(view, 1));
    tap(button(view, 0));
    EXPECT_TRUE(answers.answers.empty());  // no delegate yet: dropped
    view->delegate = &answers;
    tap(button(view, 1));
    tap(button(view, 0));
    // Exactly two entries also prove that the taps made without a delegate were not stored up and
    // delivered later.
    EXPECT_EQ(answers.answers, (std::vector<std::string>{"yes", "no"}));
    EXPECT_EQ(answers.views, (std::vector<StoreReviewManagerAlertView*>{view, view}));
}

TEST_F(AlertView, NothingUnderTheViewCanBeTapped) {
    int clicks = 0;
    TextMaskedButtonWithBackground* under = TextMaskedButtonWithBackground::create();
    under->setText("Play", "sans-serif", 30, -1);
    // Covers y 1700 to 1800, far above the panel's top at 900. What stops the second tap must
    // therefore be the view as a whole and not its panel.
    under->setFrame(eng::Rect(100, 1800, 300, 100));
    under->clickCallback = [&](eng::Ref*) { ++clicks; };
    scene()->addChild(under);
    step();
    tap(under);
    // Proves that the button does react when nothing covers it; without this, an unchanged count
    // after the second tap would mean nothing.
    ASSERT_EQ(clicks, 1);
    alert();
    step();
    tap(under);
    EXPECT_EQ(clicks, 1);
}

// 0.3 s eased out with rate 2 (progress √t), input blocked until the view has gone.
TEST_F(AlertView, TheSlideOut) {
    StoreReviewManagerAlertView* view = alert();
    view->retain();  // to look at it once it has gone
    step();
    const Vec2 start = view->panel->position();
    // Half the screen's width, and half its height below the bottom edge.
    const Vec2 end(540, -960);
    view->hide();
    view->hide();  // once
    // The block is taken inside hide(), before any frame runs, and the second call must not add
    // another: a single release at the end could not undo two.
    EXPECT_EQ(blocks(), 1);
    // The step counts fit frames of 1/60 s, where 0.3 s is 18 frames. Nine frames are half the
    // time, so progress is √0.5, about 0.71. The tolerance of 0.06 allows one frame either way
    // (√(8/18) is about 0.67) but not two.
    step(9);
    const Vec2 mid = view->panel->position();
    const float progress = (mid.y - start.y) / (end.y - start.y);
    EXPECT_NEAR(progress, std::sqrt(0.5f), 0.06f);
    // Equal progress on both axes means a straight path. The division needs a start x other than
    // 540; otherwise it is 0/0 and the check fails.
    EXPECT_NEAR((mid.x - start.x) / (end.x - start.x), progress, 0.001f);
    EXPECT_EQ(blocks(), 1);
    // Sixteen frames in, just short of the end: the view must still be on stage and input still
    // blocked.
    step(7);
    EXPECT_NE(view->parent(), nullptr);
    EXPECT_EQ(blocks(), 1);
    step(4);
    EXPECT_EQ(view->parent(), nullptr);
    EXPECT_EQ(view->panel->position(), end);
    EXPECT_EQ(blocks(), 0);
    view->release();
}

// The mended fault: the slide's end never runs once its scene is gone, so the view releases its
// block when it leaves the stage.
TEST_F(AlertView, ItsSceneReplacedMidSlideLeavesInputUnblocked) {
    StoreReviewManagerAlertView* view = alert();
    step();
    view->hide();
    step(5);
    EXPECT_EQ(blocks(), 1);
    // The test holds no retain on the view, so from here on only the shared count is looked at and
    // not the view.
    director()->replaceScene(eng::Scene::create());
    // Longer than the whole slide, so a block that waited for the slide's end would have had its
    // chance to go.
    step(30);
    EXPECT_EQ(blocks(), 0);
    EXPECT_TRUE(InteractionsManager::sharedInstance()->acceptsInteractions());
}

TEST_F(AlertView, TakenOffMidSlide) {
    struct Case {
        const char* name;
        bool cleanup;
        // Back on stage: whether the slide runs on (with its block) and ends.
        bool slidesOn;
    };
    // Removal with cleanup ends the slide for good, so the view comes back standing still and
    // without a block. Without cleanup the slide is only suspended: back on stage it takes its
    // block again, runs to its end and removes the view.
    for (const Case& c : {Case{"removed", true, false}, Case{"detached without cleanup", false, true}}) {
        SCOPED_TRACE(c.name);
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        StoreReviewManagerAlertView* view = alert();
        view->retain();
        step();
        view->hide();
        step(3);
        view->removeFromParentAndCleanup(c.cleanup);
        // Leaving the stage gives the block back at once in both cases, before another frame runs.
        EXPECT_EQ(blocks(), 0);
        scene()->addChild(view);
        EXPECT_EQ(blocks(), c.slidesOn ? 1 : 0);
        step(30);
        EXPECT_EQ(view->parent() == nullptr, c.slidesOn);
        EXPECT_EQ(blocks(), 0);
        // Needed for the "removed" case, where the view is still on the scene; in the other case
        // the slide has already taken it off.
        view->removeFromParent();
        view->release();
    }
}

// A view that goes is forgotten by the game's manager, which would otherwise hide a freed view.
TEST_F(AlertView, AFreedViewIsForgottenByTheGamesManager) {
    StoreReviewManager* shared = StoreReviewManager::sharedInstance();
    StoreReviewManagerAlertView* view = alert();
    shared->alertView = view;
    step();
    EXPECT_EQ(shared->alertView, view);
    // The test keeps no retain, so leaving the scene is what lets the view go. Afterwards only the
    // manager's pointer is checked.
    view->removeFromParent();
    step();
    EXPECT_EQ(shared->alertView, nullptr);
}

// The launch's presenter, with the manager as the view's delegate: a "yes" to a follow-up request
// disables the manager, slides the view away and tells the game the player leaves for the store.
TEST_F(AlertView, TheManagerHidesItsViewThroughThePresenter) {
    // A manager of the test's own, writing to the fixture's store, so the saved keys can be read
    // back directly and the shared manager's state stays out of it.
    StoreReviewManager manager(store.get());
    manager.alertPresenter = StoreReviewAlertViewPresenter::shared();
    int* finished = count(StoreReviewManager::DID_FINISH_NOTIFICATION);
    int* closing = count(StoreReviewManager::DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION);

    StoreReviewManagerAlertView* opening = alert(900, AlertTypeOpeningQuestion);
    opening->delegate = &manager;
    manager.alertView = opening;
    step();
    tap(button(opening, 1));
    // A "yes" to the opening question only records that it need not be asked again: the view
    // stays, nothing slides and no input is blocked, so the test removes it by hand.
    EXPECT_TRUE(store->getBool(StoreReviewManager::SKIP_QUESTION_KEY));
    EXPECT_EQ(manager.alertView, opening);
    EXPECT_EQ(blocks(), 0);
    opening->removeFromParent();
    manager.alertView = nullptr;

    StoreReviewManagerAlertView* request = alert(900, AlertTypeFirstRequest);
    request->delegate = &manager;
    request->retain();  // to look at it once it has gone
    manager.alertView = request;
    step();
    tap(button(request, 1));
    EXPECT_TRUE(manager.isDisabled());
    EXPECT_TRUE(store->getBool(StoreReviewManager::DISABLED_KEY));
    // The manager lets go of the view as soon as the slide starts, while the view itself stays on
    // stage, blocking input, until the frames below have run.
    EXPECT_EQ(manager.alertView, nullptr);
    EXPECT_EQ(*closing, 1);
    EXPECT_EQ(*finished, 0);
    EXPECT_EQ(blocks(), 1);
    step(20);
    EXPECT_EQ(request->parent(), nullptr);
    EXPECT_EQ(blocks(), 0);
    request->release();
}

TEST_F(AlertView, InstallSetsTheSharedManagersPresenter) {
    StoreReviewManager* shared = StoreReviewManager::sharedInstance();
    // The shared manager outlives this test, so its presenter is saved here and put back at the
    // end.
    StoreReviewAlertPresenter* before = shared->alertPresenter;
    StoreReviewAlertViewPresenter::install();
    EXPECT_EQ(shared->alertPresenter, StoreReviewAlertViewPresenter::shared());
    StoreReviewManagerAlertView* view = alert(900, AlertTypeSecondRequest);
    EXPECT_EQ(shared->alertPresenter->alertTypeOf(view), AlertTypeSecondRequest);
    shared->alertPresenter = before;
}

TEST_F(AlertView, Drawn) {
    eng::ColorLayer* game = eng::ColorLayer::create({40, 110, 200, 255}, 1080, 1920);
    // Added before the alert, so it serves as the backdrop that the last pixel check expects to
    // find unchanged above the panel.
    scene()->addChild(game);
    StoreReviewManagerAlertView* view = alert(1000);
    step();
    EXPECT_FALSE(dumpFrame("store_review_alert").empty());
    // The white panel above the buttons, the light grey of the "no" button, the game above the panel.
    const float m = ScreenManager::sharedInstance()->convertFloat(16, 1);
    const float h = 3 * ScreenManager::sharedInstance()->convertFloatWithSmallScreenFactor(18);
    // With m = 16 and h = 54 this is y = 234: above the "yes" button, whose top is near 140, and
    // well below the panel's top at 1000.
    EXPECT_TRUE(pixelNear(540, static_cast<int>(m + 2 * h + m + h + 40), {255, 255, 255, 255}));
    // Half a button height above the lower margin and close to the left edge, to miss the centred
    // text; 221 is the dd of the button's background colour.
    EXPECT_TRUE(pixelNear(60, static_cast<int>(m + h / 2), {221, 221, 221, 255}));
    EXPECT_TRUE(pixelNear(540, 1500, {40, 110, 200, 255}));
    (void)view;
}

}  // namespace
