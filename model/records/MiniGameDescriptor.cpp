/*
 * Builds mini game records and counts their plays. The count is not held in the record: playCount
 * reads it from the settings store on each call and play writes it back raised by one, so records
 * with the same key share a counter. The event dictionaries read it the same way.
 */
#include "model/records/MiniGameDescriptor.h"

#include "engine/platform/SettingsStore.h"

#include <algorithm>

namespace {
// One pointer serves all mini games; it is not owned, so the store must outlive its use here.
eng::SettingsStore* customStore = nullptr;

eng::SettingsStore& store() {
    return customStore ? *customStore : eng::SettingsStore::shared();
}
}  // namespace

MiniGameDescriptor* MiniGameDescriptor::create(MiniGameType type, const std::string& title,
                                               const std::string& key, int referenceId,
                                               ContentLockedDescriptor* lock, const std::string& picture) {
    auto* game = new MiniGameDescriptor();
    game->type = type;
    game->title = title;
    game->leaderboardId = "minigame." + key + ".leaderboard";
    game->key = key;
    game->picture = picture;
    game->referenceId = referenceId;
    game->lock = lock;
    return game;
}

void MiniGameDescriptor::setSettingsStore(eng::SettingsStore* settings) {
    customStore = settings;
}

// Only raises the best score: after 50, a score of 30 leaves 50.
void MiniGameDescriptor::setBestScore(int score) {
    bestScore = std::max(bestScore, score);
}

eng::ValueMap MiniGameDescriptor::eventDictionary() const {
    return {{"name", eng::Value(key)}};
}

// `count` is the counter at the time of the call, so it includes the current game only if play()
// ran before.
eng::ValueMap MiniGameDescriptor::dnaEventDictionary(int score) const {
    return {
        {"minigameID", eng::Value(key)}, {"score", eng::Value(score)}, {"count", eng::Value(playCount())}};
}

eng::ValueMap MiniGameDescriptor::playEventDictionary() const {
    return {{"name", eng::Value(key)}, {"play count", eng::Value(playCount())}};
}

int MiniGameDescriptor::playCount() const {
    return store().getInt(playKey(), 0);
}

void MiniGameDescriptor::play() {
    store().setInt(playKey(), playCount() + 1);
}
