/*
 * Checks popups in their two forms, cards and full-screen sheets: where they rest, how they slide
 * in and out, which hooks and delegate calls they make and in what order, and how they hold and
 * give back the shared input block. Test subclasses and an owner write into one event list, so the
 * order between a popup's own hooks and its delegate's shows. The tests advance time with step();
 * a slide takes about 18 frames, so 20 frames reach rest and smaller counts land in the middle.
 * The input block is a shared counter, and many tests end by checking that it is back at zero,
 * whichever way the popup left.
 */
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/views/IconSprite.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"
#include "core/utils/ApplicationUtils.h"
#include "services/consent/GDPRManager.h"
#include "services/porting/GameLogic.h"
#include "themes/level/Theme.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/popup/PopupView.h"
#include "ui/views/MaskedView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// A card popup that records its hooks, and an owner that records the delegate's calls, both into
// one list so their order shows.
class RecordingPopup : public PopupView {
  public:
    static RecordingPopup* create(Events* events, float height) {
        // Events and height are set before init() so that the hooks have somewhere to write from
        // the start. The result is autoreleased: a caller that neither shows it nor retains it
        // loses it when the pool drains.
        auto* popup = new RecordingPopup();
        popup->events_ = events;
        popup->height_ = height;
        if (!popup->init()) {
            delete popup;
            return nullptr;
        }
        popup->autorelease();
        return popup;
    }
    float layoutContent(float width) override {
        // The cast cuts off the fraction, so the recorded number also tells whether the width was
        // rounded beforehand: 262.5 would be logged as 262, a rounded 263 as 263.
        events_->push_back("layoutContent " + std::to_string(static_cast<int>(width)));
        return height_;
    }
    void didShow() override { events_->push_back("didShow"); }
    void willHide() override { events_->push_back("willHide"); }
    void didHide() override { events_->push_back("didHide"); }

  private:
    Events* events_ = nullptr;
    float height_ = 0;
};

class RecordingOwner : public PopupViewDelegate {
  public:
    // The list is borrowed, not owned, and has to outlive each popup that still reports to this
    // owner.
    explicit RecordingOwner(Events* events) : events_(events) {}
    void popupViewWillHide(PopupView*) override { events_->push_back("delegate willHide"); }
    void popupViewWillShow(PopupView*) override { events_->push_back("delegate willShow"); }
    void popupViewDidShow(PopupView*) override { events_->push_back("delegate didShow"); }
    void popupViewDidHide(PopupView*) override { events_->push_back("delegate didHide"); }

  private:
    Events* events_;
};

// White stand-in pictures for the two icons the popups here show (the game's own are assets): a
// diagonal cross for the close button, a left-pointing wedge for the left button.
void writeIconPictures(const std::string& dir) {
    const eng::Color4B white{255, 255, 255, 255}, clear{0, 0, 0, 0};
    // A pixel is on one diagonal when x and y are within 2 of each other, on the other when x + y
    // is within 2 of 31, the sum at two opposite corners of a 32-pixel square. A failed ASSERT
    // returns from this helper alone; the calling SetUp goes on.
    ASSERT_TRUE(eng::testkit::writePng(dir + "IconViewTypeThinCross.png", 32, 32, [&](int x, int y) {
        return (std::abs(x - y) < 3 || std::abs(x + y - 31) < 3) ? white : clear;
    }));
    // The wedge opens to the right: at x = 7 the limit is 3, giving rows 14 to 18, and at x = 25
    // it is 12, giving rows 5 to 27.
    ASSERT_TRUE(eng::testkit::writePng(dir + "IconViewTypeNavigationLeft.png", 32, 32, [&](int x, int y) {
        return (std::abs(y - 16) < 3 + (x - 6) / 2 && x > 6 && x < 26) ? white : clear;
    }));
}

// A 320 × 568 screen (one design point per pixel) showing a grey background, the recording audio
// back end, and the shared input block and play state back at rest.
class Popup : public eng::testkit::EngineFixture {
  protected:
    Popup() : EngineFixture(320, 568) {}

    void SetUp() override {
        EngineFixture::SetUp();
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // The raw pointer is taken before the move, since afterwards the unique_ptr is empty. The
        // audio engine owns the back end from then on, so the pointer is for use before end() in
        // TearDown.
        audio = backend.get();
        audio->addSound("Poum-3.ogg", 0.5f);
        audio->addSound("Poum-2.ogg", 0.5f);
        eng::AudioEngine::useBackend(std::move(backend));
        // These singletons outlive a single test; a block or flag left by an earlier one would
        // otherwise change the counts here.
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        GameLogic::instance()->resultPanelShown = false;
        writeIconPictures(tempDir());
        background = eng::ColorLayer::create({90, 90, 90, 255}, 320, 568);
        scene()->addChild(background);
        popup = RecordingPopup::create(&events, 200);
        ASSERT_NE(popup, nullptr);
        popup->retain();  // held by the test, so frames before its show do not free it
        popup->delegate = &owner;
        popup->coveredView = background;
    }
    void TearDown() override {
        // Balances the retain in SetUp. The popup is null when its creation failed there, because
        // TearDown still runs after a fatal failure in SetUp.
        if (popup) popup->release();
        eng::AudioEngine::end();
        EngineFixture::TearDown();
    }

    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }
    // Counts matching log entries since the log was last cleared, so a test that loops over cases
    // has to clear the log between them.
    size_t adClosings() { return logs().count("QuarixSdk::closeAd,name=load_msg"); }
    size_t started(const std::string& file) const {
        size_t n = 0;
        // Counts the calls that begin with "start " and name the file; other calls on the same
        // sound are left out.
        for (const auto& call : audio->calls())
            if (call.rfind("start ", 0) == 0 && call.find(file) != std::string::npos) ++n;
        return n;
    }
    size_t logsCount(const std::string& s) { return logs().count(s); }

    Events events;
    RecordingOwner owner{&events};
    RecordingPopup* popup = nullptr;
    eng::ColorLayer* background = nullptr;
    eng::RecordingAudioBackend* audio = nullptr;
};

