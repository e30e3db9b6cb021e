// Every screen and component as a player sees it, at the screen sizes of phones and a tablet: the
// game launched as the desktop program launches it (zh-CN texts, the game's pictures and fonts),
// each case brought up as the game or `slicer --show` brings it up, stepped to its frame and
// looked at by the layout check. What the check finds fails the case, unless the allow list
// beside the check holds it; a case whose fault is known and not mended yet is skipped with its
// findings while the fault shows (LayoutOpenFaults).
//
// With GAME_SCREENS_OUT set, each case also writes its frame as <out>/<size>/<case>.png with its
// findings in <case>.txt (scripts/screens.sh).
#include "tests/app/launch/LaunchedGame.h"
#include "tests/screens/layout/LayoutAllowList.h"
#include "tests/screens/layout/LayoutCheck.h"
#include "tests/screens/layout/LayoutOpenFaults.h"

#include "app/connect/ConnectView.h"
#include "app/home/MainScreenViewModes.h"
#include "app/levels/LevelBasedModePopup.h"
#include "services/consent/GDPRManager.h"
#include "ui/consent/GDPRManagerPopup.h"
#include "app/scene/GameScene.h"
#include "app/scene/LevelSceneRegistration.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/SharedRandom.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "gallery/ComponentGallery.h"
#include "gallery/GalleryApplication.h"
#include "minigames/operations/OperationScreens.h"
#include "play/view/GameView.h"
#include "screens/registration/EconomyScreens.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace screens_table {
namespace {

struct ScreenSize {
    int width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

class ScreensTable;

struct Case {
    std::string group;
    std::string name;
    // Brings the screen up from a fresh launch; false when it cannot be.
    std::function<bool(ScreensTable&)> bringUp;
    // Frames stepped after it is up, before the check.
    int frames;
};

struct Param {
    ScreenSize size;
    const Case* screen;
};

// How GoogleTest and CTest name a case: "540x960 popups/settings".
void PrintTo(const Param& p, std::ostream* out) {
    *out << p.size.name() << " " << p.screen->group << "/" << p.screen->name;
}

const ScreenSize kSizes[] = {{320, 568}, {540, 960}, {1080, 1920}, {1080, 2340}, {1536, 2048}};

class ScreensTable : public launch_test::LaunchedGame, public ::testing::WithParamInterface<Param> {
  public:
    ScreensTable() : LaunchedGame(GetParam().size.width, GetParam().size.height) {}

    void SetUp() override {
        LaunchedGame::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The texts the game shows on this platform, not the English of the launch tests.
        delete LocalizationManager::_instance;
        LocalizationManager::_instance =
            new LocalizationManager(ApplicationUtils::getCurrentLocaleCode(), ApplicationUtils::getCurrentCountryCode());
        // The consent state outlives a case: each case starts from the launch's and puts it back.
        GDPRManager* consent = GDPRManager::sharedInstance();
        savedConsent = {consent->analyticsEnabled, consent->advertisingEnabled, consent->consentNotRequired,
                        consent->bannerHeight};
        // Each case draws the same screen on every run.
        eng::SharedRandom::seed(3);
        registerEconomyScreens();
        OperationScreens::registerFactories();
        registerLevelScene();
        for (int type = 1; type <= 6; ++type)
            eng::SettingsStore::shared().deleteKey("TUTORIAL_TYPE_" + std::to_string(type));
    }
    void TearDown() override {
        if (!IsSkipped()) {
            eng::Director::instance()->popToRootScene();
            step();
        }
        unregisterEconomyScreens();
        LaunchedGame::TearDown();
        GDPRManager* consent = GDPRManager::sharedInstance();
        consent->analyticsEnabled = savedConsent.analytics;
        consent->advertisingEnabled = savedConsent.advertising;
        consent->consentNotRequired = savedConsent.notRequired;
        consent->bannerHeight = savedConsent.height;
    }
    struct {
        bool analytics, advertising, notRequired;
        float height;
    } savedConsent{};

