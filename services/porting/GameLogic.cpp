/*
 * Keeps play counters in the settings store and combines them with the caller's level data into
 * events and a native-ad request sent through QuarixSdk. The events read the stored counters at
 * the moment of the call, so addGameIn has to run before tj_startgame for a report to count the
 * new attempt.
 */
#include "services/porting/GameLogic.h"

#include "core/metrics/DeviceInfo.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/SettingsStore.h"
#include "services/porting/QuarixSdk.h"

#include <string>

namespace {

const char kGameIn[] = "game_in";
const char kGameSkin[] = "game_skin";
const char kGameArms[] = "game_arms";

// Numbers travel as decimal text, so they reach the Java map as strings and not as boxed integers.
eng::Value decimal(int v) {
    return eng::Value(std::to_string(v));
}

}  // namespace

GameLogic* GameLogic::one = nullptr;

GameLogic* GameLogic::instance() {
    if (!one) one = new GameLogic();
    return one;
}

void GameLogic::addGameIn() {
    eng::SettingsStore& store = eng::SettingsStore::shared();
    // A missing key counts as 0, so the first call stores 1.
    store.setInt(kGameIn, store.getInt(kGameIn, 0) + 1);
    store.flush();
}

int GameLogic::getGameIn() {
    return eng::SettingsStore::shared().getInt(kGameIn, 0);
}

void GameLogic::setGameSkin(int number) {
    eng::SettingsStore::shared().setInt(kGameSkin, number);
    eng::SettingsStore::shared().flush();
}

int GameLogic::getGameSkin() {
    return eng::SettingsStore::shared().getInt(kGameSkin, 1);
}

void GameLogic::setGameArms(int number) {
    eng::SettingsStore::shared().setInt(kGameArms, number);
    eng::SettingsStore::shared().flush();
}

int GameLogic::getGameArms() {
    return eng::SettingsStore::shared().getInt(kGameArms, 1);
}

void GameLogic::tj_startgame(int level, int start) {
    const eng::ValueMap values{
        {"level", decimal(level)},        {"start", decimal(start)},        {"inning", decimal(getGameIn())},
        {"skin", decimal(getGameSkin())}, {"arms", decimal(getGameArms())},
    };
    QuarixSdk::sharedInstance()->event("self_Start", values);
}

void GameLogic::tj_ingame(int level, int time) {
    const eng::ValueMap values{
        {"level", decimal(level)},
        {"inning", decimal(getGameIn())},
        {"time", decimal(time)},
    };
    QuarixSdk::sharedInstance()->event("self_InGame", values);
}

void GameLogic::openMiniVideo() {
    if (instance()->miniVideoDisabled) return;
    eng::log("test---------openvideo");
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    // Both sides of the box derive from the screen width, so it keeps a 5:6 shape. A 640 by 1000
    // screen gives 160 by 192, centred at (544, 900).
    QuarixSdk::sharedInstance()->openOriginAd("mini_video", 0.25f * screen.width, 0.3f * screen.width,
                                              0.85f * screen.width, 0.9f * screen.height);
}

int32_t GameLogic::publisherLevelNumber(int world, int position) {
    // Position 0 becomes 1001 in world 1 and 1 in any other world.
    return world == 1 ? position + 1001 : position + 1;
}

int32_t GameLogic::playSeconds(int32_t now) const {
    // Unsigned subtraction wraps instead of overflowing: start 100 and now 250 give 150, while now
    // 90 gives 4294967286, which the cap turns into 300.
    const uint32_t elapsed = static_cast<uint32_t>(now) - static_cast<uint32_t>(startTime);
    return elapsed > 300u ? 300 : static_cast<int32_t>(elapsed);
}
