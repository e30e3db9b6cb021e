// The scene's set-up, the loading of a level, its tutorial and the way out.
#include "app/scene/GameScene.h"

#include "app/intro/WorldIntroductionCinematicView.h"
#include "app/result/SuccessAlertView.h"
#include "app/scene/LevelTutorialPresenter.h"
#include "app/scene/PopSceneWith.h"
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/settings/OneTimeBoolean.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/seasons/MissionDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/view/GameView.h"
#include "services/consent/GDPRManager.h"
#include "services/porting/GameLogic.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/views/MaskedView.h"

#include <algorithm>

namespace {

// Sets up the scene and runs each level's lifecycle. `init` builds the masked play view and the
// result panel. `loadLevel` then checks that a level can be played before it changes any scene
// state, configures the play view for mission or normal play, and decides between the introduction
// and a tutorial. A mission's later levels come in through `loadCurrentLevel`, which hides the
// swap behind the mask. `quitInternal` is the one way out and runs at most once. `level`,
// `missionFlag` and `pendingTutorial` are the shared state that links these steps.
constexpr float kBackSeconds = 0.3f;
constexpr int kIntroductionZOrder = 1000;
constexpr int kPanelZOrder = 10;

// A level document worth handing to the play view.
const rapidjson::Value* playableDocument(LevelDescriptor* level) {
    // The result points into the level's own document, so it is usable only while the level keeps
    // that document. Callers ask for it again each time and do not store it.
    if (!level || !level->levelDocument.IsObject()) return nullptr;
    return &level->levelDocument;
}

}  // namespace

GameScene* GameScene::create() {
    return eng::createAutoreleased<GameScene>();
}

GameScene::~GameScene() {
    // The delegate pointers are raw, and a view kept alive elsewhere would go on calling a
    // destroyed scene. The comparison leaves alone a delegate that someone else has set since.
    if (gameView && gameView->delegate == this) gameView->delegate = nullptr;
    if (successAlertView && successAlertView->delegate == this) successAlertView->delegate = nullptr;
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), this);

    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    mask = MaskedView::create();
    if (mask) {
        mask->rect(eng::Rect(0, screen.height, screen.width, screen.height));
        addChild(mask);
    }

    gameView = GameView::create();
    if (gameView) {
        gameView->delegate = this;
        gameView->showPowerUpButton = true;
        gameView->updateButtonVisibility();
        // The play view goes inside the mask's node so that the mask clips it. The panel is added
        // to the scene itself, so it is not clipped.
        if (mask) {
            mask->getMaskedNode()->addChild(gameView);
        } else {
            addChild(gameView);
        }
        gameView->hideSkipButton = true;
        gameView->updateButtonVisibility();
    }

    successAlertView = SuccessAlertView::create();
    if (successAlertView) {
        successAlertView->delegate = this;
        successAlertView->setFrame(eng::Rect(0, screen.height, screen.width, screen.height));
        addChild(successAlertView, kPanelZOrder);
    }

    // Sent last, when the views exist, so a listener receives a scene that is already built.
    // `quitInternal` sends the matching hidden event.
    eng::EventDispatcher::instance()->dispatchCustomEvent(kShownEvent, this);
    return true;
}

bool GameScene::missionPlay() const {
    // Once this is true, `level` and `level->mission` can both be dereferenced, and callers rely
    // on that. The flag alone is not enough, because a level may carry no mission.
    return missionFlag && level && level->mission;
}

UserDescriptor* GameScene::user() {
    return WorldManager::sharedInstance()->user;
}

Theme* GameScene::themeOf(LevelDescriptor* of) const {
    return of ? ThemeManager::sharedInstance()->themeForType(of->findThemeType()) : nullptr;
}

bool GameScene::startsPage(const LevelDescriptor* of) {
    if (!of || !of->world) return false;
    const int perPage = of->world->levelsPerPage;
    // With 20 levels per page, position 40 starts a page (40 % 20 is 0) and position 41 does not.
    // A page size of 0 or less would break the modulo, so then only position 0 counts.
    return perPage > 0 ? of->position % perPage == 0 : of->position == 0;
}