TEST_F(Popup, ShowFadesTheDimLayerInAndSlidesTheCardUpWhileInputIsBlocked) {
    popup->show(nullptr);
    EXPECT_EQ(popup->parent(), scene());
    EXPECT_EQ(popup->localZOrder(), 100);
    // Layout runs inside show(), after the delegate's willShow, with the card width of 0.8 × 320 =
    // 256. The final positions are therefore known before the first frame.
    EXPECT_EQ(events, (Events{"delegate willShow", "layoutContent 256"}));
    EXPECT_EQ(blocks(), 1);
    EXPECT_EQ(started("Poum-3.ogg"), 1u);
    // Card 256 wide, resting 0.2 of the screen above the middle of the free area.
    EXPECT_FLOAT_EQ(popup->shownPosition.x, 160);
    // With the one-point paddings at top and bottom this gives 1 + 283 + 113.6 = 397.6.
    EXPECT_FLOAT_EQ(popup->shownPosition.y, 1 + (568 - 1 - 1) / 2.0f + 0.2f * 568);
    // Hidden means half a screen below the bottom edge, so a 200-point card is wholly out of
    // sight: its top is at -184.
    EXPECT_FLOAT_EQ(popup->hiddenPosition.y, -284);
    EXPECT_EQ(popup->dimLayer->opacity(), 0);

    step(9);  // half way
    const int halfOpacity = popup->dimLayer->opacity();
    // Half of the final opacity of 200; the tolerance covers a frame or so of difference in
    // timing.
    EXPECT_NEAR(halfOpacity, 100, 12);
    EXPECT_GT(popup->panel->position().y, popup->hiddenPosition.y);
    EXPECT_LT(popup->panel->position().y, popup->shownPosition.y);
    EXPECT_EQ(blocks(), 1);
    // The covered view has to stay visible until the slide ends, because it still shows through
    // the dim layer and around the card.
    EXPECT_TRUE(background->isVisible());
    dumpFrame("popup_sliding_in");
    // The grey screen shows through the half-faded dim layer.
    const int seen = 90 * (255 - halfOpacity) / 255;
    // At opacity 100 the grey would be 90 × 155 / 255 = 54. The column x = 10 is left of the card,
    // whose edge is at 160 - 128 = 32, so the card cannot disturb the sample.
    EXPECT_TRUE(pixelNear(10, 470, {uint8_t(seen), uint8_t(seen), uint8_t(seen), 255}, 4));

    step(11);
    EXPECT_EQ(popup->dimLayer->opacity(), 200);
    EXPECT_EQ(popup->panel->position(), popup->shownPosition);
    EXPECT_EQ(blocks(), 0);
    EXPECT_FALSE(background->isVisible());
    // The popup's own hook first, then the delegate.
    EXPECT_EQ(events, (Events{"delegate willShow", "layoutContent 256", "didShow", "delegate didShow"}));
    dumpFrame("popup_shown");
    // The white card over the dim layer; the covered view is hidden beneath.
    EXPECT_TRUE(pixelNear(160, 397, {255, 255, 255, 255}, 3));
    // Black proves that the grey layer is really hidden: if it were drawn, 90 × 55 / 255 = 19
    // would show through, well outside the tolerance of 3.
    EXPECT_TRUE(pixelNear(10, 10, {0, 0, 0, 255}, 3));
}

TEST_F(Popup, HideSlidesDownThenRemovesThePopupAndReleasesInput) {
    popup->show(nullptr);
    step(20);
    events.clear();
    popup->hide();
    // The ad closing, the block, the sound and the covered view's return all happen inside hide(),
    // before any frame runs.
    EXPECT_EQ(adClosings(), 1u);
    EXPECT_EQ(blocks(), 1);
    EXPECT_EQ(started("Poum-2.ogg"), 1u);
    // Shown again at the start of the slide out, since the dim layer begins to fade and uncovers
    // it.
    EXPECT_TRUE(background->isVisible());
    EXPECT_EQ(events, (Events{"willHide", "delegate willHide"}));
    step(9);
    EXPECT_NEAR(popup->dimLayer->opacity(), 100, 12);
    EXPECT_EQ(popup->parent(), scene());
    step(11);
    // One child is left, the grey layer: the popup has been removed from the scene.
    EXPECT_EQ(scene()->children().size(), 1u);
    EXPECT_EQ(blocks(), 0);
    // The delegate hears of the end before the popup's own hook.
    EXPECT_EQ(events, (Events{"willHide", "delegate willHide", "delegate didHide", "didHide"}));
    dumpFrame("popup_hidden");
    EXPECT_TRUE(pixelNear(160, 240, {90, 90, 90, 255}));
}

