// What a won level earns and stores, and the panel that shows it.
#include "app/home/MainScreenScene.h"
#include "app/result/SuccessAlertView.h"
#include "app/scene/GameScene.h"
#include "core/input/InteractionsManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/action/Sequence.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/seasons/MissionDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/view/GameView.h"
#include "services/publisher/VaroManager.h"

#include <algorithm>
#include <array>

namespace {

// The classic world's positions whose first completion is reported once per installation.
constexpr std::array<int, 10> kMilestones{0, 4, 9, 14, 19, 24, 29, 49, 74, 99};

}  // namespace

// Handles a win in a fixed order: record the result on the level, credit coins and experience in
// memory, report, save once, then open the panel. The rewards depend on the level's earlier
// result, so `saveState` has to run before `setStars`, and both before the two reward calls. The
// input block spans the whole method, and the panel takes its own in `show` before this one ends.
void GameScene::gameViewLevelComplete(GameView* view) {
    if (!view || !level) return;
    InteractionsManager* interactions = InteractionsManager::sharedInstance();
    resetCount = 0;
    interactions->beginIgnoringInteractionEvents();
    if (successAlertView) successAlertView->setTheme(view->theme);

    VaroManager* publisher = VaroManager::sharedInstance();
    if (level->world && level->world->position == 0 &&
        std::find(kMilestones.begin(), kMilestones.end(), level->position) != kMilestones.end()) {
        // Positions count from 0 and the event name from 1, so position 4 reports
        // "level_achieved_5".
        publisher->trackAdjustEventOnce("level_achieved_" + std::to_string(level->position + 1));
    }
    publisher->trackCompleteLevel(level);

    const bool skipped = view->skipCompleted;
    // A skipped level scores 0 stars whatever the play view has counted.
    const int stars = skipped ? 0 : view->starCount();
    if (successAlertView) successAlertView->setStars(stars);

    // The level's and the user's changes stay in memory until the one save below.
    level->saveState();
    // Must be set before `addXPForStars`, which gives nothing for a skipped level.
    level->skipped = skipped;
    level->setStars(stars);
    // Advanced before the save and before the panel opens, so the Next button finds the mission
    // already on its following level.
    if (missionPlay()) level->mission->currentIndex = level->mission->nextLevel();

    // Clears the amount left from the previous showing, because `addCoinsForStars` adds to the
    // panel's total and does not replace it.
    if (successAlertView) successAlertView->setCoins(0);
    addCoinsForStars(level);
    const int experience = addXPForStars(level);

    if (skipped) {
        trackDNAEvent("skipUsed");
    } else {
        eng::ValueMap parameters = levelParameters();
        parameters["xp"] = eng::Value(experience);
        parameters["stars"] = eng::Value(stars);
        // Converts frames to seconds at 60 per second: 1800 frames are reported as 30.0.
        parameters["completion_duration"] = eng::Value(static_cast<double>(view->frameCount) / 60.0);
        publisher->trackEvent("levelCompleted", parameters, 4);
    }

    if (UserDescriptor* player = user()) {
        player->killCount += view->killCount;
        player->shotCount += view->shotCount;
        player->headshotCount += view->headshotCount;
        // Adds up frames, not seconds, and has to read the counter before it is zeroed below.
        player->playingTime += static_cast<double>(view->frameCount);
    }
    view->frameCount = 0.0f;
    storeCompletion();

    if (successAlertView) {
        // With a next level, Next is the main button and Quit and Restart form the pair. Without
        // one, Quit becomes the main button and Restart the single second one.
        if (playableNextLevel(level)) {
            successAlertView->actions = {SuccessAlertViewActionTypeNext, SuccessAlertViewActionTypeNone,
                                         SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeRestart};
        } else {
            successAlertView->actions = {SuccessAlertViewActionTypeQuit, SuccessAlertViewActionTypeRestart,
                                         SuccessAlertViewActionTypeNone, SuccessAlertViewActionTypeNone};
        }
        successAlertView->user = user();
    }
    // Asked after the experience has been credited but before the panel opens, because the panel's
    // filled bar leads to `successAlertViewCheckXP`, which performs the unlock.
    const bool unlockDue = MainScreenScene::willUnlockNextUnlockable();
    if (successAlertView) successAlertView->show(0.4f);

    LevelDescriptor* finished = level;
    // The 0.4 seconds match the delay given to `show`, so the sound starts with the reveal. The
    // finished level is captured because `level` may have moved on by then. The special offer is
    // left out when an unlock is due.
    runAction(eng::Sequence::create({eng::DelayTime::create(0.4f), eng::CallFunc::create([this, finished, unlockDue] {
                                         playVictory(gameView);
                                         if (!unlockDue) MainScreenScene::showSpecialOffer(finished, false);
                                     })}));
    interactions->endIgnoringInteractionEvents();
}

