#include "engine/platform/SettingsStore.h"
#include "services/porting/GameLogic.h"
#include "tests/services/porting/PortingFixture.h"

namespace {

using porting_test::bridgeCall;
using porting_test::Calls;

// The counters live in the shared settings store of the fixture's folder; each test starts
// without them and with a fresh shared state.
class PlayCounters : public porting_test::Porting {
  protected:
    void SetUp() override {
        Porting::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked for here
        // before the store is touched.
        if (IsSkipped()) return;
        for (const char* key : {"game_in", "game_skin", "game_arms"})
            eng::SettingsStore::shared().deleteKey(key);
        delete GameLogic::one;
        // Without this the next use would reach the deleted object instead of creating a new one.
        // Deleting a null pointer, as in the first test, does nothing.
        GameLogic::one = nullptr;
    }
};

TEST_F(PlayCounters, DefaultsThenStoredValuesThatAnotherReaderOfTheFileSees) {
    EXPECT_EQ(GameLogic::getGameIn(), 0);
    EXPECT_EQ(GameLogic::getGameSkin(), 1);
    EXPECT_EQ(GameLogic::getGameArms(), 1);

    GameLogic::addGameIn();
    GameLogic::addGameIn();
    GameLogic::setGameSkin(12);
    GameLogic::setGameArms(4);
    EXPECT_EQ(GameLogic::getGameIn(), 2);
    EXPECT_EQ(GameLogic::getGameSkin(), 12);
    EXPECT_EQ(GameLogic::getGameArms(), 4);

    // A second store opened on the same path sees the values while the first is still open. The
    // fallback -1 differs from the defaults 0 and 1, so a missing key cannot pass.
    eng::SettingsStore reader(eng::SettingsStore::shared().path());
    EXPECT_EQ(reader.getInt("game_in", -1), 2);
    EXPECT_EQ(reader.getInt("game_skin", -1), 12);
    EXPECT_EQ(reader.getInt("game_arms", -1), 4);
}

TEST_F(PlayCounters, StartEventOfTheFirstLevelEverCountsItAndDefaultsSkinAndArms) {
    // The play is counted before its start event is sent, so the first event reports inning 1 and
    // the second inning 2.
    GameLogic::addGameIn();
    GameLogic::tj_startgame(GameLogic::publisherLevelNumber(0, 0), 0);
    GameLogic::setGameSkin(3);
    GameLogic::setGameArms(2);
    GameLogic::addGameIn();
    // Chapter index 1 and level index 0 give 1001, and the last argument arrives as "start". All
    // values cross as text, not as numbers.
    GameLogic::tj_startgame(GameLogic::publisherLevelNumber(1, 0), 1);
    EXPECT_EQ(
        standin::takeCallLog(),
        (Calls{bridgeCall(
                   "TJCustomEvent",
                   "\"self_Start\", HashMap{String \"arms\"=String \"1\", String \"inning\"=String \"1\", "
                   "String \"level\"=String \"1\", String \"skin\"=String \"1\", "
                   "String \"start\"=String \"0\"}"),
               bridgeCall(
                   "TJCustomEvent",
                   "\"self_Start\", HashMap{String \"arms\"=String \"2\", String \"inning\"=String \"2\", "
                   "String \"level\"=String \"1001\", String \"skin\"=String \"3\", "
                   "String \"start\"=String \"1\"}")}));
}

TEST_F(PlayCounters, InGameEventCarriesLevelInningAndTime) {
    for (int i = 0; i < 5; ++i) GameLogic::addGameIn();
    GameLogic::tj_ingame(37, 42);
    EXPECT_EQ(standin::takeCallLog(),
              Calls{bridgeCall(
                  "TJCustomEvent",
                  "\"self_InGame\", HashMap{String \"inning\"=String \"5\", String \"level\"=String \"37\", "
                  "String \"time\"=String \"42\"}")});
}

TEST(PlayState, LevelNumbersAndPlaySeconds) {
    // The number is 1000 times the first index plus the second plus one: (1, 191) gives 1000 + 191
    // + 1 = 1192.
    EXPECT_EQ(GameLogic::publisherLevelNumber(0, 0), 1);
    EXPECT_EQ(GameLogic::publisherLevelNumber(0, 419), 420);
    EXPECT_EQ(GameLogic::publisherLevelNumber(1, 0), 1001);
    EXPECT_EQ(GameLogic::publisherLevelNumber(1, 191), 1192);

    struct Case {
        int32_t start, now, seconds;
    };
    // A difference from 0 to 299 is returned as it is; a longer or negative one gives 300. In the
    // last row the clock wraps: 4294967296 - 4294967200 = 96 seconds have passed, although plain
    // subtraction would leave the 32-bit range.
    const Case cases[] = {
        {1000, 1042, 42},
        {1000, 1000 + 600, 300},
        {1000, 1300, 300},
        {1000, 1299, 299},
        {1000, 999, 300},               // a clock that went back
        {2147483600, -2147483600, 96},  // 32-bit wrap of the clock
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        GameLogic state;
        state.startTime = c.start;
        EXPECT_EQ(state.playSeconds(c.now), c.seconds);
    }
}

TEST_F(PlayCounters, MiniVideoOpensNearTheTopRightUnlessALevelViewExists) {
    // First use creates the shared state with both flags off.
    eng::LogCapture log;
    GameLogic::openMiniVideo();
    ASSERT_NE(GameLogic::one, nullptr);
    EXPECT_FALSE(GameLogic::one->miniVideoDisabled);
    EXPECT_FALSE(GameLogic::one->resultPanelShown);
    // 1080 × 1920: 270 × 324 centred at (918, 1728) from the bottom left.
    const Calls opened{bridgeCall("openYsAd", "\"mini_video\", 270, 324, 783, 30, 1")};
    // The Java side takes the top left corner: 918 - 270 / 2 = 783 from the left and 1920 - 1728 -
    // 324 / 2 = 30 from the top.
    EXPECT_EQ(standin::takeCallLog(), opened);
    EXPECT_EQ(log.count("test---------openvideo"), 1u);

    log.clear();
    // With the flag set the call ends before both the log line and the Java call.
    GameLogic::instance()->miniVideoDisabled = true;
    GameLogic::openMiniVideo();
    EXPECT_TRUE(standin::takeCallLog().empty());
    EXPECT_TRUE(log.lines().empty());

    GameLogic::instance()->miniVideoDisabled = false;
    // The flag is read at every call, so clearing it is enough to open the video again.
    GameLogic::openMiniVideo();
    EXPECT_EQ(standin::takeCallLog(), opened);
}

}  // namespace
