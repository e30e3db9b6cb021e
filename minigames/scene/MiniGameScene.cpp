/*
 * Hosts one mini game from its start to its summary. `play` makes the scene, hands it the game and
 * pushes it; the game view then reports back through delegate calls, which lead either to
 * `gameOver` and the summary or straight to `quitInternal`. From the summary the player restarts
 * in the same scene and view or quits. Score and coins are read from the game view when a run
 * ends, and from there go to the summary, the game's record, the user and the event tracking.
 */
#include "minigames/scene/MiniGameScene.h"

#include "app/home/MainScreenScene.h"
#include "app/result/SuccessAlertView.h"
#include "app/scene/PopSceneWith.h"
#include "core/input/InteractionsManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/TransitionScene.h"
#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flip/FlipGameView.h"
#include "model/records/MiniGameDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/view/GameView.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "themes/manager/ThemeManager.h"
#include "ui/consent/GDPRManagerBanner.h"
#include "ui/views/MaskedView.h"

#include <algorithm>

namespace {

constexpr int kSummaryZ = 10;
constexpr float kSummaryDelay = 0.1f;
constexpr float kBackSeconds = 0.3f;
constexpr float kPushSeconds = 0.3f;
constexpr uint32_t kReportValue = 4;
constexpr int kFlip = 1;
constexpr int kFlappy = 2;
constexpr int kPhysics = 0;

// Without a world the global part is empty and the event carries only its own parameters.
eng::ValueMap withGlobalParameters(const eng::ValueMap& parameters) {
    WorldManager* world = WorldManager::sharedInstance();
    return ApplicationUtils::mergeValueMaps(world ? world->globalEventParameters() : eng::ValueMap(), parameters);
}

// Without a bridge the event is dropped silently; tracking never holds up the game.
void report(const std::string& name, const eng::ValueMap& parameters, uint32_t value) {
    if (VaroManager* bridge = VaroManager::sharedInstance()) bridge->trackEvent(name, parameters, value);
}

void report(const std::string& name, const eng::ValueMap& parameters) {
    if (VaroManager* bridge = VaroManager::sharedInstance()) bridge->trackEvent(name, parameters);
}

}  // namespace

MiniGameScene* MiniGameScene::create() {
    return eng::createAutoreleased<MiniGameScene>();
}

MiniGameScene::~MiniGameScene() = default;

bool MiniGameScene::init() {
    if (!eng::Scene::init()) return false;
    GDPRManagerBanner::addNotGrantedBannerToScene(*GDPRManager::sharedInstance(), this);
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    // The rectangle's y is its top edge, hence the screen height.
    const eng::Rect frame(0.0f, screen.height, screen.width, screen.height);
    mask = MaskedView::create();
    if (mask) {
        mask->rect(frame);
        addChild(mask);
    }
    summary = SuccessAlertView::create();
    if (summary) {
        summary->delegate = this;
        summary->setFrame(frame);
        // The z-order keeps the summary above the masked game view, which is added later.
        addChild(summary, kSummaryZ);
    }
    return true;
}

// The candidates for `randomTheme`. An unknown type gives an empty list, and `randomTheme` then
// falls back to theme type 0.
std::vector<ThemeType> MiniGameScene::themeTypesForMiniGame(int type) {
    switch (type) {
        case kFlip:
            return {0, 9, 1, 18, 13, 14, 11, 20, 16, 8};
        case kFlappy:
            return {0, 1, 18, 13, 5};
        case kPhysics:
            return {0, 9, 1, 11, 13, 18, 14, 17, 12, 16};
        default:
            return {};
    }
}

// The physics type has themes but no view here, so `play` turns it down.
bool MiniGameScene::hasViewForMiniGame(int type) {
    return type == kFlip || type == kFlappy;
}

// True once the scene has been pushed. The check comes before the sound and the scene, so a
// refused game leaves no trace but the log line.
bool MiniGameScene::play(MiniGameDescriptor* game) {
    if (!game || !hasViewForMiniGame(game->type)) {
        eng::logLine("MiniGameScene: mini game '" + (game ? game->key : std::string()) +
                     "' has no game view; nothing is started");
        return false;
    }
    SoundManager::sharedInstance()->playOpen();
    MiniGameScene* scene = create();
    if (!scene) return false;
    // Sets up and starts the game before the push, so it is already in place while the scene
    // slides in. Input is ignored for the same 0.3 seconds as the slide.
    scene->setMiniGame(game);
    eng::Director::instance()->pushScene(eng::SlideInFromBottom::create(kPushSeconds, scene));
    InteractionsManager::sharedInstance()->ignoreInteractions(kPushSeconds);
    return true;
}

