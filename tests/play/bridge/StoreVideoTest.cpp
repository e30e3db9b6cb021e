// The two in-level stores against the Java stand-ins: only a watched video (result 1) uses the
// power-up or skips, a store gone before the answer is never called back, and the power-up
// button's place on the "xiaomi" channel.
#include "engine/base/MainThreadQueue.h"
#include "engine/java/JavaBridge.h"
#include "model/levels/LevelDescriptor.h"
#include "play/powerup/PowerUpStoreView.h"
#include "play/powerup/PowerUpView.h"
#include "play/skip/SkipHintStoreView.h"
#include "play/skip/SkipView.h"
#include "services/porting/QuarixSdk.h"
#include "services/porting/VideoCallBack.h"
#include "tests/engine/java/JvmHarness.h"
#include "tests/play/view/LevelStoresFixture.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"

#include <optional>

namespace {

using namespace stores_test;

const char kSwordLevel[] =
    R"({"poly": [{"t": 0, "ki": true, "ce": [-150, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 0},
                 {"t": 0, "ce": [100, 0], "p": [[0, -50, 0, 50]], "v": [0, 0], "i": 1}]})";

// Runs a store's video request from tap to answer: the test scripts the Java side, opens a store
// through the view, asks for the video, then calls deliver to bring the result back to the main
// thread.
class StoreVideo : public LevelStoresOf<440, 570> {
  protected:
    void SetUp() override {
        LevelStoresOf::SetUp();
        // A failed ASSERT in the base SetUp returns only from there, so the failure is checked
        // before the view is touched.
        if (HasFatalFailure()) return;
        STANDIN_REQUIRE_JVM();
        standin::reset();
#if defined(ENG_HAS_JNI)
        // Binds the Java native method to the C++ function. The signature means one String
        // argument and no return value, and has to match the Java declaration. The casts are there
        // because the JNI struct takes non-const char pointers.
        const JNINativeMethod method{
            const_cast<char*>("VideoCallBack"), const_cast<char*>("(Ljava/lang/String;)V"),
            reinterpret_cast<void*>(&Java_com_zentaro_game_GameJniCallback_VideoCallBack)};
        ASSERT_TRUE(eng::JavaBridge::registerNatives("com.zentaro.game.GameJniCallback", &method, 1));
#endif
        QuarixSdk::sharedInstance()->clearVideoRequests();
        // The queue is shared by the whole process, so callbacks left by an earlier test are run
        // off before this level is set up.
        eng::MainThreadQueue::shared().runPending();
        view->showPowerUpButton = true;
        view->par = 2;
        next.position = 1;
        level.nextLevel = &next;
        view->levelDescriptor = &level;
        view->updateButtonVisibility();
        load(kSwordLevel);
    }
    void TearDown() override {
        QuarixSdk::sharedInstance()->clearVideoRequests();
        // The view points at a descriptor owned by this test object, so the pointer is cleared
        // while that descriptor still exists.
        if (view) view->levelDescriptor = nullptr;
        // Takes the scripted channel back, so a later test does not inherit it.
        standin::answer("getChannel", std::nullopt);
        LevelStoresOf::TearDown();
    }
    // The order matters: the Java threads must finish first, because a result queued after
    // runPending would stay undelivered.
    void deliver() {
        ASSERT_TRUE(standin::awaitJavaThreads());
        eng::MainThreadQueue::shared().runPending();
    }
    // Returns the first direct child of the scene that is a Store, or null if there is none, which
    // the tests read as the store being closed.
    template <class Store>
    Store* shown() const {
        for (eng::Node* child : scene()->children()) {
            if (auto* s = dynamic_cast<Store*>(child)) return s;
        }
        return nullptr;
    }
    LevelDescriptor level, next;
};

