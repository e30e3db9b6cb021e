/*
 * Follows an ad result along its whole path: a request made with openVideo, a text sent from a
 * Java thread into the native VideoCallBack, and the handling once the main thread runs its queue.
 * The fixture registers the native function with the Java class. Tests script the texts with
 * standin::videoResults before the openVideo call that sets them off, then wait for the Java
 * threads and run the queue. They check which waiting callback gets the number, what is logged and
 * which requests stay waiting.
 */
#include "engine/java/JavaBridge.h"
#include "services/porting/QuarixSdk.h"
#include "services/porting/VideoCallBack.h"
#include "tests/services/porting/PortingFixture.h"

#include <optional>
#include <thread>

#if defined(ENG_HAS_JNI)

namespace {

using porting_test::bridgeCall;
using porting_test::Calls;

// Rewarded-video results sent by the stand-in from a Java thread into the exported VideoCallBack,
// handled when the main thread runs its queue.
class VideoResults : public porting_test::Porting {
  protected:
    void SetUp() override {
        Porting::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the
        // registration below would still run.
        if (IsSkipped()) return;
        // Some JNI headers declare these fields as plain char*, hence the casts on the literals.
        // The signature, one String in and nothing back, has to match the Java native method or
        // registration fails.
        const JNINativeMethod method{
            const_cast<char*>("VideoCallBack"), const_cast<char*>("(Ljava/lang/String;)V"),
            reinterpret_cast<void*>(&Java_com_zentaro_game_GameJniCallback_VideoCallBack)};
        ASSERT_TRUE(eng::JavaBridge::registerNatives("com.zentaro.game.GameJniCallback", &method, 1));
    }

    // A callback that records each result and the thread it ran on.
    QuarixSdk::VideoCallback recorder(std::vector<int>& results) {
        // Keeps a reference to the caller's vector, so the vector has to outlive the request.
        return [this, &results](int result) {
            results.push_back(result);
            threads.push_back(std::this_thread::get_id());
        };
    }

    // Lets the Java threads of earlier calls send their texts; nothing is handled before the main
    // thread runs its queue.
    void deliver() {
        // A failed ASSERT leaves only this helper: the queue is then not run, but the calling test
        // goes on to its own checks.
        ASSERT_TRUE(standin::awaitJavaThreads());
        eng::MainThreadQueue::shared().runPending();
    }

    QuarixSdk* sdk = QuarixSdk::sharedInstance();
    std::vector<std::thread::id> threads;
};

TEST_F(VideoResults, ResultTextsGiveTheirNumberToTheWaitingCallbackOnTheMainThread) {
    struct Case {
        const char* text;
        int result;
    };
    // The number is read from after the first '#': leading blanks are skipped, reading stops at
    // the first character that does not fit, and no digits at all give 0. So "# 3x" gives 3 and
    // "#2#x" gives 2.
    const Case cases[] = {{"gift_mfzs#1", 1},   {"gift_mfzs#0", 0},   {"gift_mfzs#", 0},
                          {"gift_mfzs#2#x", 2}, {"gift_mfzs# 3x", 3}, {"gift_mfzs#-1", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> results;
        standin::videoResults("gift_mfzs", {std::string(c.text)});
        eng::LogCapture log;
        sdk->openVideo("gift_mfzs", recorder(results));
        // The Java threads have finished here but the queue has not run, so an empty `results`
        // shows that the text was queued and not handled on the Java thread.
        ASSERT_TRUE(standin::awaitJavaThreads());
        EXPECT_TRUE(results.empty()) << "handled before the main thread ran its queue";
        eng::MainThreadQueue::shared().runPending();
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{std::string("QuarixSdk::Jni_AdVideoResult,") + c.text});
        EXPECT_FALSE(sdk->isVideoWaiting("gift_mfzs"));
        EXPECT_EQ(standin::takeCallLog(), Calls{bridgeCall("openAd", "\"gift_mfzs\"")});
    }
    // The loop below would pass on an empty list without checking anything.
    ASSERT_FALSE(threads.empty());
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

// One request gets three texts: the first uses up the callback, the second finds its placement
// free again, and the third names a placement that was not asked for.
TEST_F(VideoResults, ASecondResultAndResultsNobodyWaitsForOnlyLog) {
    std::vector<int> results;
    standin::videoResults("double_mfzs", {std::string("double_mfzs#1"), std::string("double_mfzs#1"),
                                          std::string("skin_mfzs#1")});
    eng::LogCapture log;
    sdk->openVideo("double_mfzs", recorder(results));
    deliver();
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"QuarixSdk::Jni_AdVideoResult,double_mfzs#1",
                                                     "QuarixSdk::Jni_AdVideoResult,double_mfzs#1",
                                                     "QuarixSdk::Jni_AdVideoResult,skin_mfzs#1"}));
}