    // `frames` frames of time, drawn only at the end: what settles runs on the clock, and the
    // large screens cost two renders instead of one a frame.
    void settle(int frames) {
        for (int i = 0; i + 2 < frames; ++i) director()->tick(1.0f / 60.0f);
        step(std::min(frames, 2));
    }
    // The home screen of a player who has won the first `won` classic levels with 3 stars.
    bool home(int won) {
        if (won) storeWonLevels(won);
        if (!launchToHome()) return false;
        settle(72);
        return homeView() != nullptr;
    }
    // The component as `slicer --show NAME` opens it.
    bool gallery(const std::string& name) {
        const gallery::ComponentGallery::Entry* entry = gallery::ComponentGallery::find(name);
        if (!entry) return false;
        app = std::make_unique<gallery::GalleryApplication>(*entry);
        if (!app->launch()) return false;
        step(2);
        return true;
    }
    // The level at `index` of the world, started from the home screen as a tile's play button does.
    bool level(int worldIndex, int index) {
        if (!home(1)) return false;
        WorldDescriptor* w = world()->worldAtIndex(worldIndex);
        if (!w || index >= static_cast<int>(w->levels.size())) return false;
        LevelDescriptor* chosen = w->levels[static_cast<size_t>(index)];
        chosen->locked = false;
        if (!LevelLauncher::startLevel(chosen, false)) return false;
        settle(30);
        return levelScene() != nullptr;
    }
    MainScreenViewModes* homeScreen() const { return homeView(); }
    eng::Scene* runningScene() const { return director()->runningScene(); }
    GameScene* levelScene() const { return dynamic_cast<GameScene*>(director()->runningScene()); }
    // The level won at once: the level-complete panel as the view's outcome shows it.
    bool won(int worldIndex, int index) {
        if (!level(worldIndex, index)) return false;
        settle(60);
        GameScene* scene = levelScene();
        if (!scene || !scene->gameView) return false;
        scene->gameViewLevelComplete(scene->gameView);
        return true;
    }