int GameScene::tutorialTypeFor(const LevelDescriptor* of) {
    if (!of) return 0;
    // A level without a world gets -1, which matches none of the forced cases, so it keeps its own
    // tutorial.
    const int world = of->world ? of->world->position : -1;
    const int at = of->position;
    if (world == 0 && (at == 34 || at == 35)) return 3;
    if (world == 1 && (at == 0 || at == 1)) return 1;
    if (world == 1 && (at == 70 || at == 71)) return 3;
    // `loadLevel` writes the result back into `tutorialKind`. Loading the same level again
    // therefore gives the same type.
    return of->tutorialKind;
}

LevelDescriptor* GameScene::playableNextLevel(LevelDescriptor* of) {
    if (!of || !of->nextLevel) return nullptr;
    // Asking for the next level also loads it, so this is more than a plain getter.
    return of->nextLevel->load() ? of->nextLevel : nullptr;
}

bool GameScene::loadLevel(LevelDescriptor* next, bool withIntro) {
    if (!next || !gameView) return false;
    // A level without a document is not played: an empty level would count as won at once.
    if (missionFlag) {
        next->loadMission();
        // The mission's current level is what gets played, so its document is the one tested, not
        // that of the world level that holds the mission.
        if (!next->mission || !playableDocument(next->mission->currentLevel())) {
            eng::log("GameScene: the mission of the level %s has no level to play; it is not started",
                     next->name().c_str());
            return false;
        }
    } else if (!next->load() || !playableDocument(next)) {
        eng::log("GameScene: the level %s has no level document; it is not started", next->name().c_str());
        return false;
    }

    VaroManager::sharedInstance()->trackOpenLevel(next);
    // Stored on the level because `showTutorialPopup` later reads the type from there, possibly
    // after a transition or an introduction has ended.
    next->tutorialKind = tutorialTypeFor(next);

    level = next;
    WorldManager::sharedInstance()->setLastLevel(next);
    gameView->levelDescriptor = next;
    gameView->updateButtonVisibility();

    if (missionFlag) {
        MissionDescriptor* mission = next->mission.get();
        // A mission restart is reported to `gameViewReset`, which decides between reloading one
        // level and resetting the whole mission. The normal branch switches this off again, since
        // the same play view is reused from level to level.
        gameView->restartReportsToDelegate = true;
        gameView->fixedNumberOfShots = true;
        gameView->hideSkipButton = true;
        gameView->updateButtonVisibility();
        gameView->par = mission->totalPar;
        // A mission gets an allowance of at least 3: a stored 0 becomes 3, while a stored 5 stays
        // 5.
        gameView->allowance = std::max(mission->allowance, 3);
        gameView->resetFixedNumberOfShots();
        gameView->layout();
        gameView->setCurrentTheme(themeOf(next));
        gameView->loadLevel(*playableDocument(mission->currentLevel()));
        // Missions offer the tutorial directly and ignore `withIntro`, so they show no world
        // introduction.
        showTutorialPopup(0.5f);
    } else {
        gameView->setCurrentTheme(themeOf(next));
        gameView->par = next->par;
        gameView->restartReportsToDelegate = false;
        gameView->fixedNumberOfShots = false;
        gameView->layout();
        gameView->loadLevel(*playableDocument(next));
        if (withIntro) {
            if (startsPage(next)) {
                startIntroduction(next, false);
            } else {
                // The scene may still be sliding in, so the tutorial waits for
                // `onEnterTransitionDidFinish`. When `withIntro` is false, the caller has to offer
                // it.
                pendingTutorial = true;
            }
        }
    }
    // Comes after the load because the parameters are read from `level` and the play view's
    // current counters.
    trackDNAEvent("levelStarted");
    return true;
}

void GameScene::startIntroduction(LevelDescriptor* of, bool modal) {
    WorldIntroductionCinematicView* intro = WorldIntroductionCinematicView::create();
    if (!intro) return;
    // The delegate is set before the introduction starts, because its end is what triggers the
    // tutorial in `worldIntroductionCinematicViewDidHide`.
    intro->delegate = this;
    addChild(intro, kIntroductionZOrder);
    if (modal) {
        intro->show(of);
    } else {
        intro->showNotModal(of);
    }
}