TEST_F(Popup, HideDuringTheSlideInOrTwiceRunsOnce) {
    struct Case {
        const char* what;
        // Under 18 frames the hide interrupts the slide in; with 20 the popup has come to rest
        // first.
        int framesBeforeHide;
        bool hideTwice;
    };
    const Case cases[] = {{"during slide-in", 5, false},
                          {"right after show", 0, false},
                          {"twice after rest", 20, true},
                          {"twice during slide-in", 5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        // Not retained: once shown, the scene keeps it alive, and it must not be touched after the
        // frames in which it is removed.
        auto* p = RecordingPopup::create(&events, 200);
        p->delegate = &owner;
        p->show(nullptr);
        step(c.framesBeforeHide);
        p->hide();
        if (c.hideTwice) p->hide();
        // One block, not two: a hide that interrupts the slide in does not leave that slide's
        // block counted beside its own, and a second hide adds none.
        EXPECT_EQ(blocks(), 1);
        step(25);
        EXPECT_EQ(blocks(), 0);
        EXPECT_EQ(scene()->children().size(), 1u);
        Events expected{"delegate willShow", "layoutContent 256"};
        // A popup hidden before it came to rest never reports didShow, yet its willHide and
        // didHide calls are complete. Hidden after 5 frames, the list goes straight from
        // layoutContent to willHide.
        if (c.framesBeforeHide >= 20) expected.insert(expected.end(), {"didShow", "delegate didShow"});
        expected.insert(expected.end(), {"willHide", "delegate willHide", "delegate didHide", "didHide"});
        EXPECT_EQ(events, expected);
    }
    popup->show(nullptr);  // the fixture's popup still works afterwards
    step(20);
    EXPECT_EQ(blocks(), 0);
}

TEST_F(Popup, TheLoadMessageAdClosesUnlessTheResultPanelShows) {
    struct Case {
        bool resultPanelShown;
        bool quit;
        // Hiding logs one closing and quitting two; while the result panel shows, both log none.
        size_t closings;
    };
    const Case cases[] = {{false, false, 1}, {false, true, 2}, {true, false, 0}, {true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.resultPanelShown) + (c.quit ? " quit" : " hide"));
        // Cleared for each case, so that the expected count is for this popup alone and not a
        // running total.
        logs().clear();
        GameLogic::instance()->resultPanelShown = c.resultPanelShown;
        auto* p = RecordingPopup::create(&events, 100);
        p->show(nullptr);
        step(20);
        if (c.quit)
            p->quitAction();
        else
            p->hide();
        step(20);
        EXPECT_EQ(adClosings(), c.closings);
    }
}