void GameScene::storeCompletion() {
    // Level and user go into the same save, so stars and the rewards earned for them are stored
    // together.
    WorldManager::sharedInstance()->persistLevelCompletion(level, user());
}

void GameScene::creditEconomy(LevelDescriptor* of, const std::string& item, int quantity) {
    WorldDescriptor* world = of->world;
    // Position 0 is reported as level 1. A level without a world sends an empty game mode and -1
    // for the special count.
    VaroManager::sharedInstance()->trackGameEconomyEvent(
        "level_summary", "earned", item, quantity, world ? world->gameMode() : std::string(), "", of->position + 1,
        -1, world ? world->numberOfSpecialComplete() : -1);
}

int GameScene::addCoinsForStars(LevelDescriptor* of) {
    if (!of) return 0;
    // Only stars beyond the earlier result pay: two new stars give 100 coins, and a replay that
    // gains none gives 0. The same amount goes to the panel, the user and the economy report.
    const int gained = of->newStars();
    if (gained < 1) return 0;
    const int coins = kCoinsPerStar * gained;
    if (successAlertView) successAlertView->addCoins(coins);
    if (UserDescriptor* player = user()) player->addCoins(coins);
    creditEconomy(of, "cash", coins);
    return coins;
}

int GameScene::addXPForStars(LevelDescriptor* of) {
    if (!of || of->stars < 0 || of->skipped) return 0;
    // Experience is paid once, for the first real finish. Saved stars of -1 pay 50, and so does a
    // saved 0 that came from a skip. Saved stars of 2, or a saved 0 without a skip, pay nothing.
    const bool neverFinished = of->savedStars < 0;
    const bool onlySkipped = of->savedStars == 0 && of->savedSkipped;
    if (!neverFinished && !onlySkipped) return 0;
    if (UserDescriptor* player = user()) player->addXP(kExperiencePerLevel);
    creditEconomy(of, "xp", kExperiencePerLevel);
    return kExperiencePerLevel;
}

void GameScene::successAlertViewDidGet3Stars(SuccessAlertView*) {
    LevelDescriptor* played = gameView ? gameView->levelDescriptor : level;
    if (!played) return;
    played->saveState();
    played->setStars(3);
    addXPForStars(played);
    // One save: the level (when it changed) with the experience it earned.
    WorldManager::sharedInstance()->persistLevelCompletion(played, user());
    VaroManager::sharedInstance()->trackEvent("RV 3 stars", played->eventDictionary());
}

bool GameScene::successAlertViewShouldDelayIndex(SuccessAlertView*) {
    if (!level) return false;
    // The first world's opening levels never hold the action for an ad. The limit is inclusive, so
    // the position equal to the setting is still exempt.
    if (level->world && level->world->position == 0 &&
        level->position <= SettingsManager::sharedInstance()->lastLevelWithoutCompleteAd) {
        return false;
    }
    // Between the levels of an unfinished mission the player goes on without a break.
    if (missionPlay() && !level->mission->complete()) return false;
    // Comes last because the call may put an ad on screen, so the exemptions must be settled
    // first. Its answer tells the panel whether to hold the chosen action.
    return MainScreenScene::showGameAd(gameView && gameView->skipCompleted, level);
}
