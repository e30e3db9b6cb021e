// The shell's popups as a player meets them: a screen of the test's size with the metrics, a world
// manager and user of the test's own (tests/ui/world/WidgetWorld.h), the fixture's string tables
// and pictures as the only resources, switches kept in a store file of the test's own, a publisher
// bridge of the test's own with a recording analytics sink and the consent settings presenter, and
// the recording audio back end. `ShellPopupsWithJava` adds the Java stand-ins (the haptics class and
// the porting bridge) in an embedded JVM and skips without one.
#pragma once

#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/java/JavaBridge.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/ui/ImageView.h"
#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/consent/GDPRManager.h"
#include "services/porting/GameLogic.h"
#include "services/porting/QuarixSdk.h"
#include "services/porting/VideoCallBack.h"
#include "services/publisher/VaroManager.h"
#include "tests/engine/java/JvmHarness.h"
#include "tests/ui/world/WidgetWorld.h"
#include "themes/level/Theme.h"
#include "ui/consent/ConsentSettingsPopupPresenter.h"
#include "ui/popup/PopupView.h"
#include "ui/views/NodeWithTopPadding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace shell_test {

using Calls = std::vector<std::string>;

inline std::string bridgeCall(const std::string& method, const std::string& args = "") {
    return "com.zentaro.game.AndroidBridge." + method + "(" + args + ")";
}

