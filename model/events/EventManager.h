#pragma once

#include <cstdint>
#include <vector>

class OfferDescriptor;
class OperationDescriptor;
class OpponentDescriptor;
class RemoteResourcesManager;

// The holder of the game's time-limited events: the operations, latest start first, and the shop
// offers, read with the operations' opponents from the progress database's tables Operations_v3,
// Opponents_v3 and Offers. It picks the operation the screens show, starts the downloads of the
// operations' files and writes the events' rows.
//
// Its writers follow the world manager's: each is one `WorldManager::writeLocked` row write (one
// transaction under the database mutex, values bound, results checked, rolled back and logged on
// failure, a new row id kept only once committed, the save's write deadline). An insert that gives
// up on a locked file is not kept (the record stays without a row); the progress updates are kept
// with their values and written after the next write that succeeds, as the world manager's rows.
//
// Owns its events. Main thread only.
class EventManager {
  public:
    // The grace after an operation's end during which a joined operation is still shown.
    static constexpr int64_t kEndedOperationGrace = 86400;

    // The process's manager, made empty on first use and never destroyed.
    static EventManager* sharedInstance();
    // Replaces the shared manager (not owned; null: the next call makes one). Tests only.
    static void setSharedInstance(EventManager* manager);

    EventManager() = default;
    ~EventManager();
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    // Appends the stored events, once, on an empty manager: the operations sorted latest first,
    // the rank of each joined and running one recorded, the opponents attached to the operation
    // of their operation_id (rows of no loaded operation are skipped), then the offers. A query
    // that fails adds nothing.
    void loadDescriptors();
    // Latest start first; equal starts keep their order.
    void sortOperations();
    // The first event of that id, or none.
    OperationDescriptor* operationForId(int32_t id) const;
    OperationDescriptor* operationForReferenceId(int32_t referenceId) const;
    OfferDescriptor* offerForId(int32_t id) const;
    // Without a server date, none. Otherwise the earliest-starting operation of the leading run of
    // ready, running operations; when the first operation is not such, that one only if it is
    // joined, ready and ended less than a day ago (by the server date); else none.
    OperationDescriptor* lastDisplayableOperation() const;
    // Starts the missing downloads (picture, banner, content) of every operation not ready; each
    // success posts the operation's new-operation event once it is ready.
    void downloadOperationsResources();

    // Insert the event's row and give the record its id once committed; false (one log line,
    // the id unchanged) when it is not stored. An opponent needs its operation.
    bool persistOperation(OperationDescriptor* operation);
    bool persistOpponent(OpponentDescriptor* opponent);
    bool persistOffer(OfferDescriptor* offer);
    // Write the run state of an operation's row and the score of an opponent's row; a record
    // without a row (id below 0) writes nothing and answers false. Not while the world manager's
    // database mutex is held.
    bool persistOperationProgression(OperationDescriptor* operation);
    bool persistOpponentProgression(OpponentDescriptor* opponent);

    std::vector<OperationDescriptor*> operations;
    std::vector<OfferDescriptor*> offers;
    // Where the events it loads keep their files (not owned); null: the shared manager.
    RemoteResourcesManager* resources = nullptr;

  private:
    void loadOperationRows();
    void loadOpponentRows();
    void loadOfferRows();

    static EventManager* instance_;
};