void GameScene::showTutorialPopup(float delay) {
    if (!level) return;
    const int type = level->tutorialKind;
    if (type == 0) return;
    // The key belongs to the type, not the level. Positions 34 and 35 of world 0 and positions 70
    // and 71 of world 1 all share "TUTORIAL_TYPE_3". Type 0 returns earlier and never reaches this
    // check.
    if (!OneTimeBoolean::neverDoneBeforeForKey("TUTORIAL_TYPE_" + std::to_string(type))) return;
    // The type is captured now, so a level change during the delay cannot alter which tutorial
    // opens. The theme is read only when the delay ends.
    runAction(eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create([this, type] {
                                         LevelTutorialPresenter::present(gameView ? gameView->theme : nullptr, type);
                                     })}));
}

void GameScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    if (!pendingTutorial) return;
    // Cleared before showing, so a later transition back into this scene does not offer the
    // tutorial again.
    pendingTutorial = false;
    showTutorialPopup(0.2f);
}

void GameScene::worldIntroductionCinematicViewDidHide(WorldIntroductionCinematicView*) {
    showTutorialPopup(0.01f);
}

void GameScene::loadCurrentLevelDocument() {
    // Serves mission play only: a level without a mission returns here and the play view keeps
    // what it has.
    if (!gameView || !level || !level->mission) return;
    const rapidjson::Value* document = playableDocument(level->mission->currentLevel());
    if (!document) {
        eng::log("GameScene: the mission of the level %s has no current level; nothing is loaded",
                 level->name().c_str());
        return;
    }
    gameView->loadLevel(*document);
}

void GameScene::loadCurrentLevel(bool animated) {
    if (!gameView || !level) return;
    Theme* theme = themeOf(level);
    if (!animated) {
        gameView->setCurrentTheme(theme);
        loadCurrentLevelDocument();
        return;
    }
    // Each early return lies above this call, so a begun block always reaches the `hideMask`
    // callback that ends it. A new exit placed below it would leave input blocked.
    InteractionsManager::sharedInstance()->beginIgnoringInteractionEvents();
    gameView->resetMenu();
    gameView->showMask([this, theme] {
        gameView->setCurrentTheme(theme);
        // The mission's current level is looked up when the mask callback runs, not when the
        // reload was requested. If there is no document, the mask still lifts and input still
        // comes back.
        loadCurrentLevelDocument();
        gameView->hideMask([] { InteractionsManager::sharedInstance()->endIgnoringInteractionEvents(); });
    });
}

void GameScene::quitInternal() {
    // Both the panel and the play view can ask to quit. Without this flag a second request would
    // push another transition and send the hidden event twice. It is never cleared, because the
    // scene is on its way out.
    if (leaving_) return;
    leaving_ = true;
    GameLogic::instance()->miniVideoDisabled = false;
    if (gameView) gameView->pauseDisplayStack();
    SoundManager::sharedInstance()->playClose();
    eng::EventDispatcher::instance()->dispatchCustomEvent(kHiddenEvent, this);
    eng::Director* director = eng::Director::instance();
    if (auto* back = pop_scene_with<eng::SlideInFromTop>::create(kBackSeconds)) director->pushScene(back);
    // Ends through `ignoreInteractions_endFunc` on the manager, not on the scene, which is gone
    // by then.
    InteractionsManager::sharedInstance()->ignoreInteractions(kBackSeconds);
}

void GameScene::playVictory(GameView* view) {
    // A null view falls through to the plain victory sound.
    if (view && view->starCount() == 3) {
        SoundManager::sharedInstance()->playVictoryStar();
    } else {
        SoundManager::sharedInstance()->playVictory();
    }
}

eng::ValueMap GameScene::levelParameters() const {
    // Without a world the map stays empty, and `trackDNAEvent` then sends its event without
    // parameters.
    if (!level || !level->world) return {};
    const int allowed = gameView ? gameView->strokeLimit : 0;
    const int used = gameView ? gameView->shotCount : 0;
    return ApplicationUtils::mergeValueMaps(WorldManager::sharedInstance()->globalEventParameters(),
                                            level->dnaEventDictionaryWithShotsAllowed(allowed, used));
}

void GameScene::trackDNAEvent(const std::string& name) {
    eng::ValueMap parameters;
    if (level && level->world) {
        // The game mode is added here and not in `levelParameters`, so the "levelCompleted" event,
        // which uses that map directly, does not get it from this step.
        parameters = ApplicationUtils::mergeValueMaps(levelParameters(),
                                                      {{"game_mode", eng::Value(level->world->gameMode())}});
    }
    VaroManager::sharedInstance()->trackEvent(name, parameters, 4);
}
