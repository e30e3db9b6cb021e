/*
 * Sends score writes to the shared event manager and ranks entries by falling score, the player
 * first on ties.
 */
#include "model/events/OpponentDescriptor.h"

#include "model/events/EventManager.h"

bool OpponentDescriptor::persist() {
    return EventManager::sharedInstance()->persistOpponentProgression(this);
}

bool compareOpponents(const OpponentDescriptor* a, const OpponentDescriptor* b) {
    if (a->score != b->score) return a->score > b->score;
    return a->isMe && !b->isMe;
}
