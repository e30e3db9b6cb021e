// The event manager's loading, look-ups, choice of the operation to show and downloads.
#include "model/events/EventManager.h"

#include "model/database/Database.h"
#include "model/events/OfferDescriptor.h"
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "model/world/WorldManager.h"

#include <algorithm>
#include <string>

EventManager* EventManager::instance_ = nullptr;

namespace {

// Answers null when no database is open; the loaders test for null before the first next(), so
// they then add nothing.
ResultSet* query(const char* sql) {
    Database* database = WorldManager::sharedInstance()->database;
    return database ? database->executeQuery(sql) : nullptr;
}

// The first event whose field (a member pointer) holds the value.
template <typename Event, typename Field>
Event* firstWith(const std::vector<Event*>& events, Field field, int32_t value) {
    // A linear search in the vector's present order: if two events hold the same value, the one
    // sorted first is found.
    auto found =
        std::find_if(events.begin(), events.end(), [&](const Event* e) { return e->*field == value; });
    return found == events.end() ? nullptr : *found;
}

}  // namespace

EventManager* EventManager::sharedInstance() {
    if (!instance_) instance_ = new EventManager();
    return instance_;
}

void EventManager::setSharedInstance(EventManager* manager) {
    // The manager held before is not deleted here, so whoever created it still has to free it.
    instance_ = manager;
}

EventManager::~EventManager() {
    // Pointers that the look-ups handed out are invalid from here on.
    for (OperationDescriptor* operation : operations) delete operation;
    for (OfferDescriptor* offer : offers) delete offer;
}

void EventManager::loadDescriptors() {
    loadOperationRows();
    // The query returns the earliest start first. This sort puts the latest first, the order that
    // lastDisplayableOperation relies on when it stops at the first unsuitable entry.
    sortOperations();
    // Ranked before any opponent is attached: the screens report only later changes.
    const int64_t date = Achievable::now();
    for (OperationDescriptor* operation : operations) {
        // Only joined operations that are still running get a rank here; for the others lastRank
        // is left as it was.
        if (!operation->playing || date >= operation->endDate) continue;
        operation->updateSortedOpponents(false);
        operation->loadJSONIfNeeded();
        operation->lastRank = operation->getLeaderboardRank();
    }
    // Opponents come after the operations because each opponent row is matched to a loaded
    // operation through operationForId; read earlier, every row would be skipped.
    loadOpponentRows();
    loadOfferRows();
}

void EventManager::loadOperationRows() {
    ResultSet* rows = query("SELECT * FROM Operations_v3 ORDER BY start_date");
    while (rows && rows->next()) {
        auto* operation = new OperationDescriptor();
        // Copied as it stands now, so resources has to be set before loading. A null is passed on
        // too and makes the event use the shared manager.
        operation->resources = resources;
        operation->id = rows->intForColumn("id");
        operation->referenceId = rows->intForColumn("reference_id");
        operation->leaderboardId = rows->stringForColumn("leaderboard_id");
        // Only the text is stored; it is parsed on the first query that needs it, or by the
        // ranking step in loadDescriptors.
        operation->json = rows->stringForColumn("json");
        operation->startDate = rows->dateForColumn("start_date");
        operation->endDate = rows->dateForColumn("end_date");
        operation->restarts = rows->intForColumn("restarts");
        operation->completes = rows->intForColumn("completes");
        operation->progression = rows->intForColumn("progression");
        operation->bestProgression = rows->intForColumn("best_progression");
        operation->score = rows->intForColumn("score");
        operation->bestScore = rows->intForColumn("best_score");
        operation->stars = rows->intForColumn("stars");
        operation->bestStars = rows->intForColumn("best_stars");
        operation->playing = rows->boolForColumn("playing");
        operation->bonus = rows->boolForColumn("bonus");
        operation->claimed = rows->boolForColumn("claimed");
        operation->popup = rows->boolForColumn("popup");
        operation->inProgress = rows->boolForColumn("in_progress");
        operations.push_back(operation);
    }
}

