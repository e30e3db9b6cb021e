/*
 * Builds duel records, links them into a tree and reports results from its leaves. Results are
 * written to a record's own fields through setters that obey the freeze flag. Reading goes through
 * sum(), which descends to the records without children and adds up the field asked for.
 */
#include "model/records/OnlineMiniGameDescriptor.h"

#include "model/records/Saturating.h"

#include <algorithm>

OnlineMiniGameDescriptor* OnlineMiniGameDescriptor::create(OnlineMiniGameType type, const std::string& title,
                                                           const std::string& key, int referenceId,
                                                           OnlineMiniGameDescriptor* parent,
                                                           ContentLockedDescriptor* lock,
                                                           const std::string& picture) {
    auto* game = new OnlineMiniGameDescriptor();
    game->type = type;
    game->title = title;
    game->key = key;
    game->leaderboardId = "minigame." + key + ".leaderboard";
    game->picture = picture;
    game->referenceId = referenceId;
    game->lock = lock;
    // Goes through setParent so that the parent's children list gains the record as well; null
    // makes it a top-level record.
    game->setParent(parent);
    return game;
}

void OnlineMiniGameDescriptor::setParent(OnlineMiniGameDescriptor* newParent) {
    parent = newParent;
    if (parent) parent->children.push_back(this);
}

void OnlineMiniGameDescriptor::setBestScore(int score) {
    if (!resultsFrozen) bestScore = std::max(bestScore, score);
}

// Replaces the count, unlike setBestScore, which keeps the higher value.
void OnlineMiniGameDescriptor::setWins(int value) {
    if (!resultsFrozen) winCount = value;
}

void OnlineMiniGameDescriptor::setDraws(int value) {
    if (!resultsFrozen) drawCount = value;
}

void OnlineMiniGameDescriptor::setLoses(int value) {
    if (!resultsFrozen) lossCount = value;
}

// The member pointer lets one walk serve wins, draws and losses. Stages with 3 and 4 wins give
// their duel 7, whatever its own winCount holds. The links must not form a cycle, or the recursion
// would not end.
int OnlineMiniGameDescriptor::sum(int OnlineMiniGameDescriptor::*field) const {
    if (children.empty()) return this->*field;
    int total = 0;
    for (const OnlineMiniGameDescriptor* child : children) total = Saturating::add(total, child->sum(field));
    return total;
}

int OnlineMiniGameDescriptor::wins() const {
    return sum(&OnlineMiniGameDescriptor::winCount);
}
int OnlineMiniGameDescriptor::draws() const {
    return sum(&OnlineMiniGameDescriptor::drawCount);
}
int OnlineMiniGameDescriptor::loses() const {
    return sum(&OnlineMiniGameDescriptor::lossCount);
}
