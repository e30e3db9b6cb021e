// An operation's leaderboard: the player entry, the opponents and their ranking.
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "services/publisher/VaroManager.h"

#include <algorithm>
#include <climits>

// The operation's type decides which best value ranks the player: stars for type 0, points for
// type 1. Other types score 0, which getLeaderboardRank treats as unranked.
int32_t OperationDescriptor::getLeaderboardScore() {
    loadJSONIfNeeded();
    switch (type_) {
        case 0:
            return bestStars;
        case 1:
            return bestScore;
        default:
            return 0;
    }
}

int32_t OperationDescriptor::getLeaderboardRank() {
    loadJSONIfNeeded();
    if ((type_ != 0 && type_ != 1) || getLeaderboardScore() == 0) return kNoRank;
    // The rank is the player entry's place in the list, so it is only as fresh as the last sort.
    // With scores 70, 50 (the player) and 50, the index is 1 and the rank 2.
    auto me = std::find_if(sortedOpponents_.begin(), sortedOpponents_.end(),
                           [](const OpponentDescriptor* entry) { return entry->isMe; });
    if (me == sortedOpponents_.end()) return 1;
    return static_cast<int32_t>(std::min<std::ptrdiff_t>(me - sortedOpponents_.begin() + 1, INT32_MAX));
}

void OperationDescriptor::updateSortedOpponents(bool report) {
    if (!playing) return;
    loadJSONIfNeeded();
    // The new score must be in the player entry before the sort, and the sort must come before
    // trackChangeRank, which reads the rank from the order.
    playerEntry_->score = getLeaderboardScore();
    std::sort(sortedOpponents_.begin(), sortedOpponents_.end(), compareOpponents);
    if (report) trackChangeRank();
}

void OperationDescriptor::trackChangeRank() {
    const int32_t rank = getLeaderboardRank();
    if (rank == lastRank) return;
    // Stored before the capacity check, so a rank that goes unreported is still remembered: with a
    // capacity of 10, moving from 3 to 12 and back to 3 reports the return.
    lastRank = rank;
    loadJSONIfNeeded();
    // Places past the leaderboard's are not reported.
    if (rank > capacity_) return;
    VaroManager::sharedInstance()->trackEvent("operation_leaderboard",
                                              dnaEventOperationLeaderboard(getLeaderboardScore(), rank), 4);
}

eng::ValueMap OperationDescriptor::dnaEventOperationLeaderboard(int32_t points, int32_t rank) {
    eng::ValueMap map = dnaEventDictionaryWithDates();
    map.emplace("leaderboard_player_rank", rank);
    map.emplace("leaderboard_points", points);
    return map;
}

// The entry goes to the end of both lists without a sort or a duplicate check; its score affects
// ranks only after the next updateSortedOpponents.
void OperationDescriptor::addOpponent(OpponentDescriptor* opponent) {
    if (!opponent) return;
    opponents_.push_back(opponent);
    sortedOpponents_.push_back(opponent);
}

OpponentDescriptor* OperationDescriptor::opponentForUserID(const std::string& userId) const {
    auto found =
        std::find_if(opponents_.begin(), opponents_.end(),
                     [&userId](const OpponentDescriptor* opponent) { return opponent->userId == userId; });
    return found == opponents_.end() ? nullptr : *found;
}
