/*
 * Checks how EventManager moves operations, opponents and offers between SQLite and memory, how it
 * picks the operation to show and how it starts downloads. Tests write rows by plain SQL or
 * through the persist calls, then mostly build a second manager with `reload()` and compare what
 * it loaded with what went in. Operations made by `listed()` go straight into the fixture's own
 * `events` manager, without a row. Failures are brought about with triggers, a dropped table, a
 * closed connection or a lock held by a second connection, and are judged by the returned value,
 * the record's id and the captured log lines. The operation to show depends on the server date, so
 * it has to be set before asking.
 */
#include "OperationFixture.h"

#include "model/events/OfferDescriptor.h"
#include "model/world/WorldManager.h"

#include "engine/testkit/ScopedWeb.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <vector>

namespace {

// The SQL texts the connection prepares from now on, as written (values not filled in).
struct SqlTexts {
    // SQLite keeps one trace callback per connection, so a second SqlTexts on the same connection
    // would take over from the first. SQLite holds `this` as the context, so the object has to
    // stay at its address while it listens.
    explicit SqlTexts(Database* database) : handle(database->getSqlite3Handle()) {
        // SQLITE_TRACE_STMT reports a statement when it starts to run and passes its text with the
        // `?` marks still in it, which is how a test can tell a bound value from one pasted into
        // the SQL.
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &SqlTexts::record, this);
    }
    // An empty mask with no callback ends the tracing; without this SQLite would call into a
    // destroyed object. The handle is a plain pointer, so the connection has to be still open
    // here.
    ~SqlTexts() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    static int record(unsigned, void* context, void*, void* text) {
        // For this kind of event the last argument is the SQL text. It belongs to SQLite, so it is
        // copied into a string before returning.
        static_cast<SqlTexts*>(context)->texts.emplace_back(static_cast<const char*>(text));
        return 0;
    }
    size_t starting(const std::string& word) const {
        size_t found = 0;
        // `rfind(word, 0)` can match at position 0 alone, so this is a test for a prefix: a text
        // that holds `word` further on is not counted.
        for (const std::string& text : texts) found += text.rfind(word, 0) == 0 ? 1 : 0;
        return found;
    }
    sqlite3* handle;
    std::vector<std::string> texts;
};

