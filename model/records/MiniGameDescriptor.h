#pragma once

#include "engine/base/Value.h"

#include <cstdint>
#include <string>

namespace eng {
class SettingsStore;
}
class ContentLockedDescriptor;

using MiniGameType = int32_t;

// A mini game with its best score and a play counter kept in the key-value settings store under
// its key + "_PLAYED" (absent means 0; survives restarts; nothing resets it).
class MiniGameDescriptor {
  public:
    // A new record (caller owns it); the leaderboard id is "minigame.<key>.leaderboard".
    static MiniGameDescriptor* create(MiniGameType type, const std::string& title, const std::string& key,
                                      int referenceId, ContentLockedDescriptor* lock,
                                      const std::string& picture);

    // The store the play counters live in (not owned); null goes back to the shared store.
    static void setSettingsStore(eng::SettingsStore* store);

    void setBestScore(int score);
    // {"name": key}
    eng::ValueMap eventDictionary() const;
    // {"minigameID": key, "score": score, "count": stored play counter}
    eng::ValueMap dnaEventDictionary(int score) const;
    std::string playKey() const { return key + "_PLAYED"; }
    // {"name": key, "play count": stored play counter}
    eng::ValueMap playEventDictionary() const;
    // Adds one to the stored play counter.
    void play();
    int playCount() const;

    MiniGameType type = 0;
    std::string title;
    std::string leaderboardId;
    std::string key;
    std::string picture;
    // Stable id, key of its MiniGames row.
    int referenceId = 0;
    // Id of its MiniGames row; −1 while it has none.
    int databaseId = -1;
    ContentLockedDescriptor* lock = nullptr;
    int bestScore = 0;
};
