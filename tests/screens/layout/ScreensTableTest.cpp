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
#include "tests/screens/layout/MaskedButtonColours.h"

#include "app/connect/ConnectView.h"
#include "app/home/MainScreenViewModes.h"
#include "app/levels/LevelBasedModePopup.h"
#include "app/preview/ThemeView.h"
#include "app/scene/LevelTutorialPresenter.h"
#include "services/consent/GDPRManager.h"
#include "ui/consent/GDPRManagerPopup.h"
#include "app/scene/GameScene.h"
#include "app/scene/LevelSceneRegistration.h"
#include "core/settings/SettingsManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/ColorLayer.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/Image.h"
#include "gallery/ComponentGallery.h"
#include "gallery/GalleryApplication.h"
#include "minigames/nophysics/NoPhysicsGameView.h"
#include "minigames/operations/OperationScreens.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "play/view/GameView.h"
#include "screens/skins/SkinSelectorView.h"
#include "screens/skins/SkinViewItem.h"
#include "screens/registration/EconomyScreens.h"
#include "themes/manager/ThemeManager.h"
#include "ui/review/StoreReviewManagerAlertView.h"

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
        if (undo) undo();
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
    // Puts back what a case changed in the game's records (run before the launch is torn down).
    std::function<void()> undo;

    // The steps that bring a case up run on the clock alone: the case's own settle draws the
    // screen it comes to.
    // The home screen of a player who has won the first `won` classic levels with 3 stars.
    bool home(int won) {
        if (won) storeWonLevels(won);
        if (!launchToHome(false)) return false;
        tick(72);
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
        tick(30);
        return levelScene() != nullptr;
    }
    MainScreenViewModes* homeScreen() const { return homeView(); }
    // The launch up to the home screen, nothing won, nothing settled.
    bool launched() { return launchToHome(false); }
    eng::Scene* runningScene() const { return director()->runningScene(); }
    GameScene* levelScene() const { return dynamic_cast<GameScene*>(director()->runningScene()); }
    // The level won at once: the level-complete panel as the view's outcome shows it.
    bool won(int worldIndex, int index) {
        if (!level(worldIndex, index)) return false;
        tick(60);
        GameScene* scene = levelScene();
        if (!scene || !scene->gameView) return false;
        scene->gameViewLevelComplete(scene->gameView);
        return true;
    }

    // The level after `strokes` strokes that killed nobody: each takes its life icon, as the
    // stroke and throw code does.
    bool levelAfterStrokes(int worldIndex, int index, int strokes) {
        if (!level(worldIndex, index)) return false;
        GameView* view = levelScene()->gameView;
        if (!view || view->livesLeft() < strokes) return false;
        for (int i = 0; i < strokes; ++i) {
            ++view->strokesUsed;
            view->removeOneLife();
        }
        return true;
    }
    // The level won after `strokes` strokes over its par (0 to 3: three stars to none, the
    // allowance being 3): the panel as the view's outcome shows it.
    bool wonOverPar(int worldIndex, int index, int strokes) {
        if (!level(worldIndex, index)) return false;
        GameView* view = levelScene()->gameView;
        if (!view) return false;
        tick(60);
        // The last stroke wins: its icon goes, and the view tells its scene at once.
        const int used = view->par + strokes;
        if (view->livesLeft() < used) return false;
        for (int i = 0; i < used; ++i) {
            ++view->strokesUsed;
            view->removeOneLife();
        }
        if (view->starCount() != 3 - strokes) return false;
        // A player whose next special offer is not due: the panel is what shows.
        SettingsManager::sharedInstance()->offerCounter = 0;
        levelScene()->gameViewLevelComplete(view);
        view->levelDone = true;
        return true;
    }
    // The first node of type T in the running scene, drawing order.
    template <class T>
    T* find(eng::Node* from = nullptr) const {
        if (!from) from = runningScene();
        if (auto* found = dynamic_cast<T*>(from)) return found;
        for (eng::Node* child : from->children())
            if (T* found = find<T>(child)) return found;
        return nullptr;
    }
    // The skin popup scrolled to the first locked skin, as a tap on its portrait does; with
    // `price`, that skin's lock is a purchase of `price` coins for the case's length.
    bool lockedSkin(int price) {
        if (!gallery("skins")) return false;
        step(2);
        SkinSelectorView* selector = find<SkinSelectorView>();
        if (!selector) return false;
        for (SkinViewItem* item : selector->items) {
            ContentLockedDescriptor* lock = item->character ? item->character->lock : nullptr;
            if (!lock || !lock->locked()) continue;
            if (price > 0) {
                const int type = lock->unlockType, target = lock->target;
                undo = [lock, type, target] {
                    lock->setUnlockType(type);
                    lock->target = target;
                };
                lock->setUnlockType(0);
                lock->target = price;
            }
            selector->scrollToItem(item);
            return selector->lockLayer != nullptr;
        }
        return false;
    }

    // The play view's scenery and characters: not the check's business.
    std::vector<const eng::Node*> scenery() const {
        std::vector<const eng::Node*> left;
        for (eng::Scene* scene : director()->sceneStack()) {
            if (auto* game = dynamic_cast<GameScene*>(scene); game && game->gameView)
                for (eng::Node* child : game->gameView->children())
                    if (child != game->gameView->interfaceLayer) left.push_back(child);
            addMiniGameFields(scene, left);
        }
        return left;
    }
    // A mini game's world and backdrop scroll under its buttons, score and lives as it is played,
    // as a level's characters pass under the level's buttons.
    static void addMiniGameFields(const eng::Node* node, std::vector<const eng::Node*>& left) {
        if (auto* game = dynamic_cast<const NoPhysicsGameView*>(node)) {
            for (eng::Node* child : game->children())
                if (child != game->hudNode && child != game->lifeIconsNode && child != game->singleLifeIcon &&
                    child != game->maskLayer)
                    left.push_back(child);
            return;
        }
        for (eng::Node* child : node->children()) addMiniGameFields(child, left);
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
                  {"throw_first", 1, 0}, {"throw_par3", 1, 27}, {"throw_par4", 1, 191}};
    for (const auto& l : levels)
        list.push_back({"level", l.name, [w = l.world, i = l.index](ScreensTable& t) { return t.level(w, i); }, 120});
    list.push_back({"level", "complete_sword", [](ScreensTable& t) { return t.won(0, 1); }, 240});
    list.push_back({"level", "complete_throw", [](ScreensTable& t) { return t.won(1, 1); }, 240});
    // The level scene with each count of life icons a sword level shows (par and 3 more: up to 6)
    // and a throwing level (par 4 and 3 more: up to 7; more than 8 would show as a count, which no
    // level of the packs reaches), strokes taking them from the full rows of sword_par3 and throw_par4.
    for (int lives = 1; lives < 6; ++lives)
        list.push_back({"level", "sword_lives" + std::to_string(lives),
                        [lives](ScreensTable& t) { return t.levelAfterStrokes(0, 32, 6 - lives); }, 60});
    for (int lives = 1; lives < 7; ++lives)
        list.push_back({"level", "throw_lives" + std::to_string(lives),
                        [lives](ScreensTable& t) { return t.levelAfterStrokes(1, 191, 7 - lives); }, 60});
    // A level lost: every stroke used without a win, the reset bar slid in once the level rests.
    list.push_back({"level", "lost_sword", [](ScreensTable& t) { return t.levelAfterStrokes(0, 32, 6); }, 330});
    list.push_back({"level", "lost_throw", [](ScreensTable& t) { return t.levelAfterStrokes(1, 191, 7); }, 330});
    // The level-complete panel at each star count, with a next level (quit and restart under the
    // arrow) and on a world's last level (the cross and restart).
    const struct {
        const char* name;
        int world, index;
    } panels[] = {{"complete_sword", 0, 12}, {"complete_sword_last", 0, 419}, {"complete_throw_last", 1, 191}};
    for (const auto& panel : panels)
        for (int stars = 0; stars <= 3; ++stars)
            list.push_back({"level", std::string(panel.name) + "_stars" + std::to_string(stars),
                            [w = panel.world, i = panel.index, stars](ScreensTable& t) {
                                return t.wonOverPar(w, i, 3 - stars);
                            },
                            240});
    // The tutorial cards: the hostage and shooting cards as their levels offer them once, the
    // others as the level scene's presenter shows any type.
    list.push_back({"level", "tutorial_hostage", [](ScreensTable& t) { return t.level(0, 34); }, 120});
    list.push_back({"level", "tutorial_shoot", [](ScreensTable& t) { return t.level(1, 1); }, 120});
    const struct {
        const char* name;
        int type;
    } tutorials[] = {{"tutorial_grenade", 2}, {"tutorial_mission", 4}, {"tutorial_backfire", 5},
                     {"tutorial_operation", 6}};
    for (const auto& tutorial : tutorials)
        list.push_back({"level", tutorial.name,
                        [type = tutorial.type](ScreensTable& t) {
                            if (!t.level(0, 1)) return false;
                            return LevelTutorialPresenter::present(t.levelScene()->gameView->theme, type) != nullptr;
                        },
                        90});
    // The world introduction of each page's theme, as the page's first level opens it from the
    // home screen, checked once both characters have slid in: the classic world's twenty themes
    // (the last page repeats the first's), and the throwing world's first and last pages.
    for (int page = 0; page < 20; ++page)
        list.push_back({"level", "intro_classic" + std::to_string(page + 1),
                        [page](ScreensTable& t) { return t.level(0, 20 * page); }, 60});
    for (int page : {0, 11})
        list.push_back({"level", "intro_throw" + std::to_string(page + 1),
                        [page](ScreensTable& t) { return t.level(1, 16 * page); }, 60});
    // The rate question, which nothing on this platform asks: laid out by its view's own `update`
    // on a panel over the whole home screen (its slide-out takes it one screen height down), with
    // texts of the case's own.
    list.push_back({"popups", "rate_alert",
                    [](ScreensTable& t) {
                        if (!t.home(1)) return false;
                        StoreReviewManagerAlertView* alert = StoreReviewManagerAlertView::create();
                        if (!alert) return false;
                        const eng::Size screen = t.runningScene()->contentSize();
                        alert->panel->setFrame(eng::Rect(0, screen.height, screen.width, screen.height));
                        alert->update("你喜欢这个游戏吗？", "喜欢", "不太喜欢");
                        t.runningScene()->addChild(alert, 1000);
                        return true;
                    },
                    30});
    // The theme preview on a plain scene, as the skin popup sets it up: the first page's theme at
    // the carousel's zoom, the hero with his sword in the middle.
    list.push_back({"views", "theme_preview",
                    [](ScreensTable& t) {
                        if (!t.launched()) return false;
                        eng::Scene* scene = eng::Scene::create();
                        ThemeView* view = ThemeView::create();
                        if (!scene || !view) return false;
                        const eng::Size screen = t.runningScene()->contentSize();
                        const float height = 0.6f * screen.height;
                        view->scale = 1.25f;
                        view->bottomInset = 0.2f * height;
                        view->setContentSize(eng::Size(screen.width, height));
                        view->setAnchorPoint(eng::Vec2(0, 0));
                        view->setPosition(eng::Vec2(0, 0.2f * screen.height));
                        ThemeManager* themes = ThemeManager::sharedInstance();
                        view->updateForTheme(themes->themeForType(1));
                        view->addCharacter(themes->killerTheme, themes->swordTheme, screen.width / 2, false);
                        scene->addChild(view);
                        eng::Director::instance()->pushScene(scene);
                        return true;
                    },
                    30});
    // The lock overlay on the skin popup's preview of the first locked skin, with its own lock and
    // with a price of coins (the overlay's clear price button; no item of the catalogue has one).
    list.push_back({"gallery", "skins_locked", [](ScreensTable& t) { return t.lockedSkin(0); }, 60});
    list.push_back({"gallery", "skins_locked_price", [](ScreensTable& t) { return t.lockedSkin(1500); }, 60});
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
    // Independent of the layout check's findings: an open fault does not hide it.
    for (const std::string& button : layout::unmeantClearMaskedButtons(runningScene()))
        ADD_FAILURE() << "a masked button with a background that is not opaque: " << button;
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