TEST_F(Popup, CornerButtonsSitAtTheTopCornersAndOnlyTheCloseButtonTakesTheThemeColour) {
    // Buttons and theme are set before the first show on purpose: the button has to remember the
    // colour until layout builds its icon.
    popup->createQuit();
    popup->createLeftButton(IconSprite::IconViewTypeNavigationLeft, [] {});
    Theme theme;
    theme.setMenuTextColor({1.0f, 0.5f, 0.0f, 1.0f});
    popup->setTheme(&theme);
    // Recorded before the icon exists; the first layout builds the icon in that colour.
    EXPECT_EQ(popup->quitButton->color, (eng::Color4F{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(popup->quitButton->icon, nullptr);
    popup->show(nullptr);
    step(20);
    // The sizes are 35-point cells in the card's corners and the centres follow from them: the
    // close button sits at (256 - 17.5, 200 - 17.5) = (238.5, 182.5). The button itself is 0.88 of
    // its cell, 30.8 points, and the icon half of that, 15.4.
    const float q = popup->quitSize(), l = popup->leftSize();
    EXPECT_FLOAT_EQ(q, 35);
    EXPECT_FLOAT_EQ(l, 35);
    struct Case {
        const char* what;
        IconSpriteButtonWithHighlightedAlpha* button;
        IconSprite::IconViewType icon;
        eng::Vec2 centre;
        // The theme's 0.5 green becomes 127, as 127.5 is cut off and not rounded up. The left
        // button keeps its black icon under the same theme.
        eng::Color3B tint;
    };
    const Case cases[] = {
        {"close",
         popup->quitButton,
         IconSprite::IconViewTypeThinCross,
         {256 - q / 2, 200 - q / 2},
         {255, 127, 0}},
        {"left", popup->leftButton, IconSprite::IconViewTypeNavigationLeft, {l / 2, 200 - l / 2}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->parent(), static_cast<eng::Node*>(popup->contentNode));
        EXPECT_EQ(c.button->localZOrder(), 1000);
        EXPECT_EQ(c.button->position(), c.centre);
        EXPECT_EQ(c.button->anchorPoint(), (eng::Vec2{0.5f, 0.5f}));
        EXPECT_FLOAT_EQ(c.button->contentSize().width, 0.88f * 35);
        EXPECT_FLOAT_EQ(c.button->contentSize().height, 0.88f * 35);
        EXPECT_EQ(c.button->iconType, c.icon);
        ASSERT_NE(c.button->icon, nullptr);
        EXPECT_FLOAT_EQ(c.button->icon->contentSize().width, 0.88f * 35 * 0.5f);
        EXPECT_EQ(c.button->icon->color(), c.tint);
    }
    dumpFrame("popup_corner_buttons");
    // The card's corners are rounded away; its edges are straight and white right beside them.
    const int top = int(popup->shownPosition.y + 100) - 1, left = 160 - 128;
    // With the centre at 397.6 the top row is int(497.6) - 1 = 496 and the left column 32. That
    // corner pixel shows the dark screen behind the card, while the middle of the top edge and the
    // middle of the left edge are white.
    EXPECT_TRUE(pixelNear(left, top, {0, 0, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(left + 128, top, {255, 255, 255, 255}, 3));
    EXPECT_TRUE(pixelNear(left, top - 100, {255, 255, 255, 255}, 3));

    popup->delayQuitButton();
    // The button is still hidden after 180 frames and back by frame 200, so the delay lasts a
    // little over three seconds at the least.
    step(60 * 3);
    EXPECT_FALSE(popup->quitButton->isVisible());
    step(20);
    EXPECT_TRUE(popup->quitButton->isVisible());
}

TEST_F(Popup, OnTopCardsGoHigherInTheSceneAndIgnoreTheTopPadding) {
    popup->onTop = true;
    popup->show(nullptr);
    EXPECT_EQ(popup->localZOrder(), 1000);
    // The top padding counts as 0 here where an ordinary card has 1, which puts the centre at
    // 398.1 and not 397.6.
    EXPECT_FLOAT_EQ(popup->shownPosition.y, 1 + (568 - 1 - 0) / 2.0f + 0.2f * 568);
    step(20);
}

// A card too tall to be raised by a fifth of the screen stops with its top, and so its close button,
// at the top of the screen (below the top padding unless it shows on top).
TEST_F(Popup, ATallCardStopsAtTheTopOfTheScreen) {
    struct Case {
        bool onTop;
        float top;
    };
    for (const Case& c : {Case{true, 0}, Case{false, 1}}) {
        SCOPED_TRACE(c.onTop ? "on top" : "below the top padding");
        // Local to one round of the loop, while the popup keeps a pointer to it. The popup
        // therefore has to be hidden, with its last hooks written, before the round ends.
        Events tallEvents;
        RecordingPopup* tall = RecordingPopup::create(&tallEvents, 400);
        ASSERT_NE(tall, nullptr);
        tall->onTop = c.onTop;
        tall->createQuit();
        tall->show(nullptr);
        // Raised as usual, the centre would be near 398 and the top of a 400-point card near 598,
        // beyond the 568-point screen. The stop brings the centre down to 368 on top, or 367 below
        // the padding.
        EXPECT_FLOAT_EQ(tall->shownPosition.y, 568 - c.top - 400 / 2.0f);
        step(20);
        const eng::Size side = tall->quitButton->contentSize();
        // The button's own top right corner in scene coordinates, the point nearest the screen's
        // edge. The hundredth of a point in the check absorbs float error.
        const eng::Vec2 corner = tall->quitButton->convertToWorldSpace({side.width, side.height});
        EXPECT_LE(corner.y, 568 - c.top + 0.01f);
        EXPECT_LE(corner.x, 320);
        // Removes the card at once, so the next round starts with an empty stage and nothing
        // writes to this round's list later.
        tall->hideStatic();
    }
}

TEST_F(Popup, ACardIsLaidOutAgainAtEveryShow) {
    for (int i = 0; i < 2; ++i) {
        // The same object is shown twice. The fixture's retain keeps it alive after the first hide
        // has taken it off the scene.
        popup->show(nullptr);
        step(20);
        popup->hide();
        step(20);
    }
    EXPECT_EQ(std::count(events.begin(), events.end(), "layoutContent 256"), 2);
}

TEST_F(Popup, TwoOverlappingSlidesKeepInputBlockedUntilBothEnd) {
    popup->show(nullptr);
    step(10);
    auto* second = RecordingPopup::create(&events, 100);
    second->show(nullptr);
    // The block is a count, not a flag. The first slide ends near frame 18 and the second, begun
    // at frame 10, near frame 28, so the checks at 20 and 30 find 1 and then 0.
    EXPECT_EQ(blocks(), 2);
    step(10);
    EXPECT_EQ(blocks(), 1);
    step(10);
    EXPECT_EQ(blocks(), 0);
}

TEST_F(Popup, APopupTakenAwayWhileSlidingReleasesItsInputBlock) {
    for (int frames : {5, 25}) {
        SCOPED_TRACE(frames);
        auto* p = RecordingPopup::create(&events, 100);
        p->show(nullptr);
        step(frames);
        // The 5-frame case is taken away while sliding in. The 25-frame case has already come to
        // rest, so hide() starts the slide out and the removal interrupts that one.
        if (frames > 20) p->hide();  // sliding out instead
        step(3);
        EXPECT_EQ(blocks(), 1);
        scene()->removeChild(p, true);
        EXPECT_EQ(blocks(), 0);
        // Runs past the time when the slide would have ended: a late release would take the count
        // below zero. The popup is not touched here, as the scene may have held the last
        // reference.
        step(30);
        EXPECT_EQ(blocks(), 0);
    }
}

// Every way a popup's slide can end, each ending with touches accepted (no block left behind).
TEST_F(Popup, EveryPathOutReleasesTheInputBlock) {
    struct Case {
        const char* name;
        // The block count expected from run, which reads it while the popup is between its two
        // resting places.
        int blockedWhileSliding;
        // Shows a popup of the test's own (held by the test) and takes it out; answers the blocks
        // seen while it slid.
        std::function<int(RecordingPopup*)> run;
        // Set when run gives up the test's reference itself; the loop must then not release again,
        // since the object is already gone.
        bool releasesItsHold = false;
    };
    auto* input = InteractionsManager::sharedInstance();
    const Case cases[] = {
        {"Shown", 1, [&](RecordingPopup* p) { p->show(nullptr); step(3); int seen = blocks(); step(30); return seen; }},
        {"ShownThenHidden", 1,
         [&](RecordingPopup* p) {
             p->show(nullptr);
             step(30);
             p->hide();
             step(3);
             int seen = blocks();
             step(30);
             return seen;
         }},
        {"HiddenDuringTheSlideIn", 1,
         [&](RecordingPopup* p) { p->show(nullptr); step(5); p->hide(); int seen = blocks(); step(30); return seen; }},
        {"RemovedMidSlide", 1,
         [&](RecordingPopup* p) { p->show(nullptr); step(5); int seen = blocks(); p->removeFromParent(); return seen; }},
        {"DestroyedMidSlide", 1,
         [&](RecordingPopup* p) {
             p->show(nullptr);
             step(5);
             int seen = blocks();
             p->removeFromParent();
             p->release();  // the test's hold was the last one
             return seen;
         },
         true},
        {"HiddenAtOnceMidSlide", 1,
         [&](RecordingPopup* p) { p->show(nullptr); step(5); int seen = blocks(); p->hideStatic(); return seen; }},
        // Nothing is blocked for a popup on a scene no one sees, however long it waits there.
        {"ShownOnASceneNeverRun", 0,
         [&](RecordingPopup* p) {
             // Created autoreleased and never given to the director, so the test has to retain it
             // or it would be freed during the steps. Its children are removed before the last
             // release, which takes the popup off the scene first.
             eng::Scene* offStage = eng::Scene::create();
             offStage->retain();
             p->show(offStage);
             step(30);
             int seen = blocks();
             offStage->removeAllChildren();
             offStage->release();
             return seen;
         }},
        {"SceneReplacedMidSlide", 1,
         [&](RecordingPopup* p) {
             p->show(nullptr);
             step(5);
             int seen = blocks();
             // The popup gets no call of its own here; it leaves the stage because the scene under
             // it does.
             director()->replaceScene(eng::Scene::create());
             step(30);
             return seen;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for each case, so a block leaked by one is reported there and does not upset the
        // following ones.
        input->ignoreCount = 0;
        auto* p = RecordingPopup::create(&events, 100);
        ASSERT_NE(p, nullptr);
        // Keeps the popup valid through run, since several cases take it off the scene, which
        // would otherwise free it.
        p->retain();
        EXPECT_EQ(c.run(p), c.blockedWhileSliding);
        if (!c.releasesItsHold) p->release();
        step(2);
        EXPECT_EQ(blocks(), 0);
        EXPECT_TRUE(input->acceptsInteractions());
    }
}

TEST_F(Popup, APopupShownOffStageBlocksInputOnlyWhileItSlidesOnStage) {
    eng::Scene* next = eng::Scene::create();
    next->retain();  // until it runs
    popup->show(next);
    // Thirty frames would be more than enough for a whole slide, yet off stage none of it runs and
    // nothing is blocked, either right after show() or later.
    EXPECT_EQ(blocks(), 0);
    step(30);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(popup->parent(), next);
    // The scene comes on stage: the slide runs now, with its block, and ends with it.
    director()->replaceScene(next);
    // The director holds the scene once it has been handed over, so the test's own reference can
    // go.
    next->release();
    step(2);
    EXPECT_EQ(blocks(), 1);
    step(30);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(popup->panel->position(), popup->shownPosition);
    EXPECT_NE(std::find(events.begin(), events.end(), "didShow"), events.end());
}

// A full-screen sheet that records how it was laid out and how often it followed the banners.
class RecordingSheet : public PopupView {
  public:
    static RecordingSheet* create() {
        auto* sheet = new RecordingSheet();
        // Has to be set before init() and show(), which lay the popup out as a card or a sheet.
        sheet->fullScreen = true;
        if (!sheet->init()) {
            delete sheet;
            return nullptr;
        }
        sheet->autorelease();
        return sheet;
    }
    void layoutFullScreen(const eng::Size& size) override { laidOut.push_back(size); }
    void updateForBanners() override {
        // Counts the call, then lets the base class do the real work of moving the content;
        // without the base call the position checks would fail.
        ++bannerUpdates;
        PopupView::updateForBanners();
    }
    std::vector<eng::Size> laidOut;
    int bannerUpdates = 0;
};

// The consent banner shown (a consent turned off) with the given height, put back afterwards.
class ConsentBanner {
  public:
    // Members are initialised in the order of their declaration, so consent_ is set before saved_
    // copies from it. Declaring them the other way round would read through an unset pointer.
    explicit ConsentBanner(float height) : consent_(GDPRManager::sharedInstance()), saved_(*consent_) {
        show(height);
    }
    ~ConsentBanner() {
        // Restores the shared manager even when an ASSERT leaves the test early, because the
        // destructor runs on every return from the scope.
        consent_->advertisingEnabled = saved_.advertisingEnabled;
        consent_->analyticsEnabled = saved_.analyticsEnabled;
        consent_->consentNotRequired = saved_.consentNotRequired;
        consent_->bannerHeight = saved_.bannerHeight;
    }
    void show(float height) {
        consent_->consentNotRequired = false;
        consent_->advertisingEnabled = false;
        consent_->bannerHeight = height;
    }
    // Changes the setting alone and sends no notification, so a sheet already on screen stays
    // where it is until the test dispatches one.
    void hide() { consent_->advertisingEnabled = true; }

  private:
    struct Saved {
        // Copies just the four values that show() and hide() may disturb or that the banner
        // depends on, not the manager itself.
        explicit Saved(const GDPRManager& m)
            : advertisingEnabled(m.advertisingEnabled), analyticsEnabled(m.analyticsEnabled),
              consentNotRequired(m.consentNotRequired), bannerHeight(m.bannerHeight) {}
        bool advertisingEnabled, analyticsEnabled, consentNotRequired;
        float bannerHeight;
    };
    GDPRManager* consent_;
    Saved saved_;
};

TEST_F(Popup, AFullScreenSheetCoversTheScreenWithItsContentBelowTheBanner) {
    ConsentBanner banner(40);
    auto* sheet = RecordingSheet::create();
    ASSERT_NE(sheet, nullptr);
    sheet->createQuit();
    sheet->createLeftButton(IconSprite::IconViewTypeNavigationLeft, [] {});
    auto* label = eng::ColorLayer::create({200, 40, 40, 255}, 120, 30);
    // The label's top is at 528 + 30 = 558 in the 568-point content, which leaves the 10 points.
    label->setPosition({100, 568 - 40});  // 10 points below the content's top
    sheet->contentNode->addChild(label);
    sheet->show(nullptr);
    ASSERT_EQ(sheet->laidOut.size(), 1u);
    EXPECT_EQ(sheet->laidOut[0], eng::Size(320, 568));
    // Centred, the size of the screen, no dimmed margin; content starts 40 points down.
    EXPECT_FLOAT_EQ(sheet->shownPosition.x, 160);
    EXPECT_FLOAT_EQ(sheet->shownPosition.y, 284);
    EXPECT_EQ(sheet->contentNode->contentSize(), eng::Size(320, 568));
    const float top = ApplicationUtils::getTopPadding() + 40;
    // The node's position is that of its top edge: it keeps the full 568-point height and is moved
    // down by the padding and the banner, so its lower part runs off the bottom of the screen.
    EXPECT_FLOAT_EQ(sheet->contentNode->position().y, 568 - top);
    const float q = sheet->quitSize();
    // Button positions are in the content's own coordinates, so they move down with it and need no
    // banner offset.
    EXPECT_FLOAT_EQ(sheet->quitButton->position().x, 320 - q / 2);
    EXPECT_FLOAT_EQ(sheet->quitButton->position().y, 568 - q / 2);
    EXPECT_FLOAT_EQ(sheet->leftButton->position().x, sheet->leftSize() / 2);
    step(20);
    EXPECT_EQ(sheet->panel->position(), sheet->shownPosition);
    dumpFrame("popup_full_screen_with_banner");
    // White sheet everywhere, the content's band 40 points below the top.
    EXPECT_TRUE(pixelNear(5, 300, {255, 255, 255, 255}, 3));
    EXPECT_TRUE(pixelNear(160, 300, {255, 255, 255, 255}, 3));
    // The label spans 528 to 558 before the shift, so 543 less the shift is its middle row; x =
    // 150 lies within its 100 to 220.
    EXPECT_TRUE(pixelNear(150, 568 - int(top) - 25, {200, 40, 40, 255}, 3));
    // Twenty points from the top is inside the strip kept free for the banner: the sheet's white
    // fills it, but no content does.
    EXPECT_TRUE(pixelNear(150, 568 - 20, {255, 255, 255, 255}, 3));
    sheet->hideStatic();
}

TEST_F(Popup, AFullScreenSheetFollowsTheConsentBannerOnItsNotification) {
    ConsentBanner banner(40);
    auto* sheet = RecordingSheet::create();
    sheet->retain();
    // Registers the sheet for the settings notification; the move further down depends on this
    // call.
    sheet->createGDPRBannerEvent();
    sheet->show(nullptr);
    step(20);
    const float top = ApplicationUtils::getTopPadding();
    EXPECT_FLOAT_EQ(sheet->contentNode->position().y, 568 - top - 40);
    banner.hide();
    // Reset because layout during show() may already have called the update; after this the count
    // is due to the notification alone.
    sheet->bannerUpdates = 0;
    eng::EventDispatcher::instance()->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    EXPECT_EQ(sheet->bannerUpdates, 1);
    EXPECT_FLOAT_EQ(sheet->contentNode->position().y, 568 - top);
    // A card has no top padding to follow.
    auto* card = RecordingPopup::create(&events, 100);
    card->show(nullptr);
    card->updateForBanners();
    // A card's content node also hangs from its top edge, so it stays at the card's own height of
    // 100 whatever the banners do.
    EXPECT_FLOAT_EQ(card->contentNode->position().y, 100);
    card->hideStatic();
    sheet->hideStatic();
    sheet->release();
}

TEST_F(Popup, ASecondListenerRegistrationReplacesTheFirst) {
    auto* sheet = RecordingSheet::create();
    sheet->retain();
    sheet->createGDPRBannerEvent();
    sheet->createGDPRBannerEvent();
    sheet->createAdBannerEvent();
    sheet->createAdBannerEvent();
    auto* dispatcher = eng::EventDispatcher::instance();
    dispatcher->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    // Two registrations, one update: a second listener kept beside the first would make this 2.
    // The ads notification then adds exactly one more, which shows that the two registrations do
    // not replace each other.
    EXPECT_EQ(sheet->bannerUpdates, 1);
    dispatcher->dispatchCustomEvent("did_update_remove_ads_notification");
    EXPECT_EQ(sheet->bannerUpdates, 2);
    // Once the sheet is gone nothing is left listening (a first registration kept would call into
    // freed memory here).
    sheet->release();
    dispatcher->dispatchCustomEvent(GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
    dispatcher->dispatchCustomEvent("did_update_remove_ads_notification");
}

TEST_F(Popup, HideStaticRemovesAtOnceWithoutSoundOrAd) {
    popup->show(nullptr);
    step(20);
    events.clear();
    popup->hideStatic();
    // The same four calls in the same order as an animated hide, but all made before hideStatic()
    // returns, with no frame stepped.
    EXPECT_EQ(events, (Events{"willHide", "delegate willHide", "delegate didHide", "didHide"}));
    EXPECT_EQ(scene()->children().size(), 1u);
    EXPECT_EQ(blocks(), 0);
    EXPECT_EQ(adClosings(), 0u);
    EXPECT_EQ(started("Poum-2.ogg"), 0u);
}

}  // namespace

namespace {

// Touches in frame points (one per pixel here), through the engine's dispatcher.
void tap(const eng::Vec2& at) {
    // Began and ended arrive at the same point with no frame between them, so a tap is complete
    // when this returns.
    auto* dispatcher = eng::EventDispatcher::instance();
    dispatcher->touchBegan(at);
    dispatcher->touchEnded(at);
}

TEST_F(Popup, TouchesOutsideTheCardAreSwallowedAndTheCloseButtonQuits) {
    int beneath = 0;
    auto* button = eng::Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize({320, 568});
    // A full-screen button on the scene itself, below the popup's z-order of 100. The first tap
    // proves that it gets touches, so the later unchanged count means the popup swallowed them.
    button->addClickEventListener([&](eng::Ref*) { ++beneath; });
    scene()->addChild(button);
    tap({10, 10});
    EXPECT_EQ(beneath, 1);

    popup->createQuit();
    popup->show(nullptr);
    step(20);
    tap({10, 10});
    EXPECT_EQ(beneath, 1);
    // A touch beside the card is swallowed but does not dismiss the popup.
    EXPECT_EQ(popup->parent(), scene());

    // The close button: top right of the 256 × 200 card.
    const eng::Vec2 closeAt{160 + 128 - 17.5f, popup->shownPosition.y + 100 - 17.5f};
    // The point is (270.5, 480.1), the middle of the 35-point corner cell. The last event is then
    // the start of the hide, since the slide out still has to run, and the two ad closings are
    // those of a quit.
    tap(closeAt);
    EXPECT_EQ(events.back(), "delegate willHide");
    EXPECT_EQ(adClosings(), 2u);
    step(20);
    EXPECT_EQ(events.back(), "didHide");
}

// While the input block is up (the popup's own slide, or anyone else's), a corner button dims
// under the finger but never clicks; once the block is down the same tap goes through.
TEST_F(Popup, CornerButtonsNeverClickWhileInputIsBlocked) {
    int leftClicks = 0;
    popup->createQuit();
    popup->createLeftButton(IconSprite::IconViewTypeNavigationLeft, [&] { ++leftClicks; });
    // The anchor point in scene coordinates, worked out afresh at each call because the buttons
    // travel with the card during the slide.
    auto centreOf = [](eng::Node* n) { return n->convertToWorldSpaceAR({0, 0}); };

    popup->show(nullptr);
    step(12);  // sliding in: the show holds the block
    ASSERT_EQ(blocks(), 1);
    for (auto* button : {popup->quitButton, popup->leftButton}) tap(centreOf(button));
    EXPECT_EQ(leftClicks, 0);
    // A close tap that got through would have started the hide and logged this.
    EXPECT_EQ(std::count(events.begin(), events.end(), "willHide"), 0);
    step(8);
    ASSERT_EQ(blocks(), 0);

    struct Case {
        const char* what;
        IconSpriteButtonWithHighlightedAlpha* button;
        std::function<bool()> clicked;
    };
    // The order matters: a successful close tap starts the hide, which blocks input and takes the
    // card away, so the left button has to be tried first.
    const Case cases[] = {
        {"left", popup->leftButton, [&] { return leftClicks == 1; }},
        {"close", popup->quitButton, [&] { return !events.empty() && events.back() == "delegate willHide"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Vec2 at = centreOf(c.button);
        // Raises the count by hand to stand for a block held by someone else. It is matched by the
        // end call below; if that were missed, the second tap could not go through.
        InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
        eng::EventDispatcher::instance()->touchBegan(at);
        EXPECT_EQ(c.button->icon->displayedOpacity(), 76);  // pressed look while the finger is down
        // Lifting the finger restores the full opacity but, as the block is up, reports no click.
        eng::EventDispatcher::instance()->touchEnded(at);
        EXPECT_EQ(c.button->icon->displayedOpacity(), 255);
        EXPECT_FALSE(c.clicked());
        InteractionsManager::sharedInstance()->endIgnoringInteractionEvents();
        tap(at);
        EXPECT_TRUE(c.clicked());
    }
    step(20);
    // Reading the popup here is possible because the fixture still holds a reference after the
    // scene has let it go.
    EXPECT_EQ(popup->parent(), nullptr);
}

TEST_F(Popup, TheLeftButtonRunsItsCallbackAndDoesNothingWithoutOne) {
    int runs = 0;
    // Has to pass without effect: a popup has neither button nor callback until createLeftButton()
    // is called.
    popup->leftAction();  // no button, no callback
    popup->createLeftButton(IconSprite::IconViewTypeNavigationLeft, [&] { ++runs; });
    popup->leftAction();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(popup->leftButton->clickCallback);
    // Calls what the button would call on a click, without a touch, so neither layout nor the
    // input block plays a part.
    popup->leftButton->clickCallback(popup->leftButton);
    EXPECT_EQ(runs, 2);
    // The button looks up leftCallback at each click and keeps no copy, so clearing it silences a
    // button that already exists.
    popup->leftCallback = nullptr;
    popup->leftButton->clickCallback(popup->leftButton);
    EXPECT_EQ(runs, 2);
}

}  // namespace

namespace {

// A short screen (375 × 500): cards take 0.7 of the width and lengths the small-screen factor.
class ShortScreenPopup : public eng::testkit::EngineFixture {
  protected:
    ShortScreenPopup() : EngineFixture(375, 500) {}
    void SetUp() override {
        EngineFixture::SetUp();
        // The same preparation as in the taller fixture: the metrics must know this screen before
        // a popup asks for its lengths.
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        writeIconPictures(tempDir());
    }
};

TEST_F(ShortScreenPopup, CardIsSevenTenthsWideAndLengthsShrink) {
    Events events;
    auto* popup = RecordingPopup::create(&events, 150);
    popup->createQuit();
    popup->show(nullptr);
    // The width is 0.7 × 375 = 262.5. Since the recorder cuts off fractions, 263 appears only when
    // the popup rounds before it calls the hook. With no delegate set, layout is the single event.
    EXPECT_EQ(events, Events{"layoutContent 263"});  // round(262.5)
    const float scale = 375.0f / 320.0f;
    // Lengths grow with the width, 375 / 320 = 1.171875, and shrink by 0.84 for the short screen:
    // the 35-point cell becomes 29.4 × 1.171875, about 34.45.
    EXPECT_FLOAT_EQ(popup->quitSize(), scale * (35 * 0.84f));
    EXPECT_FLOAT_EQ(popup->smallMargin, scale * (3 * 0.84f));
    // The inner radius takes a further 0.9: 0.9 × 1.171875 × 13.44 is about 14.18.
    EXPECT_FLOAT_EQ(popup->innerCornerRadius, 0.9f * scale * (16 * 0.84f));
    step(20);
    dumpFrame("popup_short_screen");
    EXPECT_EQ(InteractionsManager::sharedInstance()->ignoreCount, 0);
}

}  // namespace
