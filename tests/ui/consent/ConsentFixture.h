#pragma once

#include "core/input/InteractionsManager.h"
#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/ScrollView.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "ui/consent/ConsentSettingsPopupPresenter.h"
#include "ui/consent/GDPRManagerPopup.h"
#include "ui/consent/GDPRManagerPopupPage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace consent_test {

// The "gdpr" table of the tests: short texts, the formatted ones with the application name.
inline std::map<std::string, std::string> fixtureTexts() {
    return {
        {"main.title", "Welcome to %s"},
        {"main.description", "%s uses your data to show ads and to learn how the game is played."},
        {"main.yes", "Accept"},
        {"main.no", "Manage data settings"},
        {"explanation.title", "How %s uses your data"},
        {"explanation.description", "With your consent we and our partners process data to:"},
        {"explanation.1", "Show ads that fit your interests."},
        {"explanation.2", "Measure how ads perform."},
        {"explanation.3", "Understand how the game is played, to make it better."},
        {"explanation.yes", "Accept all"},
        {"explanation.no", "Settings"},
        {"warning.description", "Without your consent %s will show ads that are less relevant to you."},
        {"warning.yes", "Back"},
        {"warning.no", "Confirm"},
        {"settings.description", "Choose what data you share. You can change this at any time."},
        {"settings.analytics", "Analytics"},
        {"settings.advertising", "Advertising"},
        {"settings.text", "The privacy policies of our partners:"},
        {"settings.yes", "Save"},
        {"settings.no", "Back"},
        {"banner.description", "You refused data sharing. Tap to change your choice."},
    };
}

