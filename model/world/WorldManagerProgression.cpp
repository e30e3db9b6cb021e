// The current skin and sword, the daily gift's timing, the server date and the experience ladder.
#include "core/utils/ApplicationUtils.h"
#include "engine/base/SharedRandom.h"
#include "engine/platform/SettingsStore.h"
#include "model/events/ModelEvents.h"
#include "model/levels/WorldDescriptor.h"
#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/CharacterDescriptor.h"
#include "model/records/DailyRewardDescriptor.h"
#include "model/records/Saturating.h"
#include "model/records/SwordDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"
#include "themes/manager/ThemeManager.h"

#include <random>

namespace {

// 24 hours and one minute after the local midnight of the last claim's day.
constexpr double kDailyRewardInterval = 86460.0;
constexpr int kFirstDailyRewardStars = 6;

// No lock at all counts as open.
bool isOpen(ContentLockedDescriptor* lock) {
    return !lock || lock->unLocked();
}

// Both ends can be drawn, and lo must not exceed hi, so a caller drawing an index passes size - 1
// and makes sure the list is not empty.
int drawInRange(int lo, int hi) {
    std::uniform_int_distribution<int> distribution(lo, hi);
    return distribution(eng::SharedRandom::engine());
}

}  // namespace

// An injected store takes precedence over the shared one, and reads and writes of the current
// choices both go through here, so they stay on the same store.
eng::SettingsStore& WorldManager::settings() const {
    return settingsStore ? *settingsStore : eng::SettingsStore::shared();
}

int64_t WorldManager::now() const {
    return clock ? clock() : ApplicationUtils::getCurrentTime();
}

// Null is ignored, so a current character is never replaced by nothing. The theme and the stored
// key are written even if the choice is unchanged, but the event goes out only on a change.
void WorldManager::setCurrentCharacter(CharacterDescriptor* character) {
    if (!character) return;
    CharacterDescriptor* old = currentCharacter;
    currentCharacter = character;
    ThemeManager::sharedInstance()->killerTheme = character->theme;
    settings().setString(kCurrentCharacterKey, character->theme ? character->theme->type : std::string());
    if (character != old) ModelEvents::post(kCurrentCharacterEvent, currentCharacter);
}

// The stored key is the theme's effectName, which updateCurrentSword later passes to
// swordForIdentifier.
void WorldManager::setCurrentSword(SwordDescriptor* sword) {
    if (!sword) return;
    SwordDescriptor* old = currentSword;
    currentSword = sword;
    ThemeManager::sharedInstance()->swordTheme = sword->theme;
    settings().setString(kCurrentSwordKey, sword->theme ? sword->theme->effectName : std::string());
    if (sword != old) ModelEvents::post(kCurrentCharacterEvent, currentCharacter);
}

void WorldManager::updateCurrentCharacter() {
    // Must be read before the default is set below, because setCurrentCharacter overwrites this
    // very key.
    std::string stored = settings().getString(kCurrentCharacterKey);
    if (characters.empty()) return;
    // The first character is the fallback and is made current at once. If the stored one is
    // unknown or locked, this default stays and has already replaced the stored choice.
    setCurrentCharacter(characters.front());
    if (stored.empty()) return;
    CharacterDescriptor* character = characterForType(stored);
    if (character && isOpen(character->lock)) setCurrentCharacter(character);
}

// Follows the same steps as updateCurrentCharacter: read the key, set the first sword, then
// restore the stored one if it exists and is open.
void WorldManager::updateCurrentSword() {
    std::string stored = settings().getString(kCurrentSwordKey);
    if (swords.empty()) return;
    setCurrentSword(swords.front());
    if (stored.empty()) return;
    SwordDescriptor* sword = swordForIdentifier(stored);
    if (sword && isOpen(sword->lock)) setCurrentSword(sword);
}

// Answers through the callback before returning. A reward index of 0 means nothing was claimed
// yet, and the first gift depends on progress in the classic world instead of on time.
void WorldManager::showDailyReward(const std::function<void(bool)>& callback) {
    if (!callback || !user) return;
    if (user->dailyRewardIndex != 0) {
        // Kept so that applyCurrentDailyReward dates the claim by the moment the gift was offered,
        // even if midnight passes in between.
        lastDailyRewardCheck = now();
        double elapsed = ApplicationUtils::timeIntervalBetweenOldDateAtBeginOfDayAndRecentDate(
            user->dailyRewardLastDate, lastDailyRewardCheck);
        // The time counts from the start of the last claim's day, not from the claim. After a
        // claim on Monday at 15:00, Tuesday 00:00 gives 86400 and is too early; from just past
        // 00:01 the value exceeds 86460.
        callback(elapsed > kDailyRewardInterval);
        return;
    }
    WorldDescriptor* classic = worldAtIndex(0);
    callback(classic && classic->numberOfSpecialComplete() >= kFirstDailyRewardStars);
}