// Places and sizes worked out from the screen's metrics, equal to a thousandth of a point.
inline ::testing::AssertionResult near(const eng::Vec2& actual, const eng::Vec2& expected) {
    if (std::fabs(actual.x - expected.x) <= 1e-3f && std::fabs(actual.y - expected.y) <= 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y << ")";
}
inline ::testing::AssertionResult near(const eng::Size& actual, const eng::Size& expected) {
    return near(eng::Vec2(actual.width, actual.height), eng::Vec2(expected.width, expected.height));
}

// The settings manager's fonts are not in the fixture folder: labels use the system font.
inline const char* const kOnSound = "DT8_30c.ogg";
inline const char* const kOffSound = "DT8_29c.ogg";

class ShellPopups : public widget_test::WidgetWorld {
  protected:
    ShellPopups(int width = 320, int height = 568) : WidgetWorld(width, height) {}

    void SetUp() override {
        WidgetWorld::SetUp();
        for (const char* sound : {"Poum-3.ogg", "Poum-2.ogg", kOnSound, kOffSound, "Soundtrack17.ogg"})
            audio->addSound(sound, 0.2f);
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        GameLogic::instance()->resultPanelShown = false;
        eng::Device::clearRecord();
        writeTables();
        writePictures();
        user.coins = 120;

        savedSettings_ = SettingsManager::_instance;
        store_ = std::make_unique<eng::SettingsStore>(tempPath("switches.sqlite"));
        makeSettings();

        GDPRManager* consent = GDPRManager::sharedInstance();
        savedAnalyticsConsent_ = consent->analyticsEnabled;
        consent->analyticsEnabled = true;
        VaroManager::AdMediation mediation;
        mediation.interstitial = [] { return nullptr; };
        mediation.rewarded = [] { return nullptr; };
        mediation.grantConsent = [] {};
        mediation.revokeConsent = [] {};
        VaroManager::setSharedInstance(VaroManager::create(nullptr, nullptr, mediation));
        ConsentSettingsPopupPresenter::install();
        sink = std::make_unique<RecordingAnalyticsSink>(VaroManager::sharedInstance());
        settings->monetization = VaroManager::sharedInstance();
        settings->initialize();
    }
    void TearDown() override {
        // The popups go first, while the settings, the bridge and the store they use still exist.
        scene()->removeAllChildren();
        sink.reset();
        if (SettingsManager::_instance != savedSettings_) delete SettingsManager::_instance;
        SettingsManager::_instance = savedSettings_;
        store_.reset();
        VaroManager::setSharedInstance(nullptr);
        GDPRManager::sharedInstance()->analyticsEnabled = savedAnalyticsConsent_;
        GameLogic::instance()->resultPanelShown = false;
        WidgetWorld::TearDown();
    }

    // A new settings manager over the test's store, as at the next launch (not initialised).
    void makeSettings() {
        if (SettingsManager::_instance != savedSettings_) delete SettingsManager::_instance;
        settings =
            new SettingsManager(*store_, *eng::EventDispatcher::instance(), *SoundManager::sharedInstance(),
                                *LocalizationManager::sharedInstance());
        SettingsManager::_instance = settings;
    }

    // The tables the popups read: "game" (settings and exit), the main one, "general" (consent row).
    void writeTables() {
        std::filesystem::create_directories(tempPath("i18n/game"));
        std::filesystem::create_directories(tempPath("i18n/general"));
        std::ofstream(tempPath("i18n/game/en.json")) << R"({
            "settings.title": "Settings", "settings.music": "Music", "settings.sounds": "Sounds",
            "settings.exit": "Leave the game?", "settings.exit1": "Leave", "settings.exit2": "Keep playing"})";
        std::ofstream(tempPath("i18n/general/en.json"))
            << R"({"general.privacy": "Privacy and data sharing settings of our partners"})";
        writeStrings(
            R"({"settings.haptic": "Haptics", "settings.blood": "Blood", "settings.connect": "Follow us"})");
    }

    // Stand-ins for the pictures that are not in the repository: the two links as blue and purple
    // bars with a light band, the exit buttons as a red and a green rounded plate, a black tick, a
    // white close cross (tinted by the theme), and the five connect icons as discs of their own
    // colours.
    void writePictures() {
        using eng::Color4B;
        const Color4B clear{0, 0, 0, 0};
        std::filesystem::create_directories(tempPath("image"));
        auto bar = [&](const std::string& name, Color4B colour) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 40, 12, [=](int, int y) {
                return y >= 5 && y <= 6 ? Color4B{230, 230, 255, 255} : colour;
            }));
        };
        bar("image/ui_yhxy.png", {40, 90, 200, 255});
        bar("image/ui_yszc.png", {130, 50, 170, 255});
        auto plate = [&](const std::string& name, Color4B colour) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 180, 90, [=](int x, int y) {
                const float cx = std::clamp(x + 0.5f, 20.0f, 160.0f), cy = std::clamp(y + 0.5f, 20.0f, 70.0f);
                return std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= 20.0f ? colour : clear;
            }));
        };
        plate("image/crlk_button.png", {220, 60, 50, 255});
        plate("image/jxyx_button.png", {60, 180, 80, 255});
        ASSERT_TRUE(eng::testkit::writePng(tempPath("IconViewTypeTick.png"), 40, 40, [&](int x, int y) {
            const bool shortArm = x >= 4 && x < 16 && std::abs((y - 22) - (x - 4)) < 4;
            const bool longArm = x >= 14 && x < 37 && std::abs((y - 32) + (x - 14)) < 4;
            return shortArm || longArm ? Color4B{0, 0, 0, 255} : clear;
        }));
        ASSERT_TRUE(eng::testkit::writePng(tempPath("IconViewTypeThinCross.png"), 32, 32, [&](int x, int y) {
            return (std::abs(x - y) < 3 || std::abs(x + y - 31) < 3) ? Color4B{255, 255, 255, 255} : clear;
        }));
        const std::pair<const char*, Color4B> icons[] = {{"facebook.png", {59, 89, 152, 255}},
                                                         {"instagram.png", {225, 48, 108, 255}},
                                                         {"twitter.png", {29, 161, 242, 255}},
                                                         {"youtube.png", {230, 33, 23, 255}},
                                                         {"website.png", {90, 90, 90, 255}}};
        for (const auto& [name, colour] : icons) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 32, 32, [c = colour](int x, int y) {
                return std::hypot(x - 15.5f, y - 15.5f) < 15.0f ? c : Color4B{0, 0, 0, 0};
            }));
        }
    }

    // A level theme of distinct colours, so that every role shows apart on screen (and the rows
    // apart from the white card).
    static std::unique_ptr<Theme> probeTheme() {
        auto theme = std::make_unique<Theme>();
        theme->buttonColor = {0.85f, 0.95f, 0.85f, 1.0f};             // rows at rest: pale green
        theme->backgroundColor = {0.2f, 0.4f, 0.8f, 1.0f};            // pressed: blue
        theme->highlightColor = {1.0f, 192.0f / 255.0f, 0.0f, 1.0f};  // connect row: gold
        theme->setMenuTextColor({0.6f, 0.0f, 0.2f, 1.0f});            // titles: crimson
        return theme;
    }

    // Shows the popup on the running scene and lets it slide in (input free again).
    void showAndSettle(PopupView* popup) {
        popup->show(nullptr);
        step(20);
    }
    // A tap at the middle of the node as it is on screen now.
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        tapAt(centreOnScreen(node));
    }
    void tapAt(const eng::Vec2& at) {
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    }
    static eng::Vec2 centreOnScreen(const eng::Node* node) {
        const eng::Size size = node->contentSize();
        return node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
    }
    // A point of the node's own coordinates, on screen, in whole pixels.
    static eng::Vec2 onScreen(const eng::Node* node, const eng::Vec2& local) {
        return node->convertToWorldSpace(local);
    }
    bool onScene(const eng::Node* node) const {
        const auto& children = scene()->children();
        return std::find(children.begin(), children.end(), node) != children.end();
    }
    // The children of a popup's content container of one kind (touchable pictures, captions), left
    // to right.
    template <typename Kind>
    static std::vector<Kind*> leftToRight(const PopupView* popup) {
        std::vector<Kind*> found;
        for (eng::Node* child : popup->contentNode->children())
            if (auto* node = dynamic_cast<Kind*>(child)) found.push_back(node);
        std::sort(found.begin(), found.end(),
                  [](const Kind* a, const Kind* b) { return a->position().x < b->position().x; });
        return found;
    }
    static std::vector<eng::ImageView*> pictures(const PopupView* popup) {
        return leftToRight<eng::ImageView>(popup);
    }
    // What another reader of the switches' store file sees (absent: `absent`).
    bool stored(const char* key, bool absent) {
        eng::SettingsStore reader(store_->path());
        return reader.getBool(key, absent);
    }
    size_t reportsNamed(const std::string& name) const { return sink->eventsNamed(name).size(); }

    SettingsManager* settings = nullptr;
    std::unique_ptr<RecordingAnalyticsSink> sink;

  private:
    std::unique_ptr<eng::SettingsStore> store_;
    SettingsManager* savedSettings_ = nullptr;
    bool savedAnalyticsConsent_ = true;
};