void MiniGameScene::setMiniGame(MiniGameDescriptor* newMiniGame) {
    miniGame = newMiniGame;
    if (!miniGame) return;
    // Runs ahead of the type checks, so the play is counted even when no view follows.
    trackPlaying();
    const int type = miniGame->type;
    if (type != kFlip && type != kFlappy && type != kPhysics) return;
    createThemesWithTypes(themeTypesForMiniGame(type));
    if (type == kFlip) {
        miniGameView = FlipGameView::create();
    } else if (type == kFlappy) {
        miniGameView = FlappyGameView::create();
    }
    if (!miniGameView) return;
    // Delegate, parent and theme are all set before `newGame`, so the game starts fully connected
    // and can report back from its first moment.
    miniGameView->delegate = this;
    if (mask) {
        mask->getMaskedNode()->addChild(miniGameView);
    } else {
        addChild(miniGameView);
    }
    miniGameView->setTheme(randomTheme(nullptr));
    miniGameView->newGame();
}

void MiniGameScene::trackPlaying() {
    if (!miniGame) return;
    // Called before the two events are built, so both describe the game after this play was
    // registered.
    miniGame->play();
    report("MINIGAME_PLAY", miniGame->playEventDictionary());
    report("miniGameStarted", withGlobalParameters(miniGame->dnaEventDictionary(0)), kReportValue);
}

int MiniGameScene::currentScore() const {
    if (miniGameView) return miniGameView->score;
    // The play view keeps no score of its own.
    return 0;
}

// Types the manager has no theme for are skipped, so the list can end up shorter than `types`, or
// empty.
void MiniGameScene::createThemesWithTypes(const std::vector<ThemeType>& types) {
    themes.clear();
    ThemeManager* manager = ThemeManager::sharedInstance();
    for (ThemeType type : types) {
        if (Theme* theme = manager->themeForType(type)) themes.push_back(theme);
    }
}

// Draws again until the theme differs from `current`. With themes A and B and A current it repeats
// until B comes up. The loop ends because it only repeats when the list holds another theme. A
// null `current` accepts the first draw.
Theme* MiniGameScene::randomTheme(Theme* current) const {
    if (themes.empty()) return ThemeManager::sharedInstance()->themeForType(0);
    // A list of one theme (or of the current one only) cannot give another: it gives that one.
    const bool another = std::any_of(themes.begin(), themes.end(), [current](Theme* t) { return t != current; });
    Theme* theme = nullptr;
    do {
        theme = themes[static_cast<size_t>(eng::SharedRandom::intInRange(0, static_cast<int>(themes.size()) - 1))];
    } while (another && theme == current);
    return theme;
}

// The type plays no part: a score of 499 gives 2 and 500 gives 3.
int MiniGameScene::multiplierForScore(int, int score) {
    return score > 499 ? 3 : 2;
}