TEST_F(VideoResults, MalformedTextsAreLoggedAndLeaveTheRequestWaiting) {
    struct Case {
        std::optional<std::string> text;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {std::string("skin_mfzs"),
         {"QuarixSdk::Jni_AdVideoResult,skin_mfzs",
          "QuarixSdk::Jni_AdVideoResult,no result in skin_mfzs: ignored"}},
        {std::string(""), {"QuarixSdk::Jni_AdVideoResult,"}},
        {std::nullopt, {"QuarixSdk::Jni_AdVideoResult,"}},
    };
    std::vector<int> results;
    sdk->openVideo("skin_mfzs", recorder(results));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("null"));
        standin::videoResults("skin_mfzs", {c.text});
        // Asking again keeps the first request; the Java side still hears of it.
        sdk->openVideo("skin_mfzs", [](int) { ADD_FAILURE() << "a dropped request was called"; });
        // Starting the capture after openVideo loses nothing, because the result lines are logged
        // only when deliver runs the queue.
        eng::LogCapture log;
        deliver();
        EXPECT_EQ(log.lines(), c.logged);
        EXPECT_TRUE(results.empty());
        EXPECT_TRUE(sdk->isVideoWaiting("skin_mfzs"));
    }
    // The waiting request still gets the next real result.
    standin::videoResults("skin_mfzs", {std::string("skin_mfzs#1")});
    sdk->openVideo("skin_mfzs", [](int) { ADD_FAILURE() << "a dropped request was called"; });
    deliver();
    EXPECT_EQ(results, std::vector<int>{1});
    // One call before the loop, three in it and one after it: dropped requests reach Java too.
    EXPECT_EQ(standin::takeCallLog(), Calls(5, bridgeCall("openAd", "\"skin_mfzs\"")));
}

// The second request is dropped, yet its openAd call brings the result, which goes to the first
// callback.
TEST_F(VideoResults, TheFirstOfTwoRequestsKeepsThePlacement) {
    std::vector<int> first, second;
    sdk->openVideo("dj_mfzs", recorder(first));
    standin::videoResults("dj_mfzs", {std::string("dj_mfzs#1")});
    sdk->openVideo("dj_mfzs", recorder(second));
    deliver();
    EXPECT_EQ(first, std::vector<int>{1});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(standin::takeCallLog(), Calls(2, bridgeCall("openAd", "\"dj_mfzs\"")));
}

TEST_F(VideoResults, ARequestMadeByTheCallbackItselfIsRemovedWhenItReturns) {
    std::vector<int> again;
    int calls = 0;
    standin::videoResults("gift_mfzs", {std::string("gift_mfzs#1")});
    sdk->openVideo("gift_mfzs", [&](int) {
        ++calls;
        // The placement is still taken by the outer request while its callback runs, so this one
        // reaches Java but leaves nothing waiting afterwards.
        sdk->openVideo("gift_mfzs", recorder(again));
    });
    deliver();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(sdk->isVideoWaiting("gift_mfzs"));
    EXPECT_EQ(standin::takeCallLog(), Calls(2, bridgeCall("openAd", "\"gift_mfzs\"")));
    // The inner request's result finds nobody.
    sdk->Jni_AdVideoResult("gift_mfzs#1");
    EXPECT_TRUE(again.empty());
}

TEST_F(VideoResults, AWithdrawnRequestIsNeverCalledAndFreesItsPlacement) {
    // Only the addresses of these two count: they mark which requests belong together for
    // withdrawVideos.
    int screenA = 0, screenB = 0;
    bool goneCalled = false;
    std::vector<int> otherPlacement, later;
    sdk->openVideo(
        "skin_mfzs", [&](int) { goneCalled = true; }, &screenA);
    sdk->openVideo("gift_mfzs", recorder(otherPlacement), &screenB);
    sdk->withdrawVideos(&screenA);
    EXPECT_FALSE(sdk->isVideoWaiting("skin_mfzs"));
    EXPECT_TRUE(sdk->isVideoWaiting("gift_mfzs"));

    // Both texts are sent by the single skin_mfzs request below, so the gift_mfzs callback is
    // answered without another call for its placement.
    standin::videoResults("skin_mfzs", {std::string("skin_mfzs#1"), std::string("gift_mfzs#1")});
    sdk->openVideo("skin_mfzs", recorder(later));
    // The withdrawn request's result arrives late and goes to the new request.
    deliver();
    EXPECT_FALSE(goneCalled);
    EXPECT_EQ(later, std::vector<int>{1});
    EXPECT_EQ(otherPlacement, std::vector<int>{1});
    // Withdrawing without an owner or with one that asked nothing changes nothing.
    sdk->openVideo("double_mfzs", [](int) {});
    sdk->withdrawVideos(nullptr);
    sdk->withdrawVideos(&screenB);
    EXPECT_TRUE(sdk->isVideoWaiting("double_mfzs"));
    // Uses up the last waiting request, since the SDK object is shared and not made by this test.
    sdk->Jni_AdVideoResult("double_mfzs#0");
}

}  // namespace

#endif