TEST_F(StoreVideo, OnlyAWatchedVideoArmsThePowerUpAndReportsIt) {
    struct Case {
        const char* what;
        const char* ready;
        std::optional<std::string> answer;
        bool armed;
    };
    // The number after the # is the result: 0 for closed early, -1 for failed, 1 for watched. The
    // first case has no answer because no video is ready to play.
    const Case cases[] = {{"not ready", "false", std::nullopt, false},
                          {"closed early", "true", std::string("dj_mfzs#0"), false},
                          {"failed", "true", std::string("dj_mfzs#-1"), false},
                          {"watched", "true", std::string("dj_mfzs#1"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Events are counted per case, so those of the case before must go.
        sink.clear();
        standin::answer("isAdReady:dj_mfzs", std::string(c.ready));
        if (c.answer) standin::videoResults("dj_mfzs", {*c.answer});
        view->powerUpView->buttonAction();
        PowerUpStoreView* store = shown<PowerUpStoreView>();
        ASSERT_TRUE(store);
        step(30);
        store->useRewarded();
        deliver();
        step(30);
        EXPECT_EQ(view->activePowerUp, c.armed ? PowerUpTypeGoldenKatana : 0);
        EXPECT_EQ(sink.eventsNamed("RV Power Up").size(), c.armed ? 1u : 0u);
        // Left open unless the video was watched; the stock stays 0 after the use.
        EXPECT_EQ(shown<PowerUpStoreView>() != nullptr, !c.armed);
        EXPECT_EQ(katana.count, 0);
        // A store left open would be found by shown in the next case in place of the new one.
        if (PowerUpStoreView* open = shown<PowerUpStoreView>()) {
            open->quitAction();
            step(30);
        }
        // Disarms the power-up, so that a case placed after the watched one would still start from
        // 0.
        view->activePowerUp = 0;
    }
}

TEST_F(StoreVideo, AStoreClosedBeforeTheAnswerIsNeverCalledBack) {
    standin::answer("isAdReady:dj_mfzs", std::string("true"));
    // The scripted result is a watched video, which would arm the power-up if the store were still
    // there to receive it.
    standin::videoResults("dj_mfzs", {std::string("dj_mfzs#1")});
    view->powerUpView->buttonAction();
    PowerUpStoreView* store = shown<PowerUpStoreView>();
    ASSERT_TRUE(store);
    step(30);
    store->useRewarded();
    // Quitting has to come before deliver, since this test is about an answer that finds its store
    // gone.
    store->quitAction();
    step(30);
    EXPECT_FALSE(shown<PowerUpStoreView>());
    deliver();
    step(2);
    EXPECT_EQ(view->activePowerUp, 0);
    EXPECT_TRUE(sink.eventsNamed("RV Power Up").empty());
    // The request itself must be gone too, not just its effect on the view.
    EXPECT_FALSE(QuarixSdk::sharedInstance()->isVideoWaiting("dj_mfzs"));
}

// No stored skip: the video skips, and the skip count stays as it was.
TEST_F(StoreVideo, AWatchedSkipVideoCompletesTheLevelWithoutSpendingASkip) {
    // Skipping uses its own video name, skin_mfzs, where the power-up store uses dj_mfzs.
    standin::answer("isAdReady:skin_mfzs", std::string("true"));
    standin::videoResults("skin_mfzs", {std::string("skin_mfzs#1")});
    view->skipView->skipAction();
    SkipHintStoreView* store = shown<SkipHintStoreView>();
    ASSERT_TRUE(store);
    step(30);
    store->skipRewarded();
    deliver();
    // Both events are expected straight after the answer, while the completed state is checked
    // only after 30 more steps.
    EXPECT_EQ(sink.eventsNamed("RV skip").size(), 1u);
    EXPECT_EQ(sink.eventsNamed("Skip Used").size(), 1u);
    step(30);
    EXPECT_TRUE(view->skipCompleted);
    EXPECT_TRUE(view->levelDone);
    EXPECT_EQ(user.skips, 0);
}

TEST_F(StoreVideo, TheButtonSitsFiftyPointsHigherOnTheXiaomiChannel) {
    const float pw = view->powerUpView->getFrame().size.width;
    standin::answer("getChannel", std::string("xiaomi"));
    view->powerUpView->setFrame(eng::Rect(0, 0, pw, pw));
    EXPECT_EQ(view->powerUpView->button->position(), Vec2(50, 290));
    // The same frame is set again under another channel, so setFrame must place the button anew
    // even when the size is unchanged: y goes from 290 back to 240, a difference of 50.
    standin::answer("getChannel", std::string("other"));
    view->powerUpView->setFrame(eng::Rect(0, 0, pw, pw));
    EXPECT_EQ(view->powerUpView->button->position(), Vec2(50, 240));
}

}  // namespace
