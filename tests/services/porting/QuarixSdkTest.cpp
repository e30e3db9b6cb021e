#include "services/porting/QuarixSdk.h"
#include "tests/services/porting/PortingFixture.h"

#include <functional>
#include <optional>

namespace {

using porting_test::bridgeCall;
using porting_test::Calls;
using Lines = std::vector<std::string>;

class Bridge : public porting_test::Porting {
  protected:
    // The same shared object whose waiting video requests the base fixture clears before each
    // test, so the openVideo row cannot affect a later one.
    QuarixSdk* sdk = QuarixSdk::sharedInstance();
};

TEST_F(Bridge, EachCallReachesItsJavaMethodWithItsArgumentsAndLogLine) {
    struct Case {
        const char* what;
        std::function<void(QuarixSdk*)> call;
        Calls javaCalls;
        Lines logged;
    };
    // Names do not always match: openVideo goes to Java's openAd, but without the log line of
    // openAd itself, and openProtocol calls openPrivacyPolicy. The toast text contains a four-byte
    // UTF-8 sequence, which JNI's modified UTF-8 encodes differently, so it must be converted to
    // arrive unchanged.
    const Case cases[] = {
        {"openAd",
         [](QuarixSdk* s) { s->openAd("level_win"); },
         {bridgeCall("openAd", "\"level_win\"")},
         {"QuarixSdk::openAd,name=level_win"}},
        {"closeAd",
         [](QuarixSdk* s) { s->closeAd("load_msg"); },
         {bridgeCall("closeAd", "\"load_msg\"")},
         {"QuarixSdk::closeAd,name=load_msg"}},
        {"openVideo",
         [](QuarixSdk* s) { s->openVideo("dj_mfzs", [](int) {}); },
         {bridgeCall("openAd", "\"dj_mfzs\"")},
         {}},
        {"startLevel", [](QuarixSdk* s) { s->startLevel("12"); }, {bridgeCall("startLevel", "\"12\"")}, {}},
        {"finishLevel",
         [](QuarixSdk* s) { s->finishLevel("12", "0"); },
         {bridgeCall("finishLevel", "\"12\", \"0\"")},
         {}},
        {"failLevel",
         [](QuarixSdk* s) { s->failLevel("1001", "0"); },
         {bridgeCall("failLevel", "\"1001\", \"0\"")},
         {}},
        {"event text",
         [](QuarixSdk* s) { s->event("app_home_show", "1"); },
         {bridgeCall("TJCustomEvent", "\"app_home_show\", \"1\"")},
         {}},
        {"openExitGame", [](QuarixSdk* s) { s->openExitGame(); }, {bridgeCall("openExitGame")}, {}},
        {"openMoreGame", [](QuarixSdk* s) { s->openMoreGame(); }, {bridgeCall("openMoreGame")}, {}},
        {"openProtocol",
         [](QuarixSdk* s) { s->openProtocol(); },
         {bridgeCall("openPrivacyPolicy")},
         {"QuarixSdk::openProtocol"}},
        {"openUserAgreement",
         [](QuarixSdk* s) { s->openUserAgreement(); },
         {bridgeCall("openUserAgreement")},
         {"QuarixSdk::openUserAgreement"}},
        {"showToast",
         [](QuarixSdk* s) { s->showToast("\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"); },
         {bridgeCall("showToast", "\"\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80\"")},
         {"QuarixSdk::showToast,name=\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80"}},
        {"setFirstLaunchEvent",
         [](QuarixSdk* s) {
             // This call neither reaches Java nor logs, so both expected lists are empty.
             s->setFirstLaunchEvent({{"a", "b"}});
         },
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each row keeps the lines of earlier calls out of the comparison.
        eng::LogCapture log;
        c.call(sdk);
        EXPECT_EQ(standin::takeCallLog(), c.javaCalls);
        EXPECT_EQ(log.lines(), c.logged);
    }
}

TEST_F(Bridge, QuestionsAnswerWhatTheJavaSideSays) {
    // Asking for both answers shows that the result comes from Java and is not a constant.
    for (bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        const char* text = answer ? "true" : "false";
        // A scripted answer is found by the method name and its arguments joined with colons, so
        // it holds for this placement only.
        standin::answer("isAdReady:skin_mfzs", text);
        standin::answer("isAdBeOpenInLevel:level_win:7", text);
        standin::answer("isSupportExit", text);
        standin::answer("isMoreGameBtn", text);
        eng::LogCapture log;
        EXPECT_EQ(sdk->isAdReady("skin_mfzs"), answer);
        EXPECT_EQ(sdk->isAdBeOpenInLevel("level_win", 7), answer);
        EXPECT_EQ(sdk->isSupportExit(), answer);
        EXPECT_EQ(sdk->isMoreGameBtn(), answer);
        EXPECT_EQ(standin::takeCallLog(), (Calls{bridgeCall("isAdReady", "\"skin_mfzs\""),
                                                 bridgeCall("isAdBeOpenInLevel", "\"level_win\", 7"),
                                                 bridgeCall("isSupportExit"), bridgeCall("isMoreGameBtn")}));
        // Of the four questions only this one writes a log line.
        EXPECT_EQ(log.lines(), Lines{"QuarixSdk::isAdBeOpenInLevel,name=level_win,level=7"});
    }
    // Another placement or level was not scripted: false.
    EXPECT_FALSE(sdk->isAdReady("gift_mfzs"));
    EXPECT_FALSE(sdk->isAdBeOpenInLevel("level_win", 8));
}

TEST_F(Bridge, ChannelIsTheJavaTextAndEmptyForNull) {
    standin::answer("getChannel", std::string("xiaomi"));
    EXPECT_EQ(sdk->getChannel(), "xiaomi");
    // Here nullopt plays a Java null, which must become an empty string.
    standin::answer("getChannel", std::nullopt);
    EXPECT_EQ(sdk->getChannel(), "");
    EXPECT_EQ(standin::takeCallLog(), Calls(2, bridgeCall("getChannel")));
}

TEST_F(Bridge, WithoutTheJavaClassCallsLogAndAnswerDefaults) {
    // The answers are scripted as true and "xiaomi", so the false and empty results below can only
    // come from the class not being usable.
    standin::answer("isAdReady:skin_mfzs", "true");
    standin::answer("isSupportExit", "true");
    standin::answer("getChannel", std::string("xiaomi"));
    // The class is tried in two states, and both must end in the same defaults.
    for (const char* mode : {"empty", "missing"}) {
        SCOPED_TRACE(mode);
        standin::classMode("com.zentaro.game.AndroidBridge", mode);
        eng::LogCapture log;
        EXPECT_FALSE(sdk->isAdReady("skin_mfzs"));
        EXPECT_FALSE(sdk->isSupportExit());
        EXPECT_EQ(sdk->getChannel(), "");
        sdk->openAd("banner");
        // One line for each of the four calls above, including openAd, which has no answer to
        // give.
        EXPECT_EQ(log.count("not found"), 4u);
        // Cleared so that the next count covers the map event alone, which reports the failure
        // with a message of its own.
        log.clear();
        sdk->event("ad_video_ready", eng::ValueMap{{"ad_pos", eng::Value("skin_mfzs")}});
        EXPECT_EQ(log.count("QuarixSdk::event,jni not found"), 1u);
        EXPECT_TRUE(standin::takeCallLog().empty());
    }
    standin::classMode("com.zentaro.game.AndroidBridge", "present");
}

TEST_F(Bridge, JavaExceptionsAreClearedAndTheAnswerIsTheDefault) {
    // The answer is scripted as true as well, so the false below shows that an exception outweighs
    // it.
    standin::answer("isAdReady:skin_mfzs", "true");
    standin::answer("throw:isAdReady", "no network");
    standin::answer("throw:TJCustomEvent", "no network");
    eng::LogCapture log;
    EXPECT_FALSE(sdk->isAdReady("skin_mfzs"));
    // JNI permits very few calls while an exception is pending, so this second call can run
    // properly only if the first exception was cleared.
    sdk->event("ad_video_ready", eng::ValueMap{{"ad_pos", eng::Value("skin_mfzs")}});
    EXPECT_EQ(log.count("threw"), 2u);
    // The bridge is still usable afterwards.
    sdk->closeAd("banner");
    // Only the last entry is compared, so it does not matter whether the calls that threw were
    // logged too.
    EXPECT_EQ(standin::takeCallLog().back(), bridgeCall("closeAd", "\"banner\""));
}

// ---- Native ad boxes ---------------------------------------------------------------------------

TEST_F(Bridge, NativeAdBoxGoesOverInPixelsFromTheTopLeft) {
    struct Case {
        const char* name;
        float designWidth, designHeight;
        float w, h, x, y;
        std::string javaArgs;
    };
    // The given x and y are the centre of the box, with y counted from the bottom, while Java gets
    // the top left corner. In the first row that is 200 - 100 / 2 = 150 from the left and 1920 -
    // 300 - 50 / 2 = 1595 from the top.
    const Case cases[] = {
        // One design point per pixel.
        {"load_msg", 1080, 1920, 100, 50, 200, 300, "\"load_msg\", 100, 50, 150, 1595"},
        // Half the pixels: everything doubles; the top is measured from the top edge.
        {"load_msg", 540, 960, 135, 60, 270, 240, "\"load_msg\", 270, 120, 405, 1380"},
        // The home screen's ad takes the form with one more argument, 1; only this exact name does.
        {"mini_video", 1080, 1920, 100, 50, 200, 300, "\"mini_video\", 100, 50, 150, 1595, 1"},
        {"Mini_Video", 1080, 1920, 100, 50, 200, 300, "\"Mini_Video\", 100, 50, 150, 1595"},
        // Fractions are cut toward zero, also below zero.
        {"load_msg", 1080, 1920, 10.9f, 20.9f, 2.0f, 1915.5f, "\"load_msg\", 10, 20, -3, -5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.designWidth));
        // The design size sets the scale and must be in place before the call. At 540 × 960 a
        // point is two pixels: the left edge is (270 - 67.5) × 2 = 405 and the top (960 - 240 -
        // 30) × 2 = 1380.
        setDesignSize(c.designWidth, c.designHeight);
        // The cut comes after the whole calculation. In the last row the left edge is 2 - 5.45 =
        // -3.45, sent as -3, and the top is 1920 - 1915.5 - 10.45 = -5.95, sent as -5, where
        // rounding down would give -4 and -6.
        sdk->openOriginAd(c.name, c.w, c.h, c.x, c.y);
        EXPECT_EQ(standin::takeCallLog(), Calls{bridgeCall("openYsAd", c.javaArgs)});
    }
}

TEST_F(Bridge, NativeAdBoxLogsWhatItWasGivenTheFrameAndWhatItSends) {
    eng::LogCapture log;
    // At one point per pixel the size is the same in the first and last line, so only the move
    // from centre to corner shows.
    sdk->openOriginAd("load_msg", 100, 50, 200, 300);
    EXPECT_EQ(
        log.lines(),
        (Lines{"QuarixSdk::openOriginAd,name=load_msg,width=100.000000,height=50.000000,x=200.000000,y=300."
               "000000",
               "QuarixSdk::openOriginAd,WinSize,width=1080.000000,height=1920.000000",
               "QuarixSdk::openOriginAd_Screen,name=load_msg,width=100.000000,height=50.000000,x=150.000000,"
               "y=1595.000000"}));
}

// ---- Events with maps --------------------------------------------------------------------------

TEST_F(Bridge, MapEventsArriveAsHashMapsOfBoxedValues) {
    // Float and double stay apart on the Java side: 1.5f becomes a Float and 0.25 a Double. The
    // kinds in the last group are left out together with their keys.
    eng::ValueMap values{
        {"ad_pos", eng::Value("skin_mfzs")},
        {"count", eng::Value(-3)},
        {"scale", eng::Value(1.5f)},
        {"ratio", eng::Value(0.25)},
        {"won", eng::Value(true)},
        {"floats", eng::Value(eng::ValueVector{eng::Value(2.5f), eng::Value(0.5f)})},
        {"mixed", eng::Value(eng::ValueVector{eng::Value(1), eng::Value("x"), eng::Value(false),
                                              eng::Value(3.0), eng::Value(7u), eng::Value(eng::ValueMap{})})},
        // Kinds that do not cross.
        {"unsigned", eng::Value(7u)},
        {"nested", eng::Value(eng::ValueMap{{"a", eng::Value(1)}})},
        {"none", eng::Value()},
        {"byte", eng::Value(static_cast<unsigned char>(4))},
        {"intKeys", eng::Value(eng::ValueMapIntKey{{1, eng::Value(1)}})},
    };
    // Inside a list, too, a value that cannot cross is dropped without a placeholder: "mixed" has
    // six elements here and four in Java, so later positions may shift.
    const std::string map =
        "HashMap{String \"ad_pos\"=String \"skin_mfzs\", String \"count\"=Integer -3, "
        "String \"floats\"=ArrayList[Float 2.5, Float 0.5], "
        "String \"mixed\"=ArrayList[Integer 1, String \"x\", Boolean false, Double 3.0], "
        "String \"ratio\"=Double 0.25, String \"scale\"=Float 1.5, String \"won\"=Boolean true}";
    // Both events run inside the helper, so a JNI warning during any of the conversions fails the
    // test even if the resulting text is right.
    std::string warnings = standin::jniWarningsDuring([&] {
        eng::LogCapture log;
        sdk->event("self_Start", values);
        // The same map with a number: it arrives as a third argument after the map, not as an
        // entry in it.
        sdk->event("self_InGame", values, 300);
        EXPECT_TRUE(log.lines().empty());
    });
    EXPECT_EQ(warnings, "");
    EXPECT_EQ(standin::takeCallLog(),
              (Calls{bridgeCall("TJCustomEvent", "\"self_Start\", " + map),
                     bridgeCall("TJCustomEvent", "\"self_InGame\", " + map + ", 300")}));
    // No local reference to a crossed string is left behind.
    EXPECT_EQ(standin::liveCrossedObjects(), 0);
}

TEST_F(Bridge, AnEmptyMapIsAnEmptyHashMap) {
    // The event is still sent when there is nothing in the map, and Java receives an empty map
    // rather than null.
    sdk->event("ad_video_ready", eng::ValueMap{});
    EXPECT_EQ(standin::takeCallLog(), Calls{bridgeCall("TJCustomEvent", "\"ad_video_ready\", HashMap{}")});
}

// ---- Local helpers -----------------------------------------------------------------------------

TEST(QuarixSdkSplit, SplitsAtEverySeparatorKeepingEmptyPieces) {
    struct Case {
        std::string text;
        const char* separator;
        std::vector<std::string> pieces;
    };
    // Each separator adds one piece, so "a#" gives "a" and an empty piece, and "#" alone gives two
    // empty ones. Empty text gives no pieces at all, and neither does an empty or null separator,
    // even when there is text. A longer separator such as "::" is matched as a whole.
    const Case cases[] = {
        {"a#b", "#", {"a", "b"}},         {"a#", "#", {"a", ""}}, {"#", "#", {"", ""}}, {"a", "#", {"a"}},
        {"a#b#c", "#", {"a", "b", "c"}},  {"", "#", {}},          {"a#b", "", {}},      {"a#b", nullptr, {}},
        {"a::b::", "::", {"a", "b", ""}},
    };
    for (const auto& c : cases) {
        // The null separator is replaced for the trace, because appending a null pointer to a
        // std::string is undefined.
        SCOPED_TRACE(c.text + " / " + (c.separator ? c.separator : "null"));
        EXPECT_EQ(QuarixSdk::SplitString(c.text, c.separator), c.pieces);
    }
}

TEST(QuarixSdkSplit, NullOrEmptyTextIsNull) {
    EXPECT_TRUE(QuarixSdk::CharIsNull(nullptr));
    EXPECT_TRUE(QuarixSdk::CharIsNull(""));
    // A single space counts as text; nothing is trimmed.
    EXPECT_FALSE(QuarixSdk::CharIsNull(" "));
}

TEST_F(Bridge, BannerHeightFollowsTheScreenWidthOnce) {
    setDesignSize(540, 960);
    // The fixture has already recorded the width of 1080, so the new size must be recorded before
    // the height is asked for.
    recordScreen();
    // For a width of 540 this is about 84.5.
    EXPECT_FLOAT_EQ(QuarixSdk::getBannerHeight(), 540 * 1.7778f * 100 / 1136);
    setDesignSize(1080, 1920);
    recordScreen();
    // A new calculation for 1080 would give about 169, so the first result is kept. The test
    // therefore needs its own first call to be the one that fixes the value.
    EXPECT_FLOAT_EQ(QuarixSdk::getBannerHeight(), 540 * 1.7778f * 100 / 1136);
}

}  // namespace