void EventManager::loadOpponentRows() {
    ResultSet* rows = query("SELECT * FROM Opponents_v3");
    while (rows && rows->next()) {
        OperationDescriptor* operation = operationForId(rows->intForColumn("operation_id"));
        // Tested before the allocation, so a row whose operation is not loaded creates no opponent
        // that nobody would own.
        if (!operation) continue;
        auto* opponent = new OpponentDescriptor();
        opponent->id = rows->intForColumn("id");
        opponent->userId = rows->stringForColumn("user_id");
        opponent->displayName = rows->stringForColumn("display_name");
        opponent->location = rows->stringForColumn("location");
        opponent->language = rows->stringForColumn("lang");
        opponent->avatarURL = rows->stringForColumn("avatar_url");
        opponent->score = rows->intForColumn("score");
        // The back pointer from which persistOpponent later takes the operation's row id. It is
        // set before addOpponent so that the operation receives a complete record.
        opponent->operation = operation;
        operation->addOpponent(opponent);
    }
}

void EventManager::loadOfferRows() {
    ResultSet* rows = query("SELECT * FROM Offers");
    while (rows && rows->next()) {
        auto* offer = new OfferDescriptor();
        offer->resources = resources;
        offers.push_back(offer);
        offer->id = rows->intForColumn("id");
        offer->referenceId = rows->intForColumn("reference_id");
        offer->json = rows->stringForColumn("json");
        offer->startDate = rows->dateForColumn("start_date");
        offer->endDate = rows->dateForColumn("end_date");
    }
}

void EventManager::sortOperations() {
    // The sort has to be stable for operations with equal starts to keep the order in which they
    // were loaded.
    std::stable_sort(operations.begin(), operations.end(), compareAchievable);
}

OperationDescriptor* EventManager::operationForId(int32_t id) const {
    return firstWith(operations, &OperationDescriptor::id, id);
}

OperationDescriptor* EventManager::operationForReferenceId(int32_t referenceId) const {
    return firstWith(operations, &OperationDescriptor::referenceId, referenceId);
}

OfferDescriptor* EventManager::offerForId(int32_t id) const {
    return firstWith(offers, &OfferDescriptor::id, id);
}

OperationDescriptor* EventManager::lastDisplayableOperation() const {
    const WorldManager* world = WorldManager::sharedInstance();
    // A server date of 0 or less counts as not known yet, and then nothing is shown. The empty
    // test also protects the front() call further down.
    if (world->serverDate <= 0 || operations.empty()) return nullptr;
    const int64_t date = Achievable::now();
    OperationDescriptor* last = nullptr;
    for (OperationDescriptor* operation : operations) {
        // This is a break and not a continue: only the unbroken run at the front counts. With A
        // and B ready and running, C not ready and D ready, the answer is B and D is not looked
        // at.
        if (!operation->isReady() || date >= operation->endDate) break;
        last = operation;
    }
    if (last) return last;
    // Reached only when the first operation itself failed the loop's test. With an end of 1000000
    // and a grace of 86400, a server date of 1086399 still shows it (1000000 > 999999), while
    // 1086400 does not (1000000 > 1000000 is false).
    OperationDescriptor* first = operations.front();
    // serverDate - endDate < grace, without overflowing for a far-past end.
    const bool recentlyEnded =
        date >= first->endDate && first->endDate > world->serverDate - kEndedOperationGrace;
    return first->playing && first->isReady() && recentlyEnded ? first : nullptr;
}

void EventManager::downloadOperationsResources() {
    for (OperationDescriptor* operation : operations) {
        if (operation->isReady()) continue;
        // Operations live as long as the manager, which the game never destroys.
        auto done = [operation](const std::string&, bool success, const std::string&, const std::string&) {
            // Up to three downloads of one operation share this callback. They may finish in any
            // order, so each success asks again whether the operation is now ready; a failure does
            // nothing here.
            if (success) operation->notifyIfReady();
        };
        // The downloading test keeps a repeated call from starting the same file twice. A picture
        // URL that yields no key passes all three tests, and the download then reports its failure
        // to done at once.
        if (!operation->pictureURL().empty() && !operation->isPictureDownloaded() &&
            !operation->isPictureDownloading()) {
            operation->downloadPictureIntoResources(done);
        }
        if (!operation->bannerURL().empty() && !operation->isBannerDownloaded() &&
            !operation->isBannerDownloading()) {
            operation->downloadBannerIntoResources(done);
        }
        if (!operation->contentURL().empty() && !operation->isContentDownloaded() &&
            !operation->isContentDownloading()) {
            operation->downloadContentIntoResources(done);
        }
    }
}