// An application object that records the links it is asked to open.
class LinkRecordingApplication : public eng::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    bool openURL(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// A 1080 × 1920 screen (one point a pixel) with the metrics initialised, the fixture texts and
// generated pictures in the test's folder (the shared store opens there too), a recording audio
// back end, the shared consent manager set as a launch would set it, and a bridge of the test's own
// (shared, with a counting ad mediation) whose consent settings open through the popup presenter.
class Consent : public eng::testkit::EngineFixture {
  protected:
    Consent() : EngineFixture(1080, 1920) {}

    void SetUp() override {
        EngineFixture::SetUp();
        // The test's folder is the resource root: its texts and pictures, not the game's.
        ownRoot_.emplace(tempDir());
        DeviceInfo::getInstance()->init(eng::Size(1080, 1920));
        ScreenManager::sharedInstance()->initialize();
        writeTexts(fixtureTexts());
        writePictures();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio = backend.get();
        for (const char* sound : {"Poum-3.ogg", "Poum-2.ogg", "DT8_30c.ogg", "DT8_29c.ogg"}) audio->addSound(sound, 0.2f);
        eng::AudioEngine::useBackend(std::move(backend));
        InteractionsManager::sharedInstance()->ignoreCount = 0;

        GDPRManager* m = GDPRManager::sharedInstance();
        saved_ = *m;
        m->applicationName = "Sword Cut";
        m->analyticsPartners = {"Adjust", "Facebook", "Firebase", "GameAnalytics"};
        m->advertisingPartners = {"AppLovin", "AdMob", "Ironsource", "Unity Ads", "Facebook", "InMobi",
                                  "Smaato",   "Nend",  "Tiktok",     "Vungle",    "Mintegral", "Fyber",
                                  "Verizon"};
        m->privacyLinks = {"https://privacy.example/google", "https://privacy.example/adjust",
                           "https://privacy.example/applovin"};
        m->analyticsEnabled = m->advertisingEnabled = true;
        m->consentNotRequired = false;
        m->synchronizeSettings();

        VaroManager::AdMediation mediation;
        mediation.interstitial = [] { return nullptr; };
        mediation.rewarded = [] { return nullptr; };
        mediation.grantConsent = [this] { mediationCalls.push_back("grant"); };
        mediation.revokeConsent = [this] { mediationCalls.push_back("revoke"); };
        VaroManager::setSharedInstance(VaroManager::create(nullptr, nullptr, mediation));
        ConsentSettingsPopupPresenter::install();
        for (const char* name : {GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION,
                                 GDPRManagerPopup::DID_OPEN_SETTINGS_NOTIFICATION}) {
            listeners_.push_back(eng::EventDispatcher::instance()->addCustomEventListener(
                name, [this](eng::EventCustom* event) { ++posted[event->name]; }));
        }
    }
    void TearDown() override {
        for (auto* listener : listeners_) eng::EventDispatcher::instance()->removeEventListener(listener);
        VaroManager::setSharedInstance(nullptr);
        GDPRManager* m = GDPRManager::sharedInstance();
        m->applicationName = saved_.applicationName;
        m->analyticsPartners = saved_.analyticsPartners;
        m->advertisingPartners = saved_.advertisingPartners;
        m->privacyLinks = saved_.privacyLinks;
        m->analyticsEnabled = saved_.analyticsEnabled;
        m->advertisingEnabled = saved_.advertisingEnabled;
        m->consentNotRequired = saved_.consentNotRequired;
        m->bannerHeight = saved_.bannerHeight;
        eng::AudioEngine::end();
        ownRoot_.reset();
        EngineFixture::TearDown();
    }

    // The "gdpr" table of the test (read afresh at its next use).
    void writeTexts(const std::map<std::string, std::string>& texts) {
        std::filesystem::create_directories(tempPath("i18n/gdpr"));
        std::string json = "{";
        for (const auto& [key, text] : texts) json += (json.size() > 1 ? ",\n" : "\n") + quoted(key) + ": " + quoted(text);
        json += "\n}\n";
        std::ofstream(tempPath("i18n/gdpr/en.json")) << json;
        LocalizationManager::sharedInstance()->tables.erase("gdpr");
    }
    static std::string quoted(const std::string& text) {
        std::string out = "\"";
        for (char c : text) out += c == '"' ? std::string("\\\"") : std::string(1, c);
        return out + "\"";
    }
    // Stand-ins for the pictures that are not in the repository: a green and a grey rounded switch
    // with their knob, a yellow warning triangle, a tick.
    void writePictures() {
        using eng::Color4B;
        const Color4B clear{0, 0, 0, 0}, white{255, 255, 255, 255};
        auto switchPicture = [&](const std::string& name, Color4B track, bool knobRight) {
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 80, 48, [=](int x, int y) {
                const float knobX = knobRight ? 56.0f : 24.0f;
                if (std::hypot(x + 0.5f - knobX, y + 0.5f - 24.0f) < 18.0f) return white;
                const float cx = x < 24 ? 24.0f : (x > 56 ? 56.0f : x + 0.5f);
                return std::hypot(x + 0.5f - cx, y + 0.5f - 24.0f) < 24.0f ? track : clear;
            }));
        };
        switchPicture("switch_on.png", {76, 200, 90, 255}, true);
        switchPicture("switch_off.png", {170, 170, 170, 255}, false);
        ASSERT_TRUE(eng::testkit::writePng(tempPath("warning.png"), 90, 90, [&](int x, int y) {
            const bool inside = y > 8 && y < 84 && std::abs(x - 45) < (y - 8) * 0.6f;
            const bool mark = (std::abs(x - 45) < 4 && y > 30 && y < 62) || (std::abs(x - 45) < 4 && y > 68 && y < 76);
            return inside ? (mark ? Color4B{0, 0, 0, 255} : Color4B{250, 190, 20, 255}) : clear;
        }));
        ASSERT_TRUE(eng::testkit::writePng(tempPath("IconViewTypeTick.png"), 40, 40, [&](int x, int y) {
            const bool shortArm = x >= 4 && x < 16 && std::abs((y - 22) - (x - 4)) < 4;
            const bool longArm = x >= 14 && x < 37 && std::abs((y - 32) + (x - 14)) < 4;
            return shortArm || longArm ? white : clear;
        }));
    }

    // The popup on the running scene, or null.
    GDPRManagerPopup* shownPopup() const {
        for (eng::Node* child : eng::Director::instance()->runningScene()->children())
            if (auto* popup = dynamic_cast<GDPRManagerPopup*>(child)) return popup;
        return nullptr;
    }
    // Opens the consent settings as the banner and the settings popup do; answers the popup.
    GDPRManagerPopup* openSettings() {
        VaroManager::sharedInstance()->showGDPRSettings();
        return shownPopup();
    }
    GDPRManagerPopupPage* top(GDPRManagerPopup* popup) const {
        return popup && !popup->pages.empty() ? popup->pages.back() : nullptr;
    }

    // The settings page's privacy lines (the touchable widgets over the address labels), first first.
    static std::vector<eng::Widget*> privacyLines(const GDPRManagerPopupPage* page) {
        std::vector<eng::Widget*> lines;
        if (!page || !page->privacyBox) return lines;
        for (eng::Node* child : page->privacyBox->children())
            if (auto* line = dynamic_cast<eng::Widget*>(child); line && line->isTouchEnabled()) lines.push_back(line);
        std::sort(lines.begin(), lines.end(),
                  [](const eng::Widget* a, const eng::Widget* b) { return a->actionTag() < b->actionTag(); });
        return lines;
    }
    // Scrolls the page's content to its end, where the settings page keeps its privacy lines, or
    // back to its top, where it keeps its switches.
    static void scrollToEnd(GDPRManagerPopupPage* page) {
        if (page && page->scrollView) page->scrollView->setInnerContainerPosition(eng::Vec2(0, 0));
    }
    static void scrollToTop(GDPRManagerPopupPage* page) {
        if (!page || !page->scrollView) return;
        const float hidden = page->scrollView->contentSize().height - page->scrollView->innerContainerSize().height;
        page->scrollView->setInnerContainerPosition(eng::Vec2(0, hidden));
    }
    // Taps the middle of the node where it is on screen now.
    void tap(const eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Size size = node->contentSize();
        const eng::Vec2 at = node->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::EventDispatcher::instance()->touchBegan(at);
        eng::EventDispatcher::instance()->touchEnded(at);
    }
    // Seconds on the engine's clock, in whole frames of 1/60 s.
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60.0))); }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }
    size_t played(const std::string& file) const {
        size_t n = 0;
        for (const auto& call : audio->calls())
            if (call.rfind("start ", 0) == 0 && call.find(file) != std::string::npos) ++n;
        return n;
    }
    // What another reader of the shared store sees.
    bool storedFlag(const char* key) {
        eng::SettingsStore reader(eng::SettingsStore::shared().path());
        return reader.getBool(key, true);
    }

    eng::RecordingAudioBackend* audio = nullptr;
    std::map<std::string, int> posted;
    std::vector<std::string> mediationCalls;

  private:
    struct Saved {
        std::string applicationName;
        std::vector<std::string> analyticsPartners, advertisingPartners, privacyLinks;
        bool analyticsEnabled = true, advertisingEnabled = true, consentNotRequired = false;
        float bannerHeight = 0;
        Saved& operator=(const GDPRManager& m) {
            applicationName = m.applicationName;
            analyticsPartners = m.analyticsPartners;
            advertisingPartners = m.advertisingPartners;
            privacyLinks = m.privacyLinks;
            analyticsEnabled = m.analyticsEnabled;
            advertisingEnabled = m.advertisingEnabled;
            consentNotRequired = m.consentNotRequired;
            bannerHeight = m.bannerHeight;
            return *this;
        }
    } saved_;
    std::vector<eng::EventListenerCustom*> listeners_;
    std::optional<eng::testkit::ScopedResourceRoot> ownRoot_;
};

}  // namespace consent_test
