/*
 * Pins down how an operation's leaderboard is ordered, ranked, reported and searched by user id.
 * Most tests build an operation with joined(), add opponents through the fixture, set the player's
 * best score or stars, and call updateSortedOpponents before reading the order or the rank. That
 * call is what copies the player's current score into the player entry and moves the entry to its
 * place. Tests of rank reports pass true to it, or call trackChangeRank directly, then look at
 * lastRank and at what the fixture's recording sink kept.
 */
#include "OperationFixture.h"

#include <algorithm>
#include <vector>

namespace {

class LeaderboardTest : public OperationFixture {
  protected:
    // A joined operation of that type and capacity.
    std::unique_ptr<OperationDescriptor> joined(int type, int capacity = 10) {
        // Type 1 with capacity 10 gives {"t_c":1,"c":10}; all other keys stay absent.
        auto op =
            operation(R"({"t_c":)" + std::to_string(type) + R"(,"c":)" + std::to_string(capacity) + "}");
        // Without this flag updateSortedOpponents leaves both the order and the player's score
        // alone.
        op->playing = true;
        op->referenceId = 9;
        return op;
    }
    // Returns a snapshot by value, so a test has to ask again after each step that may report.
    std::vector<AnalyticsEvent> reports() const { return sink.eventsNamed("operation_leaderboard"); }
};

// Standard sorts have undefined behaviour under an inconsistent comparison, and the player-first
// rule is where one slips in: looking only at the left entry's isMe would rank the player before
// itself.
TEST_F(LeaderboardTest, TheComparisonIsAStrictWeakOrderWithThePlayerFirstAmongEquals) {
    OpponentDescriptor me, other, lower, twin;
    me.isMe = true;
    me.score = other.score = twin.score = 30;
    lower.score = 10;
    // Irreflexive: the player entry does not rank before itself.
    for (const OpponentDescriptor* entry : {&me, &other, &lower})
        EXPECT_FALSE(compareOpponents(entry, entry));
    EXPECT_TRUE(compareOpponents(&me, &other));
    EXPECT_FALSE(compareOpponents(&other, &me));
    EXPECT_TRUE(compareOpponents(&other, &lower));
    EXPECT_FALSE(compareOpponents(&lower, &me));
    // Equal standing both ways.
    EXPECT_FALSE(compareOpponents(&other, &twin));
    // Neither comes first, so the two count as equivalent and no order between them is promised.
    EXPECT_FALSE(compareOpponents(&twin, &other));
}

TEST_F(LeaderboardTest, ThePlayerRanksFirstAmongEqualScores) {
    auto op = joined(1);
    OpponentDescriptor* a = addOpponent(*op, 10, "a");
    OpponentDescriptor* b = addOpponent(*op, 30, "b");
    op->bestScore = 30;
    op->updateSortedOpponents(false);
    // The opponents were added lowest first, so the sort has to reverse them: 30 for the player,
    // 30 for b, 10 for a.
    EXPECT_EQ(op->sortedOpponents(), (std::vector<OpponentDescriptor*>{op->playerEntry(), b, a}));
    EXPECT_EQ(op->playerEntry()->score, 30);
    EXPECT_EQ(op->getLeaderboardRank(), 1);
    // The opponents' own list keeps its load order.
    EXPECT_EQ(op->opponents(), (std::vector<OpponentDescriptor*>{a, b}));
}

TEST_F(LeaderboardTest, AThousandEntriesOfOneScoreSortWithThePlayerFirst) {
    auto op = joined(0);
    // A type 0 operation ranks by best stars, a type 1 operation by best score.
    op->bestStars = 6;
    for (int i = 0; i < 500; ++i) addOpponent(*op, 7, std::to_string(i));
    op->updateSortedOpponents(false);
    ASSERT_EQ(op->sortedOpponents().back(), op->playerEntry());
    // All 500 opponents at 7 beat the player's 6, and ranks count from 1.
    EXPECT_EQ(op->getLeaderboardRank(), 501);
    // From the middle of the list to its head.
    for (int i = 500; i < 1000; ++i) addOpponent(*op, 7, std::to_string(i));
    // Now the player ties with all thousand opponents, so the tie rule alone must carry the entry
    // to the front.
    op->bestStars = 7;
    op->updateSortedOpponents(false);
    std::vector<OpponentDescriptor*> sorted = op->sortedOpponents();
    ASSERT_EQ(sorted.size(), 1001u);
    EXPECT_EQ(sorted.front(), op->playerEntry());
    EXPECT_EQ(op->getLeaderboardRank(), 1);
    // One opponent at 8 beats the player's 7 and pushes the rank from 1 to 2.
    addOpponent(*op, 8, "top");
    op->updateSortedOpponents(false);
    EXPECT_EQ(op->sortedOpponents()[0]->userId, "top");
    EXPECT_EQ(op->sortedOpponents()[1], op->playerEntry());
    EXPECT_EQ(op->getLeaderboardRank(), 2);
}

TEST_F(LeaderboardTest, WithoutALeaderboardScoreTheRankIsAMillion) {
    auto level = joined(0);
    // With a score of 0 the player would stand ahead of both opponents, yet the rank is still
    // kNoRank: a missing score outweighs the position.
    addOpponent(*level, 0);
    addOpponent(*level, -3);
    level->bestScore = 50;  // not the level operation's score
    level->updateSortedOpponents(false);
    EXPECT_EQ(level->getLeaderboardScore(), 0);
    EXPECT_EQ(level->getLeaderboardRank(), OperationDescriptor::kNoRank);

    // Type 2 has no leaderboard score, whatever the best values say.
    auto other = joined(2);
    other->bestScore = other->bestStars = 40;
    other->updateSortedOpponents(false);
    EXPECT_EQ(other->getLeaderboardScore(), 0);
    EXPECT_EQ(other->getLeaderboardRank(), 1000000);

    auto scored = joined(0);
    scored->bestStars = 3;
    scored->bestScore = 900;
    EXPECT_EQ(scored->getLeaderboardScore(), 3);
    EXPECT_EQ(joined(1)->getLeaderboardScore(), 0);
}

TEST_F(LeaderboardTest, AnOperationNotJoinedKeepsItsOrderAndThePlayersOldScore) {
    auto op = joined(1);
    op->playing = false;
    OpponentDescriptor* a = addOpponent(*op, 10);
    OpponentDescriptor* b = addOpponent(*op, 50);
    // A marker value: an update that copied the best score would turn it into 99.
    op->playerEntry()->score = 4;
    op->bestScore = 99;
    op->updateSortedOpponents(true);
    // Sorting would give the player, b, a; instead a stays ahead of b as they were added.
    EXPECT_EQ(op->sortedOpponents(), (std::vector<OpponentDescriptor*>{op->playerEntry(), a, b}));
    EXPECT_EQ(op->playerEntry()->score, 4);
    EXPECT_EQ(op->lastRank, -1);
    EXPECT_TRUE(reports().empty());
}

TEST_F(LeaderboardTest, RankChangesAreReportedOnlyWithinTheCapacity) {
    auto op = joined(1, 10);
    // The two dates lie 86400 seconds, one day, apart, which gives the two midnights expected in
    // the report.
    op->startDate = 0;
    op->endDate = 86400;
    op->bestScore = 100;
    std::vector<OpponentDescriptor*> ahead;
    // Scores 200 to 210 all beat the player's 100, so the player starts at rank 12.
    for (int i = 0; i < 11; ++i) ahead.push_back(addOpponent(*op, 200 + i));

    op->updateSortedOpponents(true);
    EXPECT_EQ(op->lastRank, 12);
    EXPECT_TRUE(reports().empty());
    // Each opponent dropped to 0 lifts the player by one. Rank 11 is still one past the capacity
    // of 10: it is recorded in lastRank but not reported.
    ahead[0]->score = 0;
    op->updateSortedOpponents(true);
    EXPECT_EQ(op->lastRank, 11);
    EXPECT_TRUE(reports().empty());
    // Rank 10 equals the capacity, so the limit is inclusive and the first report goes out.
    ahead[1]->score = 0;
    op->updateSortedOpponents(true);
    EXPECT_EQ(op->lastRank, 10);
    const std::vector<AnalyticsEvent> reported = reports();
    ASSERT_EQ(reported.size(), 1u);
    const AnalyticsEvent& report = reported[0];
    EXPECT_EQ(report.flags, 4u);
    EXPECT_EQ(report.parameter("leaderboard_player_rank")->asInt(), 10);
    EXPECT_EQ(report.parameter("leaderboard_points")->asInt(), 100);
    EXPECT_EQ(report.parameter("operation_id")->asInt(), 9);
    EXPECT_EQ(report.parameter("game_mode")->asString(), "operations");
    EXPECT_EQ(report.parameter("start_date")->asString(), "1970-01-01 00:00:00");
    EXPECT_EQ(report.parameter("end_date")->asString(), "1970-01-02 00:00:00");

    // No change, no report, however often it is asked.
    op->trackChangeRank();
    op->updateSortedOpponents(true);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(LeaderboardTest, TheFirstRankIsAlwaysRecordedAndASecondAskReportsNothing) {
    auto op = joined(1, 5);
    op->bestScore = 1;
    // The player alone, with a score of 1, has rank 1. That differs from the initial lastRank of
    // -1, so the first call reports and the second finds no change.
    op->trackChangeRank();
    op->trackChangeRank();
    EXPECT_EQ(op->lastRank, 1);
    EXPECT_EQ(reports().size(), 1u);

    // Without a capacity nothing is ever reported.
    auto uncounted = joined(1, 0);
    uncounted->bestScore = 1;
    uncounted->trackChangeRank();
    EXPECT_EQ(uncounted->lastRank, 1);
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(LeaderboardTest, OpponentsAreFoundByUserIdNeverThePlayerEntry) {
    auto op = joined(1);
    EXPECT_EQ(op->opponentForUserID(""), nullptr);
    OpponentDescriptor* first = addOpponent(*op, 1, "u-1");
    // A duplicate id is allowed; the lookup returns the one added first.
    addOpponent(*op, 2, "u-1");
    OpponentDescriptor* blank = addOpponent(*op, 3, "");
    EXPECT_EQ(op->opponentForUserID("u-1"), first);
    EXPECT_EQ(op->opponentForUserID("U-1"), nullptr);
    EXPECT_EQ(op->opponentForUserID(""), blank);
    // The length of 5 keeps the embedded zero and the x, so a comparison that stopped at the zero
    // would wrongly match "u-1".
    EXPECT_EQ(op->opponentForUserID(std::string("u-1\0x", 5)), nullptr);
}

TEST_F(LeaderboardTest, TheLeaderboardServiceCallsDoNothing) {
    auto op = joined(1);
    op->bestScore = 5;
    bool called = false;
    op->postScore();
    op->updateLeaderboard();
    op->findOpponents([&](bool, int32_t, bool) { called = true; });
    // Draining the queue gives a postponed callback its chance to run before the flag is checked.
    eng::MainThreadQueue::shared().runPending();
    EXPECT_FALSE(called);
    EXPECT_TRUE(sink.events().empty());
    EXPECT_EQ(op->sortedOpponents().size(), 1u);
}

}  // namespace