class EventManagerTest : public OperationFixture {
  protected:
    // A row of Operations_v3 written by plain SQL; its id.
    int64_t operationRow(double start, double end, const std::string& json = "{}", bool playing = false,
                         int bestScore = 0) {
        auto id = db()->executeInsert(
            "INSERT INTO Operations_v3 (start_date, end_date, json, playing, best_score) values (?,?,?,?,?)",
            start, end, json, playing ? 1 : 0, bestScore);
        // The ASSERT macros return without a value and so cannot stand in a function that returns
        // an id. A failed insert is reported here and the test goes on with -1.
        EXPECT_TRUE(id.has_value());
        return id.value_or(-1);
    }
    // The operation does not have to exist: the ranking test uses this to write a row for
    // operation 7, which has none.
    void opponentRow(int64_t operationId, const std::string& userId, int score) {
        EXPECT_TRUE(
            db()->executeUpdate("INSERT INTO Opponents_v3 (operation_id, user_id, score) values (?,?,?)",
                                operationId, userId, score));
    }
    // A fresh manager that loads what the database holds.
    std::unique_ptr<EventManager> reload() {
        // The new manager reads the same connection and borrows the fixture's resources folder,
        // but builds records of its own. Pointers taken from `events` are therefore not found in
        // it; compare ids or fields instead.
        auto loaded = std::make_unique<EventManager>();
        loaded->resources = resources.get();
        loaded->loadDescriptors();
        return loaded;
    }
    static std::vector<int64_t> starts(const EventManager& from) {
        std::vector<int64_t> dates;
        for (const OperationDescriptor* op : from.operations) dates.push_back(op->startDate);
        return dates;
    }
    // Ready (names no file) or waiting for its content file.
    OperationDescriptor* dated(int64_t start, int64_t end, bool ready) {
        // The content file is named but is not in the test's folder, so an operation made with
        // `ready` false stays not ready. The dates are set after listing and nothing sorts again,
        // so callers add the latest start first.
        OperationDescriptor* op = listed(ready ? "{}" : R"({"c_u":"https://h/x/missing.json"})");
        op->startDate = start;
        op->endDate = end;
        return op;
    }
};

TEST_F(EventManagerTest, ANewManagerIsEmptyAndAnswersNothing) {
    EventManager empty;
    EXPECT_TRUE(empty.operations.empty());
    EXPECT_TRUE(empty.offers.empty());
    EXPECT_EQ(empty.operationForId(1), nullptr);
    EXPECT_EQ(empty.operationForReferenceId(1), nullptr);
    EXPECT_EQ(empty.offerForId(1), nullptr);
    // With a date set, the null below comes from the empty list; a missing server date alone would
    // give null as well.
    setServerDate(500);
    EXPECT_EQ(empty.lastDisplayableOperation(), nullptr);
    // The shipped database holds no events.
    auto loaded = reload();
    EXPECT_TRUE(loaded->operations.empty());
    EXPECT_TRUE(loaded->offers.empty());
}

TEST_F(EventManagerTest, OperationsLoadLatestStartFirst) {
    // The rows go in as 200, 100, 300, so neither the order of the ids nor its reverse (300, 100,
    // 200) gives the expected 300, 200, 100.
    const int64_t second = operationRow(200, 900);
    const int64_t first = operationRow(100, 800);
    const int64_t third = operationRow(300, 1000);
    auto loaded = reload();
    EXPECT_EQ(starts(*loaded), (std::vector<int64_t>{300, 200, 100}));
    EXPECT_EQ(loaded->operations[0]->id, third);
    EXPECT_EQ(loaded->operations[1]->id, second);
    EXPECT_EQ(loaded->operations[2]->id, first);
    EXPECT_EQ(loaded->operations[0]->endDate, 1000);

    // Equal starts keep their order.
    OperationDescriptor* a = listed("{}");
    OperationDescriptor* b = listed("{}");
    OperationDescriptor* c = listed("{}");
    // The list holds a, b, c with starts 200, 200, 250. Sorting brings c to the front and has to
    // leave a before b, which a sort that is not stable would not promise.
    a->startDate = b->startDate = 200;
    c->startDate = 250;
    events->sortOperations();
    EXPECT_EQ(events->operations, (std::vector<OperationDescriptor*>{c, a, b}));
}

TEST_F(EventManagerTest, EverythingWrittenReadsBackAsItWas) {
    auto op = std::make_unique<OperationDescriptor>();
    // The texts here and below carry single quotes, which would break or change a statement that
    // had its values pasted in.
    op->json = R"({"n":"it's","t_c":1,"c":10})";
    op->startDate = 1'700'000'000;
    op->endDate = 1'700'086'400;
    op->leaderboardId = "board 'one'";
    op->referenceId = 77;
    op->claimed = true;
    // Tracing starts before the first persist call, so the counts below cover each insert made by
    // this test.
    SqlTexts sql(db());
    ASSERT_TRUE(events->persistOperation(op.get()));
    ASSERT_GE(op->id, 0);
    // Bound, never written into the text.
    EXPECT_EQ(sql.starting("INSERT INTO Operations_v3 ('start_date', 'end_date', 'leaderboard_id', 'json', "
                           "'reference_id', 'claimed') values (?,?,?,?,?,?)"),
              1u);
    EXPECT_EQ(launch::query(databasePath(), "SELECT json FROM Operations_v3")[0][0],
              R"({"n":"it's","t_c":1,"c":10})");

    // The eight counters get the numbers 1 to 8, so two columns swapped in the update or in the
    // load would show up as swapped numbers.
    op->restarts = 1;
    op->completes = 2;
    op->progression = 3;
    op->bestProgression = 4;
    op->score = 5;
    op->bestScore = 6;
    op->stars = 7;
    op->bestStars = 8;
    op->playing = op->bonus = op->popup = op->inProgress = true;
    // Stored as true by the insert and now turned off, so the update has to write false as well as
    // true.
    op->claimed = false;
    // The insert's column list holds none of the counters, so what is read back for them below has
    // to come from this update.
    ASSERT_TRUE(op->persist());

    OpponentDescriptor rival;
    // The opponent's row takes its operation's id from this pointer, so the operation has to be
    // stored first.
    rival.operation = op.get();
    rival.userId = "u'1";
    rival.displayName = "O'Brien";
    rival.location = "Cork";
    rival.language = "ga";
    rival.avatarURL = "https://h/a.png?x='y'";
    ASSERT_TRUE(events->persistOpponent(&rival));
    ASSERT_GE(rival.id, 0);
    // Changed after the insert, so the 41 read back shows that the opponent's own update reached
    // the row.
    rival.score = 41;
    ASSERT_TRUE(rival.persist());

    OfferDescriptor offer;
    offer.json = R"({"i_n":"pack 'a'"})";
    offer.startDate = 10;
    offer.endDate = 20;
    offer.referenceId = 5;
    ASSERT_TRUE(events->persistOffer(&offer));
    ASSERT_GE(offer.id, 0);
    EXPECT_EQ(sql.starting(
                  "INSERT INTO Offers ('start_date', 'end_date', 'json', 'reference_id') values (?,?,?,?)"),
              1u);

    auto loaded = reload();
    ASSERT_EQ(loaded->operations.size(), 1u);
    const OperationDescriptor& back = *loaded->operations[0];
    EXPECT_EQ(back.id, op->id);
    EXPECT_EQ(back.json, op->json);
    EXPECT_EQ(back.leaderboardId, "board 'one'");
    EXPECT_EQ(back.referenceId, 77);
    EXPECT_EQ(back.startDate, 1'700'000'000);
    EXPECT_EQ(back.endDate, 1'700'086'400);
    EXPECT_EQ(std::vector<int>({back.restarts, back.completes, back.progression, back.bestProgression,
                                back.score, back.bestScore, back.stars, back.bestStars}),
              std::vector<int>({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(back.playing && back.bonus && back.popup && back.inProgress);
    EXPECT_FALSE(back.claimed);
    ASSERT_EQ(back.opponents().size(), 1u);
    const OpponentDescriptor& them = *back.opponents()[0];
    EXPECT_EQ(them.id, rival.id);
    // The pointer has to lead to the loaded operation, not to `op`, which has the same id but
    // belongs to the test.
    EXPECT_EQ(them.operation, &back);
    EXPECT_EQ(them.userId, "u'1");
    EXPECT_EQ(them.displayName, "O'Brien");
    EXPECT_EQ(them.location, "Cork");
    EXPECT_EQ(them.language, "ga");
    EXPECT_EQ(them.avatarURL, "https://h/a.png?x='y'");
    EXPECT_EQ(them.score, 41);
    EXPECT_FALSE(them.isMe);
    ASSERT_EQ(loaded->offers.size(), 1u);
    EXPECT_EQ(loaded->offers[0]->id, offer.id);
    EXPECT_EQ(loaded->offers[0]->iapName(), "pack 'a'");
    EXPECT_EQ(loaded->offers[0]->startDate, 10);
    EXPECT_EQ(loaded->offers[0]->endDate, 20);
    EXPECT_EQ(loaded->offers[0]->referenceId, 5);
    EXPECT_EQ(loaded->offerForId(offer.id), loaded->offers[0]);
    EXPECT_TRUE(logs->lines().empty());
}

TEST_F(EventManagerTest, AQueryThatFailsAddsNothing) {
    const int64_t id = operationRow(100, 200);
    opponentRow(id, "a", 1);
    ASSERT_TRUE(db()->executeUpdate("INSERT INTO Offers (json) values ('{}')"));
    // With this table gone the opponents query fails by itself; the operations and the offers
    // still have to load around it.
    ASSERT_TRUE(db()->executeUpdate("DROP TABLE Opponents_v3"));
    auto loaded = reload();
    ASSERT_EQ(loaded->operations.size(), 1u);
    EXPECT_TRUE(loaded->operations[0]->opponents().empty());
    EXPECT_EQ(loaded->offers.size(), 1u);

    // A connection without a handle: nothing loads, nothing is stored.
    db()->close();
    loaded = reload();
    EXPECT_TRUE(loaded->operations.empty());
    EXPECT_TRUE(loaded->offers.empty());
    OperationDescriptor op;
    EXPECT_FALSE(events->persistOperation(&op));
    EXPECT_EQ(op.id, -1);
    // The 0 in the line is the record's referenceId, not its row id, which is still -1. In the
    // lock test below, a referenceId of 8 gives "the new operation 8".
    EXPECT_EQ(logs->count("could not store the new operation 0: no database"), 1u);
}

TEST_F(EventManagerTest, EachInsertGivesANewRow) {
    OperationDescriptor op;
    op.json = "{}";
    ASSERT_TRUE(events->persistOperation(&op));
    const int first = op.id;
    EXPECT_EQ(first, db()->intForQuery("SELECT max(id) FROM Operations_v3"));
    // An id the record already holds does not turn the call into an update. The same object gets a
    // second row, its id moves to that row, and the first row stays behind with nothing pointing
    // to it.
    ASSERT_TRUE(events->persistOperation(&op));
    EXPECT_NE(op.id, first);
    EXPECT_EQ(op.id, db()->intForQuery("SELECT max(id) FROM Operations_v3"));
    EXPECT_EQ(count("Operations_v3"), 2);
    // The insert writes only its columns; the others keep the table's defaults.
    EXPECT_EQ(launch::query(databasePath(), "SELECT restarts, playing, claimed FROM Operations_v3 WHERE id=" +
                                                std::to_string(op.id))[0],
              (std::vector<std::string>{"0", "0", "0"}));
}

TEST_F(EventManagerTest, RecordsWithoutARowWriteNothing) {
    operationRow(1, 2);
    // Operation 1 is the row written just above, the first one in an empty table.
    opponentRow(1, "x", 3);
    OperationDescriptor op;
    op.completes = 5;
    OpponentDescriptor stranger;
    stranger.score = 9;
    // Created after the two rows are written, so the list stays empty unless one of the persist
    // calls below runs a statement.
    SqlTexts sql(db());
    EXPECT_FALSE(op.persist());
    EXPECT_FALSE(stranger.persist());
    EXPECT_FALSE(op.playerEntry()->persist());
    EXPECT_FALSE(events->persistOperationProgression(nullptr));
    EXPECT_FALSE(events->persistOpponentProgression(nullptr));
    EXPECT_TRUE(sql.texts.empty());
    // The existing rows keep 0 and 3. An update that ran without a matching id, or without a
    // condition, could have put the 5 or the 9 into them.
    EXPECT_EQ(launch::query(databasePath(), "SELECT completes FROM Operations_v3")[0][0], "0");
    EXPECT_EQ(launch::query(databasePath(), "SELECT score FROM Opponents_v3")[0][0], "3");
    EXPECT_TRUE(logs->lines().empty());

    // An opponent needs its operation's id for its row.
    EXPECT_FALSE(events->persistOpponent(&stranger));
    EXPECT_EQ(stranger.id, -1);
    EXPECT_EQ(count("Opponents_v3"), 1);
    EXPECT_EQ(logs->count("an opponent without an operation gets no row"), 1u);
}

TEST_F(EventManagerTest, AFailedInsertKeepsNoRowIdAndLeavesNoTransaction) {
    OperationDescriptor op;
    op.json = "{}";
    OperationDescriptor parent;
    // The parent itself is not stored; its id of 3 is enough for the opponent's row and appears in
    // the expected log line.
    parent.id = 3;
    OpponentDescriptor opponent;
    opponent.operation = &parent;
    OfferDescriptor offer;
    struct Case {
        const char* table;
        std::function<bool()> insert;
        // A pointer, so the id is read after the insert has run and not when the table of cases is
        // built.
        const int32_t* id;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"Operations_v3", [&] { return events->persistOperation(&op); }, &op.id, "the new operation 0"},
        {"Opponents_v3", [&] { return events->persistOpponent(&opponent); }, &opponent.id,
         "a new opponent of the operation 3"},
        {"Offers", [&] { return events->persistOffer(&offer); }, &offer.id, "the new offer 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // RAISE(ABORT) undoes the refused statement but leaves a surrounding transaction open, so
        // the manager has to roll back itself. The autocommit check below would catch a
        // transaction left behind, which later writes would silently join.
        ASSERT_TRUE(db()->executeUpdate(std::string("CREATE TRIGGER refuse BEFORE INSERT ON ") + c.table +
                                        " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        logs->clear();
        EXPECT_FALSE(c.insert());
        EXPECT_EQ(*c.id, -1);
        EXPECT_TRUE(autocommit());
        EXPECT_EQ(count(c.table), 0);
        ASSERT_EQ(logs->lines().size(), 1u);
        EXPECT_EQ(logs->count(std::string("could not store ") + c.line + ": refused"), 1u);
        ASSERT_TRUE(db()->executeUpdate("DROP TRIGGER refuse"));
        // The same record goes in once the trigger is gone, so the refusal left nothing in it or
        // on the connection that blocks another try.
        EXPECT_TRUE(c.insert());
        EXPECT_GE(*c.id, 0);
    }
}

TEST_F(EventManagerTest, AFailedProgressWriteIsRolledBackAndTheNextOneStoresTheValues) {
    OperationDescriptor op;
    op.json = "{}";
    ASSERT_TRUE(events->persistOperation(&op));
    ASSERT_TRUE(db()->executeUpdate(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Operations_v3 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // After the refused write the record holds 4 while the row still holds 0. The later
    // `persist()` gets no new value, so it has to write the 4 that was kept in memory.
    op.completes = 4;
    EXPECT_FALSE(op.persist());
    EXPECT_TRUE(autocommit());
    EXPECT_EQ(logs->count("could not store the operation " + std::to_string(op.id) + ": refused"), 1u);
    EXPECT_EQ(db()->intForQuery("SELECT completes FROM Operations_v3"), 0);
    ASSERT_TRUE(db()->executeUpdate("DROP TRIGGER refuse"));
    EXPECT_TRUE(op.persist());
    EXPECT_EQ(db()->intForQuery("SELECT completes FROM Operations_v3"), 4);
}

TEST_F(EventManagerTest, AWriteLockHeldElsewhereGivesUpWithinTheDeadline) {
    OperationDescriptor stored;
    stored.json = "{}";
    // Stored before the lock is taken, because nothing could be written afterwards and the update
    // below needs a row.
    ASSERT_TRUE(events->persistOperation(&stored));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(databasePath().c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps this one from writing until the COMMIT
    // further down.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    OperationDescriptor fresh;
    fresh.json = "{}";
    fresh.referenceId = 8;
    stored.completes = 6;
    {
        // One save: the insert waits out the deadline, the update after it gives up at once.
        WorldManager::SaveScope save(*manager);
        const auto began = std::chrono::steady_clock::now();
        EXPECT_FALSE(events->persistOperation(&fresh));
        EXPECT_FALSE(stored.persist());
        const auto waited = std::chrono::steady_clock::now() - began;
        // The lower bound shows that the insert did wait, with 50 ms of slack for the timer. The
        // upper bound leaves 900 ms for slow machines; an update that waited as long as the insert
        // did would bring the total to twice the deadline.
        EXPECT_GE(waited, WorldManager::kWriteDeadline - std::chrono::milliseconds(50));
        EXPECT_LT(waited, WorldManager::kWriteDeadline + std::chrono::milliseconds(900));
    }
    EXPECT_EQ(fresh.id, -1);
    EXPECT_TRUE(autocommit());
    // Two writes failed but one line is logged, the one for the insert; the update adds no line of
    // its own.
    ASSERT_EQ(logs->lines().size(), 1u);
    EXPECT_EQ(logs->count("could not store the new operation 8: database is locked"), 1u);
    EXPECT_FALSE(logs->contains("kept for the next write"));

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The next write that succeeds also stores the kept update; the insert was not kept.
    manager->persistUserDescriptor(manager->user);
    EXPECT_EQ(db()->intForQuery("SELECT completes FROM Operations_v3 WHERE id=?", stored.id), 6);
    EXPECT_EQ(count("Operations_v3"), 1);
    EXPECT_EQ(fresh.id, -1);
    // A failed insert has to be asked for again by the caller, as here; until then the table holds
    // one row and the record's id stays -1.
    EXPECT_TRUE(events->persistOperation(&fresh));
    EXPECT_EQ(count("Operations_v3"), 2);
}

TEST_F(EventManagerTest, OpponentsAttachToTheirOperationAfterItIsRanked) {
    setServerDate(500);
    // At date 500 this is the one operation both joined and still running. The next one ended at
    // 400 and the third was not joined, so those two keep a lastRank of -1.
    const int64_t running = operationRow(100, 1000, R"({"t_c":1,"c":10})", true, 5);
    const int64_t ended = operationRow(50, 400, R"({"t_c":1,"c":10})", true, 5);
    const int64_t idle = operationRow(20, 1000, R"({"t_c":1,"c":10})", false, 5);
    opponentRow(running, "a", 10);
    // Makes sure that id 7 is free, so that the row for "lost" really belongs to no operation.
    ASSERT_EQ(db()->intForQuery("SELECT count(*) FROM Operations_v3 WHERE id=7"), 0);
    opponentRow(7, "lost", 99);
    opponentRow(running, "b", 20);
    opponentRow(idle, "c", 1);
    auto loaded = reload();
    ASSERT_EQ(loaded->operations.size(), 3u);
    OperationDescriptor* op = loaded->operationForId(static_cast<int32_t>(running));
    ASSERT_NE(op, nullptr);
    // Ranked alone, before its opponents came.
    EXPECT_EQ(op->lastRank, 1);
    ASSERT_EQ(op->opponents().size(), 2u);
    EXPECT_EQ(op->opponents()[0]->userId, "a");
    EXPECT_EQ(op->opponents()[1]->userId, "b");
    EXPECT_EQ(op->sortedOpponents(),
              (std::vector<OpponentDescriptor*>{op->playerEntry(), op->opponents()[0], op->opponents()[1]}));
    for (OpponentDescriptor* opponent : op->opponents()) EXPECT_EQ(opponent->operation, op);
    // The row of no loaded operation is nowhere.
    for (OperationDescriptor* any : loaded->operations) EXPECT_EQ(any->opponentForUserID("lost"), nullptr);
    EXPECT_EQ(loaded->operationForId(static_cast<int32_t>(ended))->lastRank, -1);
    EXPECT_EQ(loaded->operationForId(static_cast<int32_t>(idle))->lastRank, -1);
    EXPECT_EQ(loaded->operationForId(static_cast<int32_t>(idle))->opponents().size(), 1u);

    // The screens then report the change the opponents made.
    op->updateSortedOpponents(true);
    EXPECT_EQ(op->getLeaderboardRank(), 3);
    ASSERT_EQ(sink.eventsNamed("operation_leaderboard").size(), 1u);
    EXPECT_EQ(sink.eventsNamed("operation_leaderboard")[0].parameter("leaderboard_player_rank")->asInt(), 3);
}

TEST_F(EventManagerTest, LookUpsAnswerTheFirstMatch) {
    OperationDescriptor* first = listed("{}");
    OperationDescriptor* second = listed("{}");
    // Ids and reference ids are repeated on purpose. Id 4 is held by the first two records and
    // reference 2 by the last two; each look-up has to return the one listed earlier.
    first->id = second->id = 4;
    first->referenceId = 1;
    second->referenceId = 2;
    OperationDescriptor* third = listed("{}");
    third->id = 5;
    third->referenceId = 2;
    EXPECT_EQ(events->operationForId(4), first);
    EXPECT_EQ(events->operationForId(5), third);
    // Each listed record was given an id above, so the -1 of a record without a row matches none
    // of them.
    EXPECT_EQ(events->operationForId(-1), nullptr);
    EXPECT_EQ(events->operationForReferenceId(2), second);
    EXPECT_EQ(events->operationForReferenceId(3), nullptr);
}

// The answer is the last operation of an unbroken run from the front of the list, where each is
// ready and not over. With all three ready at 500 the run reaches index 2, the one that starts at
// 100, and not the latest start. A gap at the front ends the run at once, so the ready ones behind
// it do not count.
TEST_F(EventManagerTest, TheOperationToShow) {
    struct Case {
        // Whether the operations starting at 300, 200 and 100 (ending at 1000, 900, 800) are ready.
        bool ready300, ready200, ready100;
        int64_t serverDate;
        // The index of the one shown in the list (latest start first), or -1 for none.
        int shown;
    };
    const std::vector<Case> cases = {
        {true, true, true, 500, 2},
        // Only the earliest not ready: the run stops before it.
        {true, true, false, 500, 1},
        // The first not ready: none, however ready the others are.
        {false, true, true, 500, -1},
        // No server date: none whatever the list holds.
        {true, true, true, 0, -1},
        // The earliest has ended: the run stops before it.
        {true, true, true, 850, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ready300) + std::to_string(c.ready200) + std::to_string(c.ready100) +
                     " at " + std::to_string(c.serverDate));
        // The list holds plain pointers that `clear()` would not free, so the operations of the
        // last case are deleted first.
        for (OperationDescriptor* op : events->operations) delete op;
        events->operations.clear();
        dated(300, 1000, c.ready300);
        dated(200, 900, c.ready200);
        dated(100, 800, c.ready100);
        setServerDate(c.serverDate);
        EXPECT_EQ(events->lastDisplayableOperation(), c.shown < 0 ? nullptr : events->operations[c.shown]);
    }
}

TEST_F(EventManagerTest, AJoinedOperationIsShownForADayAfterItsEnd) {
    OperationDescriptor* ended = dated(100, 1000, true);
    // A second operation, ready and running from 50 to 2000. At 1000 and 1100 the joined one that
    // has ended still comes before it.
    dated(50, 2000, true);
    ended->playing = true;
    struct Case {
        int64_t serverDate;
        bool shown;
    };
    for (const Case& c :
         std::vector<Case>{{1000, true}, {1100, true}, {87399, true}, {87400, false}, {90000, false}}) {
        setServerDate(c.serverDate);
        EXPECT_EQ(events->lastDisplayableOperation(), c.shown ? ended : nullptr) << c.serverDate;
    }
    setServerDate(1100);
    ended->playing = false;
    // Without having been joined, the ended operation at the front stops the search, even though
    // the one behind it runs until 2000.
    EXPECT_EQ(events->lastDisplayableOperation(), nullptr);
    ended->playing = true;
    // Subtracting this end from the server date would give a number too large for 64 bits, and
    // signed overflow is undefined in C++.
    ended->endDate = INT64_MIN;  // a damaged row: no overflow
    EXPECT_EQ(events->lastDisplayableOperation(), nullptr);
    ended->endDate = 1000;
    setServerDate(0);
    EXPECT_EQ(events->lastDisplayableOperation(), nullptr);
}

TEST_F(EventManagerTest, DownloadsStartForOperationsNotReadyAndAnnounceThemOnce) {
    // Listening starts before the downloads, so no announcement can be missed.
    listen(OperationDescriptor::kNewOperationEvent);
    eng::testkit::ScopedWeb web;
    const std::string pictures = web.serve("https://cdn.example.com/op/pic.png", "png");
    const std::string content = web.serve("https://cdn.example.com/op/levels.json", R"({"cs":[{"j":{}}]})");
    OperationDescriptor* ready = listed("{}");
    OperationDescriptor* fetching = listed(R"({"p_u":")" + pictures + R"(","c_u":")" + content + R"("})");
    // Nothing serves this address, so the banner's download fails and the operation is neither
    // ready nor announced.
    OperationDescriptor* failing = listed(R"({"b_u":"https://cdn.example.com/none/banner.png"})");
    events->downloadOperationsResources();
    EXPECT_TRUE(fetching->isPictureDownloading());
    EXPECT_TRUE(fetching->isContentDownloading());
    EXPECT_TRUE(failing->isBannerDownloading());
    // Started once: asking again while they run starts nothing more.
    events->downloadOperationsResources();
    // The downloads end through the main thread queue, so they count as running until it is
    // emptied here.
    eng::MainThreadQueue::shared().runPending();
    EXPECT_TRUE(fetching->isReady());
    EXPECT_FALSE(failing->isReady());
    // One announcement, though this operation fetched two files: it comes when the operation is
    // ready, not once for each file. The operation that was ready from the start is not announced.
    EXPECT_EQ(heardOf(OperationDescriptor::kNewOperationEvent), std::vector<void*>{fetching});
    // Nothing left to fetch for a ready one.
    events->downloadOperationsResources();
    eng::MainThreadQueue::shared().runPending();
    EXPECT_EQ(heardOf(OperationDescriptor::kNewOperationEvent).size(), 1u);
    EXPECT_TRUE(ready->isReady());
}

}  // namespace
