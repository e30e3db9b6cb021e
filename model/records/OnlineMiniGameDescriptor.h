#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ContentLockedDescriptor;

using OnlineMiniGameType = int32_t;

// A duel game or one of its stages. A duel with stages reports the sums of its stages' results
// and ignores its own fields; a stage with `resultsFrozen` keeps the results it had.
class OnlineMiniGameDescriptor {
  public:
    // A new record (caller owns it); with a parent it is appended to the parent's children.
    static OnlineMiniGameDescriptor* create(OnlineMiniGameType type, const std::string& title,
                                            const std::string& key, int referenceId,
                                            OnlineMiniGameDescriptor* parent, ContentLockedDescriptor* lock,
                                            const std::string& picture);

    // Appends this record to the parent's children (no check for repeats).
    void setParent(OnlineMiniGameDescriptor* newParent);
    // The setters change nothing while `resultsFrozen`.
    void setBestScore(int score);
    void setWins(int value);
    void setDraws(int value);
    void setLoses(int value);
    int wins() const;
    int draws() const;
    int loses() const;

    OnlineMiniGameType type = 0;
    bool resultsFrozen = false;
    std::string title;
    std::string key;
    std::string leaderboardId;
    std::string picture;
    int referenceId = 0;
    // Id of its OnlineMiniGames row; −1 while it has none.
    int databaseId = -1;
    ContentLockedDescriptor* lock = nullptr;
    // Not owned.
    std::vector<OnlineMiniGameDescriptor*> children;
    int bestScore = 0;
    int winCount = 0;
    int drawCount = 0;
    int lossCount = 0;
    OnlineMiniGameDescriptor* parent = nullptr;

  private:
    int sum(int OnlineMiniGameDescriptor::*field) const;
};