    // The play view's scenery and characters: not the check's business.
    std::vector<const eng::Node*> scenery() const {
        std::vector<const eng::Node*> left;
        for (eng::Scene* scene : director()->sceneStack())
            if (auto* game = dynamic_cast<GameScene*>(scene); game && game->gameView)
                for (eng::Node* child : game->gameView->children())
                    if (child != game->gameView->interfaceLayer) left.push_back(child);
        return left;
    }
};

std::vector<Case> makeCases() {
    std::vector<Case> list;
    for (const auto& entry : gallery::ComponentGallery::entries())
        list.push_back({"gallery", entry.name, [name = entry.name](ScreensTable& t) { return t.gallery(name); }, 120});
    list.push_back({"home", "returning", [](ScreensTable& t) { return t.home(1); }, 60});
    list.push_back({"home", "stars80", [](ScreensTable& t) { return t.home(27); }, 120});
    list.push_back({"home", "first_run", [](ScreensTable& t) { return t.home(0); }, 180});
    list.push_back({"popups", "settings",
                    [](ScreensTable& t) {
                        if (!t.home(1)) return false;
                        t.homeScreen()->openSettings();
                        return true;
                    },
                    90});
    list.push_back({"popups", "exit",
                    [](ScreensTable& t) {
                        if (!t.home(1)) return false;
                        t.homeScreen()->openExit();
                        return true;
                    },
                    90});
    list.push_back({"popups", "connect",
                    [](ScreensTable& t) {
                        if (!t.home(1)) return false;
                        ConnectView* page = ConnectView::create();
                        if (!page) return false;
                        page->setTheme(ThemeManager::sharedInstance()->themeForType(1));
                        page->show(nullptr);
                        return true;
                    },
                    90});
    for (const auto& mode : {std::make_pair("levels_classic", LevelBasedModeTypeNormal),
                             std::make_pair("levels_throwing", LevelBasedModeTypeShuriken)})
        list.push_back({"popups", mode.first,
                        [type = mode.second](ScreensTable& t) {
                            if (!t.home(1)) return false;
                            LevelBasedModePopup* popup = LevelBasedModePopup::create();
                            if (!popup) return false;
                            popup->initWithType(type);
                            popup->setTheme(ThemeManager::sharedInstance()->themeForType(0));
                            popup->show(nullptr);
                            return true;
                        },
                        90});
    // The consent popup's pages, each on top as the popup shows it.
    const struct {
        const char* name;
        GDPRManagerPopupPageType page;
    } consent[] = {{"consent_main", GDPRManagerPopupPageTypeMain},
                   {"consent_explanation", GDPRManagerPopupPageTypeExplanation},
                   {"consent_warning", GDPRManagerPopupPageTypeWarning},
                   {"consent_settings", GDPRManagerPopupPageTypeSettings}};
    for (const auto& c : consent)
        list.push_back({"popups", c.name,
                        [page = c.page](ScreensTable& t) {
                            if (!t.home(1)) return false;
                            GDPRManagerPopup* popup = GDPRManagerPopup::create();
                            if (!popup || !popup->show()) return false;
                            if (page != GDPRManagerPopupPageTypeMain) popup->pushPage(page);
                            return true;
                        },
                        60});
    list.push_back({"popups", "consent_banner",
                    [](ScreensTable& t) {
                        if (!t.home(1)) return false;
                        // A player who refuses consent where the rules apply: the consent popup
                        // posts its update on closing, the home scene's own banner shows and the
                        // home view makes room for it.
                        GDPRManager* manager = GDPRManager::sharedInstance();
                        manager->consentNotRequired = false;
                        manager->setAdvertisingEnabled(false);
                        eng::EventDispatcher::instance()->dispatchCustomEvent(
                            GDPRManager::DID_UPDATE_SETTINGS_NOTIFICATION);
                        return true;
                    },
                    30});
    // Sword levels of one, two and three par strokes; throwing levels up to five.
    const struct {
        const char* name;
        int world, index;
    } levels[] = {{"sword_first", 0, 0}, {"sword_par1", 0, 1}, {"sword_par2", 0, 12}, {"sword_par3", 0, 32},
                  {"throw_first", 1, 0}, {"throw_par3", 1, 27}, {"throw_par5", 1, 191}};
    for (const auto& l : levels)
        list.push_back({"level", l.name, [w = l.world, i = l.index](ScreensTable& t) { return t.level(w, i); }, 120});
    list.push_back({"level", "complete_sword", [](ScreensTable& t) { return t.won(0, 1); }, 240});
    list.push_back({"level", "complete_throw", [](ScreensTable& t) { return t.won(1, 1); }, 240});
    return list;
}

const std::vector<Case>& cases() {
    static const std::vector<Case> list = makeCases();
    return list;
}

std::vector<Param> params() {
    std::vector<Param> list;
    for (const ScreenSize& size : kSizes)
        for (const Case& c : cases()) list.push_back({size, &c});
    return list;
}

TEST_P(ScreensTable, ShowsNothingTheLayoutCheckFinds) {
    const Param& p = GetParam();
    ASSERT_TRUE(p.screen->bringUp(*this)) << p.screen->name << " could not be brought up";
    settle(p.screen->frames);
    layout::CheckOptions options;
    options.ignored = scenery();
    const auto findings = layout::checkLayout(director()->runningScene(), options);
    std::vector<layout::Finding> left;
    for (const layout::Finding& f : findings)
        if (!layout::allowed(p.screen->group + "/" + p.screen->name, f, p.size.name())) left.push_back(f);
    const std::string caseName = p.screen->group + "_" + p.screen->name;
    const std::string report = layout::describe(left, p.size.name() + " " + caseName);
    if (const char* out = std::getenv("GAME_SCREENS_OUT")) {
        const std::string folder = std::string(out) + "/" + p.size.name() + "/";
        std::filesystem::create_directories(folder);
        eng::testkit::saveFramebufferPng(folder + caseName + ".png", p.size.width, p.size.height);
        std::ofstream(folder + caseName + ".txt") << report;
    }
    if (const char* fault = layout::openFault(p.screen->group + "/" + p.screen->name, p.size.name())) {
        ASSERT_FALSE(left.empty()) << "the open fault \"" << fault << "\" no longer shows: strike it from the list";
        GTEST_SKIP() << "open fault: " << fault << "\n" << report;
    }
    EXPECT_TRUE(left.empty()) << report;
}

std::string caseName(const ::testing::TestParamInfo<Param>& info) {
    std::string name = info.param.size.name() + "_" + info.param.screen->group + "_" + info.param.screen->name;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensTable, ::testing::ValuesIn(params()), caseName);

}  // namespace
}  // namespace screens_table