class ShellPopupsWithJava : public ShellPopups {
  protected:
    ShellPopupsWithJava(int width = 320, int height = 568) : ShellPopups(width, height) {}

    void SetUp() override {
        ShellPopups::SetUp();
        if (HasFatalFailure()) return;
        STANDIN_REQUIRE_JVM();
        standin::reset();
    }
    // Rewarded-video answers from the stand-in's Java threads reach the porting bridge's exported
    // callback; the bridge starts from an empty request table.
    void receiveVideoResults() {
#if defined(ENG_HAS_JNI)
        const JNINativeMethod method{
            const_cast<char*>("VideoCallBack"), const_cast<char*>("(Ljava/lang/String;)V"),
            reinterpret_cast<void*>(&Java_com_zentaro_game_GameJniCallback_VideoCallBack)};
        ASSERT_TRUE(eng::JavaBridge::registerNatives("com.zentaro.game.GameJniCallback", &method, 1));
#endif
        QuarixSdk::sharedInstance()->clearVideoRequests();
        eng::MainThreadQueue::shared().runPending();
    }
    // The Java threads' answers, handled on the main thread.
    void deliver() {
        ASSERT_TRUE(standin::awaitJavaThreads());
        eng::MainThreadQueue::shared().runPending();
    }
    // The porting bridge's and the haptics class's calls since the last look.
    static Calls javaCalls() {
        return standin::takeCallLog();
    }
    static size_t count(const Calls& calls, const std::string& call) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

}  // namespace shell_test
