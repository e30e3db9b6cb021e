// The event manager's row writers: each one row write of the world manager's, every value bound.
#include "engine/base/Log.h"
#include "model/database/Database.h"
#include "model/events/EventManager.h"
#include "model/events/OfferDescriptor.h"
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "model/world/WorldManager.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace {

using Statements = std::function<bool(Database&, std::optional<int64_t>&)>;

// A new row: the record's id takes its row id once committed. Not kept after a lock: the caller
// still sees a record without a row and may insert it again.
bool insertRow(std::string what, int32_t& id, Statements insert) {
    WorldManager::RowWrite write;
    write.what = std::move(what);
    // This points into the record, so the record must stay alive while writeLocked uses it. The
    // statements do not write through it: they hand the new row id back in their optional, which
    // is how the record's id stays unchanged if the transaction fails.
    write.id = &id;
    write.keptAfterLock = false;
    write.statements = std::move(insert);
    return WorldManager::sharedInstance()->writeLocked(std::move(write));
}

// An existing row's values, taken now: kept after a lock, the write owns everything it stores,
// and the record's id only names the row among the kept writes.
bool updateRow(std::string what, int32_t& id, Statements update) {
    WorldManager::RowWrite write;
    write.what = std::move(what);
    write.id = &id;
    // keptAfterLock is left at its default here, unlike in insertRow. Such a write can run after
    // the caller has returned, so the statements must capture values and never a pointer to the
    // record.
    write.statements = std::move(update);
    return WorldManager::sharedInstance()->writeLocked(std::move(write));
}

}  // namespace

// Stores only what defines the operation and whether it is claimed. Scores, stars and the rest of
// the run state are not part of this insert; persistOperationProgression writes them once the row
// has an id.
bool EventManager::persistOperation(OperationDescriptor* operation) {
    if (!operation) return false;
    // Dates are bound as doubles, which hold whole numbers exactly up to 2^53, far beyond any date
    // in seconds.
    const double start = static_cast<double>(operation->startDate);
    const double end = static_cast<double>(operation->endDate);
    // Copied into locals so that [=] captures the values. Writing operation->json inside the
    // lambda would capture only the pointer and read the record at the time the statements run.
    const std::string leaderboardId = operation->leaderboardId;
    const std::string json = operation->json;
    const int32_t referenceId = operation->referenceId;
    const int claimed = operation->claimed ? 1 : 0;
    return insertRow("the new operation " + std::to_string(referenceId), operation->id,
                     [=](Database& database, std::optional<int64_t>& newId) {
                         newId = database.executeInsert(
                             "INSERT INTO Operations_v3 ('start_date', 'end_date', 'leaderboard_id', 'json', "
                             "'reference_id', 'claimed') values (?,?,?,?,?,?)",
                             start, end, leaderboardId, json, referenceId, claimed);
                         // An insert without a row id makes the statements answer false, which
                         // fails the whole write.
                         return newId.has_value();
                     });
}

bool EventManager::persistOpponent(OpponentDescriptor* opponent) {
    if (!opponent) return false;
    if (!opponent->operation) {
        eng::log("Progress database: an opponent without an operation gets no row");
        return false;
    }
    // The operation's id is bound as it is now, so the operation must have its own row before its
    // opponents are inserted; otherwise loadOpponentRows could not match them again.
    const int32_t operationId = opponent->operation->id;
    // A copy of the whole record, so the lambda owns its texts. The score is not inserted;
    // persistOpponentProgression stores it later.
    const OpponentDescriptor values = *opponent;
    return insertRow(
        "a new opponent of the operation " + std::to_string(operationId), opponent->id,
        [=](Database& database, std::optional<int64_t>& newId) {
            newId = database.executeInsert(
                "INSERT INTO Opponents_v3 ('operation_id', 'user_id', 'display_name', 'location', "
                "'lang', 'avatar_url') values (?,?,?,?,?,?)",
                operationId, values.userId, values.displayName, values.location, values.language,
                values.avatarURL);
            return newId.has_value();
        });
}

// The four columns written here are the ones loadOfferRows reads back, apart from the id that the
// database gives. Offers have no progress update, so the row is complete after this.
bool EventManager::persistOffer(OfferDescriptor* offer) {
    if (!offer) return false;
    const double start = static_cast<double>(offer->startDate);
    const double end = static_cast<double>(offer->endDate);
    const std::string json = offer->json;
    const int32_t referenceId = offer->referenceId;
    return insertRow(
        "the new offer " + std::to_string(referenceId), offer->id,
        [=](Database& database, std::optional<int64_t>& newId) {
            newId = database.executeInsert(
                "INSERT INTO Offers ('start_date', 'end_date', 'json', 'reference_id') values (?,?,?,?)",
                start, end, json, referenceId);
            return newId.has_value();
        });
}

bool EventManager::persistOperationProgression(OperationDescriptor* operation) {
    // A negative id means no row exists yet, so there is nothing for the UPDATE to match.
    if (!operation || operation->id < 0) return false;
    // The run state as it is now, in the statement's order.
    struct RunState {
        // The initializer below fills these by position. Fields of the same type that trade places
        // would still compile and end up in each other's columns, so a new field must be added at
        // the same place in both lists.
        int32_t completes, restarts, progression, bestProgression, score, bestScore, stars, bestStars;
        bool playing, bonus, claimed, popup, inProgress;
        int32_t id;
    };
    const OperationDescriptor& o = *operation;
    const RunState run{o.completes,  o.restarts,  o.progression, o.bestProgression, o.score,   o.bestScore,
                       o.stars,      o.bestStars, o.playing,     o.bonus,           o.claimed, o.popup,
                       o.inProgress, o.id};
    return updateRow(
        "the operation " + std::to_string(run.id), operation->id,
        [run](Database& database, std::optional<int64_t>&) {
            return database.executeUpdate(
                "UPDATE Operations_v3 SET completes=?, restarts=?, progression=?, best_progression=?, "
                "score=?, best_score=?, stars=?, best_stars=?, playing=?, bonus=?, claimed=?, popup=?, "
                "in_progress=? WHERE id=?",
                run.completes, run.restarts, run.progression, run.bestProgression, run.score, run.bestScore,
                run.stars, run.bestStars, run.playing ? 1 : 0, run.bonus ? 1 : 0, run.claimed ? 1 : 0,
                run.popup ? 1 : 0, run.inProgress ? 1 : 0, run.id);
        });
}

bool EventManager::persistOpponentProgression(OpponentDescriptor* opponent) {
    if (!opponent || opponent->id < 0) return false;
    const int32_t score = opponent->score;
    // The lambda binds this copy in its WHERE clause, while opponent->id is passed on separately
    // to name the row among the kept writes.
    const int32_t rowId = opponent->id;
    return updateRow("the opponent " + std::to_string(rowId), opponent->id,
                     [=](Database& database, std::optional<int64_t>&) {
                         return database.executeUpdate("UPDATE Opponents_v3 SET score=? WHERE id=?", score,
                                                       rowId);
                     });
}