// Settles a finished run in a fixed order. Input is ignored from the first step to the last, and
// the two calls must stay paired: a return added in between would leave the app without touches.
void MiniGameScene::gameOver() {
    InteractionsManager* input = InteractionsManager::sharedInstance();
    // 1.
    input->beginIgnoringInteractionEvents();
    SoundManager::sharedInstance()->playGameOver();
    if (summary) summary->setCoins(0);
    // 2.
    if (miniGame) report("MINIGAME_GAMEOVER", miniGame->eventDictionary());
    // 3.
    int score = 0, coins = 0;
    // Without a mini game view both numbers stay 0, and the steps below still run with them.
    if (miniGameView) {
        score = miniGameView->score;
        coins = miniGameView->coins;
        if (summary) summary->setTheme(miniGameView->theme);
    } else if (playView) {
        // The play view keeps no score or coins of its own.
        if (summary) summary->setTheme(playView->theme);
    }
    if (miniGame) {
        // 4.
        eng::ValueMap run = miniGame->dnaEventDictionary(score);
        run = ApplicationUtils::mergeValueMaps(run, eng::ValueMap{{"coinsEarned", eng::Value(coins)}});
        report("miniGameGameOver", withGlobalParameters(run), kReportValue);
        // 5, 6.
        if (summary) summary->newRecord = score > miniGame->bestScore;
        // Must follow the comparison above. With a best score of 40 and a run of 50, storing first
        // would compare 50 with 50 and miss the record. An equal score does not count as a record.
        miniGame->setBestScore(score);
        if (WorldManager* world = WorldManager::sharedInstance()) world->persistMiniGameDescriptor(miniGame);
    }
    // 7.
    if (summary) {
        summary->setStars(-1);
        // The summary was set to 0 coins at the start and is reused after a restart, so a run of 5
        // after one of 12 shows 5 and not 17.
        summary->addCoins(coins);
    }
    // 8.
    WorldManager* world = WorldManager::sharedInstance();
    if (world && world->user) {
        // The user is persisted straight after the coins are added, so they do not depend on how
        // the player leaves the summary.
        world->user->addCoins(coins);
        world->persistUserDescriptor(world->user);
    }
    // 9.
    if (VaroManager* bridge = VaroManager::sharedInstance()) {
        bridge->trackGameEconomyEvent("minigame_summary", "earned", "cash", coins, "minigame",
                                      miniGame ? miniGame->key : std::string(), -1, -1, -1);
    }
    // 10, 11.
    if (summary) {
        summary->setTitle("GAME OVER!");
        summary->actions = {SuccessAlertViewActionTypeRestart, SuccessAlertViewActionTypeQuit,
                            SuccessAlertViewActionTypeNone, SuccessAlertViewActionTypeNone};
        // Shown last, once theme, record, coins, title and actions are all in place.
        summary->show(kSummaryDelay);
    }
    input->endIgnoringInteractionEvents();
}

// A restart counts as a new play and is tracked like the first one. The view is kept and reset,
// with a different theme when the list has one.
void MiniGameScene::restart() {
    trackPlaying();
    if (miniGameView) {
        miniGameView->resetAnimated(randomTheme(miniGameView->theme));
    } else if (playView) {
        playView->resetAnimated(randomTheme(playView->theme));
    }
}

// Leaving from the summary is not an abandoned run, as `gameOver` has already reported it. Only a
// quit during play sends the event, with the score reached so far.
void MiniGameScene::quitInternal(bool fromSummary) {
    if (!fromSummary && miniGame) {
        report("miniGameAbandoned", withGlobalParameters(miniGame->dnaEventDictionary(currentScore())), kReportValue);
    }
    if (miniGameView) {
        // The display is paused before the transition, so the game does not run on while the scene
        // slides away.
        miniGameView->pauseDisplayStack();
    } else if (playView) {
        playView->pauseDisplayStack();
    }
    SoundManager::sharedInstance()->playClose();
    // Sent before the way back starts, while the scene passed to the listeners is still on stage.
    eng::EventDispatcher::instance()->dispatchCustomEvent(kHiddenNotification, this);
    if (auto* back = pop_scene_with<eng::SlideInFromTop>::create(kBackSeconds)) {
        eng::Director::instance()->pushScene(back);
    }
    // Ends on the manager's timer: the scene is gone by then.
    InteractionsManager::sharedInstance()->ignoreInteractions(kBackSeconds);
}

void MiniGameScene::noPhysicsGameViewQuit(NoPhysicsGameView*) {
    quitInternal(false);
}

void MiniGameScene::noPhysicsGameViewGameOver(NoPhysicsGameView*) {
    gameOver();
}

bool MiniGameScene::noPhysicsGameViewShouldDisplaySecondChance(NoPhysicsGameView*) {
    return false;
}

// The answer comes from the ad call: the summary is asked to wait exactly when that call returns
// true.
bool MiniGameScene::successAlertViewShouldDelayIndex(SuccessAlertView*) {
    return MainScreenScene::showGameOverAd(nullptr);
}

void MiniGameScene::successAlertViewQuit(SuccessAlertView*) {
    quitInternal(true);
}

// Nothing to do: the summary's actions offer only restart and quit.
void MiniGameScene::successAlertViewNext(SuccessAlertView*) {}

void MiniGameScene::successAlertViewRestart(SuccessAlertView*) {
    restart();
}

void MiniGameScene::gameViewQuit(GameView*) {
    quitInternal(false);
}

void MiniGameScene::gameViewGameOver(GameView*) {
    gameOver();
}
