#pragma once

#include "EventFixture.h"

#include "engine/platform/Files.h"
#include "model/database/Database.h"
#include "model/events/EventManager.h"
#include "model/events/OperationDescriptor.h"
#include "model/events/OpponentDescriptor.h"
#include "model/records/UserDescriptor.h"
#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

// The event fixture's world manager and remote-resources folder, with an event manager of the
// test's own as the shared one, a publisher bridge whose reports a recording sink keeps, a user
// record, and a resource root of the test's own whose main string table names the operation
// texts ("en.json": each key's text is the key in capitals).
class OperationFixture : public EventFixture {
  protected:
    void SetUp() override {
        EventFixture::SetUp();
        // After the world manager copied the game's database: from here on the resources are ours.
        eng::Files& files = eng::Files::shared();
        savedRoot = files.resourceRoot();
        std::filesystem::create_directories(folder + "/res/i18n");
        std::ofstream(folder + "/res/i18n/en.json")
            << R"({"operation.leaderboard.me":"ME","operation.continue":"CONTINUE",)"
            << R"("operation.replay":"REPLAY","level.play":"PLAY"})";
        files.setResourceRoot(folder + "/res");

        consent = std::make_unique<GDPRManager>(*settings);
        VaroManager::setSharedInstance(VaroManager::create(settings.get(), consent.get()));
        sink.attach(VaroManager::sharedInstance());

        events = std::make_unique<EventManager>();
        events->resources = resources.get();
        EventManager::setSharedInstance(events.get());
        // The user's columns, as a launch adds them.
        manager->runMigrations();
        manager->user = new UserDescriptor();
    }
    void TearDown() override {
        // Finished downloads call back into the events, which go next.
        eng::MainThreadQueue::shared().runPending();
        EventManager::setSharedInstance(nullptr);
        events.reset();
        sink.detach();
        VaroManager::setSharedInstance(nullptr);
        consent.reset();
        eng::Files::shared().setResourceRoot(savedRoot);
        EventFixture::TearDown();
    }

    // An operation on the test's remote-resources folder with that JSON text.
    std::unique_ptr<OperationDescriptor> operation(const std::string& json) {
        return event<OperationDescriptor>(json);
    }
    // The same, owned by the event manager (appended to its list).
    OperationDescriptor* listed(const std::string& json) {
        events->operations.push_back(operation(json).release());
        return events->operations.back();
    }
    // An opponent of that score, added to the operation.
    OpponentDescriptor* addOpponent(OperationDescriptor& to, int score, const std::string& userId = "") {
        auto* opponent = new OpponentDescriptor();
        opponent->score = score;
        opponent->userId = userId;
        opponent->operation = &to;
        to.addOpponent(opponent);
        return opponent;
    }
    // Puts a file into the remote-resources folder, as a finished download does.
    void putResource(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories(resources->folder());
        std::ofstream(resources->folder() + name, std::ios::binary) << bytes;
    }
    // "Now" for dated events: a server date taken at the fixture's clock.
    void setServerDate(int64_t date) {
        manager->serverDate = date;
        manager->serverDateTakenAt = nowValue;
    }
    Database* db() { return manager->database; }
    int count(const std::string& table) { return db()->intForQuery("SELECT count(*) FROM " + table); }
    // The connection has no transaction open.
    bool autocommit() { return sqlite3_get_autocommit(db()->getSqlite3Handle()) != 0; }

    std::string savedRoot;
    std::unique_ptr<GDPRManager> consent;
    RecordingAnalyticsSink sink;
    std::unique_ptr<EventManager> events;
};