// Moves the date and the index forward and stores the user; it does not hand out the reward
// itself. The addition saturates, so the index cannot wrap to a negative number.
void WorldManager::applyCurrentDailyReward() {
    if (!user) return;
    user->dailyRewardLastDate = lastDailyRewardCheck > 0 ? lastDailyRewardCheck : now();
    user->dailyRewardIndex = Saturating::add(user->dailyRewardIndex, 1);
    persistUserDescriptor(user);
}

// Null for an index outside the list, which the ever-growing reward index reaches after the last
// of the 30 rewards.
DailyRewardDescriptor* WorldManager::dailyRewardAtIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= dailyRewards.size()) return nullptr;
    return dailyRewards[static_cast<size_t>(index)];
}

void WorldManager::createDailyRewards() {
    struct RewardRow {
        DailyRewardType type;
        int amount;
        const char* characterKey;
        int extraValue;
    };
    // Types 0 and 1 carry an amount, type 2 a character key and type 3 an extra value; the other
    // fields stay zero or empty.
    const RewardRow rows[] = {
        {0, 500, "", 0},
        {1, 2, "", 0},
        {2, 0, "killer_girl", 0},
        {0, 600, "", 0},
        {3, 0, "", 1},
        {0, 700, "", 0},
        {0, 800, "", 0},
        {1, 3, "", 0},
        {3, 0, "", 2},
        {0, 900, "", 0},
        {0, 1000, "", 0},
        {2, 0, "killer_hostage", 0},
        {1, 5, "", 0},
        {0, 1500, "", 0},
        {2, 0, "killer_old", 0},
        {0, 1500, "", 0},
        {1, 5, "", 0},
        {0, 1500, "", 0},
        {2, 0, "killer_girl_old", 0},
        {1, 3, "", 0},
        {0, 2000, "", 0},
        {2, 0, "killer_robot", 0},
        {0, 2000, "", 0},
        {1, 3, "", 0},
        {0, 2500, "", 0},
        {1, 5, "", 0},
        {0, 2500, "", 0},
        {1, 5, "", 0},
        {0, 3000, "", 0},
        {2, 0, "killer_skull", 0},
    };
    for (const RewardRow& row : rows) {
        DailyRewardDescriptor* reward = DailyRewardDescriptor::create(row.type, row.amount);
        reward->characterKey = row.characterKey;
        reward->extraValue = row.extraValue;
        dailyRewards.push_back(reward);
        // Taken after the push, so days count from 1: the reward at index 0 is day 1.
        reward->day = static_cast<int>(dailyRewards.size());
    }
}

int64_t WorldManager::currentDateBasedOnServerDate() const {
    if (serverDate <= 0) return 0;
    // Only the time passed since the server date was taken comes from the local clock. With a
    // server date of 1000 taken at local 400, local 460 gives 1060. The result is 0 when no server
    // date is known.
    return serverDate + (now() - serverDateTakenAt);
}

void WorldManager::updateLastServerDate(const std::function<void(bool)>&) {}

void WorldManager::updateNextAvailableUnlockable() {
    if (!user) return;
    std::vector<CharacterDescriptor*> characterCandidates = XPAvailableCharacters();
    std::vector<SwordDescriptor*> swordCandidates = XPAvailableSwords();
    // With nothing left to offer, the user keeps the old values. An index of -1 then stays, and
    // the next launch tries again.
    if (characterCandidates.empty() && swordCandidates.empty()) return;

    const int ladderLength = static_cast<int>(unlockableCosts.size());
    if (ladderLength > 0) {
        // The count of earlier picks is the step on the cost ladder, read before it is raised
        // below. With three costs, picks 0, 1 and 2 use them in turn and pick 5 repeats the last.
        int step = user->nextUnlockableCount;
        user->nextUnlockableCost =
            unlockableCosts[static_cast<size_t>(step >= 0 && step < ladderLength ? step : ladderLength - 1)];
    }
    user->nextUnlockableCount = Saturating::add(user->nextUnlockableCount, 1);

    const int characterCount = static_cast<int>(characterCandidates.size());
    const int swordCount = static_cast<int>(swordCandidates.size());
    int type = 0;
    if (characterCount == 0) {
        type = 1;
    } else if (swordCount == 0) {
        type = 0;
    } else {
        // One draw over both lists makes the type proportional to their sizes. With 3 characters
        // and 1 sword it draws 0 to 3 and only 3 means a sword, so each candidate ends up with a
        // chance of 1 in 4.
        type = drawInRange(0, characterCount + swordCount - 1) >= characterCount ? 1 : 0;
    }
    user->nextUnlockableType = type;
    if (type == 1)
        user->nextUnlockableIndex =
            swordCandidates[static_cast<size_t>(drawInRange(0, swordCount - 1))]->lock->referenceID;
    else
        user->nextUnlockableIndex =
            characterCandidates[static_cast<size_t>(drawInRange(0, characterCount - 1))]->lock->referenceID;
    // Takes databaseMutex, so this method must not be called with it held.
    persistUserDescriptor(user);
}
