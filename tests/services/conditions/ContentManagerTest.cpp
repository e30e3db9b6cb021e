/*
 * Runs ContentManager over a real settings store and checks its placement lists, cohort matching,
 * remote JSON documents and version notes. The fixture opens the store before the test body but
 * builds the manager at the first call of manager(), so a test can store keys first and have the
 * manager start from them. Remote documents go through apply(), which parses the text and hands it
 * over with a cohort name and a force flag. Several tests then look at the stored text as well as
 * the fields, because both must agree after an update.
 */
#include "core/utils/ApplicationUtils.h"
#include "engine/platform/SettingsStore.h"
#include "services/conditions/ContentManager.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Condition = ContentManagerCondition;

// A manager over a key-value store in a temporary file.
class Content : public ::testing::Test {
  protected:
    // The process id and the test name keep concurrent runs apart in the shared temporary folder.
    // Files are removed before opening too, because process ids are reused and an old file would
    // bring its keys along.
    void SetUp() override {
        path_ = fs::temp_directory_path() /
                ("content-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        removeFiles();
        store_ = std::make_unique<eng::SettingsStore>(path_.string());
    }
    // The manager was built on *store_, so it goes first; the store is then closed before its
    // files are deleted.
    void TearDown() override {
        manager_.reset();
        store_.reset();
        removeFiles();
    }
    // The suffixes -wal and -shm belong to the side files SQLite keeps beside a database in
    // write-ahead mode. Removing a file that does not exist is no error for fs::remove, so this
    // can run before the first open.
    void removeFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_.string() + suffix);
    }
    // After manager_.reset() the next call builds a new manager over the same store, which is how
    // a test plays a second launch.
    ContentManager& manager() {
        if (!manager_) manager_ = std::make_unique<ContentManager>(*store_);
        return *manager_;
    }
    void apply(const char* json, const std::string& cohort, bool force) {
        rapidjson::Document document;
        document.Parse(json);
        // A failed ASSERT returns only from this helper: the update is skipped and the failure
        // recorded, but the calling test goes on.
        ASSERT_FALSE(document.HasParseError()) << json;
        manager().updateConditionLists(document, cohort, force);
    }

    fs::path path_;
    std::unique_ptr<eng::SettingsStore> store_;
    std::unique_ptr<ContentManager> manager_;
};

TEST_F(Content, FirstApplicationVersionIsNotedOnce) {
    EXPECT_FALSE(ContentManager::applicationVersion().empty());
    EXPECT_EQ(manager().firstAppVersion, ContentManager::applicationVersion());
    EXPECT_EQ(store_->getString("CONTENTMANAGER_FIRST_APP_VERSION_KEY"),
              ContentManager::applicationVersion());

    // The second manager finds a version already stored and keeps "0.9" instead of noting the
    // running version again.
    manager_.reset();
    store_->setString("CONTENTMANAGER_FIRST_APP_VERSION_KEY", "0.9");
    store_->setString("CONTENTMANAGER_CURRENT_COHORT_KEY", "group_b");
    EXPECT_EQ(manager().firstAppVersion, "0.9");
    EXPECT_EQ(manager().currentCohortName, "group_b");
}

TEST_F(Content, PlacementsAreMadeOnDemand) {
    auto complete = manager().conditionListForPlacement("COMPLETE_PLACEMENT");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->placementName, "COMPLETE_PLACEMENT");
    EXPECT_TRUE(complete->conditions.empty());
    EXPECT_EQ(complete->version, -1);
    // A second request gives back the same object, so a list held by a caller stays the one the
    // manager updates.
    EXPECT_EQ(manager().conditionListForPlacement("COMPLETE_PLACEMENT"), complete);
    EXPECT_EQ(manager().placements.size(), 1u);
}

TEST_F(Content, LaunchLists) {
    manager()
        .conditionListForPlacement("COMPLETE_PLACEMENT")
        ->setConditions({Condition::createWithDelay(30)}, 3600);
    manager()
        .conditionListForPlacement("GAMEOVER_PLACEMENT")
        ->setConditions({Condition::createWithCounterOrDelay(2, 60)}, 3600);
    manager()
        .conditionListForPlacement("RESET_PLACEMENT")
        ->setConditions({Condition::createWithDelay(30)}, 3600, true);

    auto gameOver = manager().conditionListForPlacement("GAMEOVER_PLACEMENT");
    // The counter of 2 is reached by asking: the first question answers false, the second true,
    // long before the 60 seconds of the delay are over.
    EXPECT_FALSE(gameOver->shouldDisplayContent());
    EXPECT_TRUE(gameOver->shouldDisplayContent());
    // The delay is 30 seconds; comparing with 29 leaves room for the clock to move on by one
    // second since the list was set.
    EXPECT_GE(manager().conditionListForPlacement("COMPLETE_PLACEMENT")->nextDate,
              ApplicationUtils::getCurrentTime() + 29);
    EXPECT_FALSE(manager().conditionListForPlacement("RESET_PLACEMENT")->shouldDisplayContent());
}

TEST_F(Content, Cohorts) {
    store_->setString("CONTENTMANAGER_CURRENT_COHORT_KEY", "spring_test_b");
    struct Case {
        const char* text;
        bool exactly;
        bool containing;
    };
    // "test" lies inside "spring_test_b" without being equal to it, so only the second question
    // says yes. The empty text is contained in any name but equals none of the non-empty ones.
    const Case cases[] = {{"spring_test_b", true, true},
                          {"test", false, true},
                          {"", false, true},
                          {"spring_test_c", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(manager().isInCohort(c.text), c.exactly) << c.text;
        EXPECT_EQ(manager().isInCohortContaining(c.text), c.containing) << c.text;
    }
    manager().markAsInCohort();
    EXPECT_TRUE(store_->getBool("CONTENTMANAGER_IS_IN_COHORT_KEY"));

    manager().markAsInDefaultCohort();
    EXPECT_EQ(manager().currentCohortName, "");
    // The fallback "deleted" comes back, which shows that the key was removed and not stored as an
    // empty text.
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_COHORT_KEY", "deleted"), "deleted");
    // In the default cohort the current name is empty as well, yet an empty text matches in
    // neither way, unlike in the table above.
    EXPECT_FALSE(manager().isInCohort(""));
    EXPECT_FALSE(manager().isInCohortContaining(""));
}

// Three groups: one marked as default by "d", one named "group_b", and one with neither, which no
// test here should see applied. The default group also holds entries to be skipped: a list without
// "p", the number 7 and the text "x".
const char kRemote[] = R"({"gps": [
    {"d": true, "cs": [{"p": "COMPLETE_PLACEMENT", "v": 3, "cds": [{"t": 0, "c": 4}]}, {"v": 9}, 7],
     "kv": [{"k": "ad_complete_start", "v": 2, "vl": 6}, {"k": "unknown", "v": 1}, "x"]},
    {"n": "group_b", "cs": [{"p": "GAMEOVER_PLACEMENT", "v": 1, "d": true}]},
    {"cs": [{"p": "RESET_PLACEMENT", "v": 1}]}
]})";

TEST_F(Content, RemoteDocumentDefaultGroup) {
    auto configuration = ContentManagerConfiguration::create();
    configuration->key = "ad_complete_start";
    // The configuration is registered before the document arrives, so the update can find it by
    // key and change this very object.
    manager().addDefaultConfiguration(configuration);
    EXPECT_EQ(manager().configurationForKey("ad_complete_start"), configuration);
    EXPECT_EQ(manager().configurationForKey("other"), nullptr);

    // With an empty cohort name the group with "d": true is chosen.
    apply(kRemote, "", false);
    auto complete = manager().conditionListForPlacement("COMPLETE_PLACEMENT");
    EXPECT_EQ(complete->version, 3);
    ASSERT_EQ(complete->conditions.size(), 1u);
    EXPECT_EQ(complete->conditions[0]->counter, 4);
    // Only the chosen group's placements are touched (no "p": skipped).
    EXPECT_EQ(manager().placements.count("GAMEOVER_PLACEMENT"), 0u);
    EXPECT_EQ(manager().placements.count("RESET_PLACEMENT"), 0u);
    EXPECT_EQ(configuration->version, 2);
    EXPECT_EQ(configuration->value, eng::Value(6));

    // The entry is stored under its placement name with the remote members unchanged.
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_CONDITIONS_KEY"),
              R"({"COMPLETE_PLACEMENT":{"p":"COMPLETE_PLACEMENT","v":3,"cds":[{"t":0,"c":4}]}})");
    // The entry for "unknown" is stored although no configuration was registered for it; only the
    // "x", which is no object, is dropped.
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_CONFIGURATION_KEY"),
              R"([{"k":"ad_complete_start","v":2,"vl":6},{"k":"unknown","v":1}])");
}

TEST_F(Content, RemoteEntriesApplyByVersionOrForce) {
    struct Case {
        int32_t listVersion;
        bool force;
        bool applied;
    };
    // The entry in the default group has version 3.
    const Case cases[] = {
        {-1, false, true}, {2, false, true}, {3, false, false}, {5, false, false}, {5, true, true}};
    // Without force the entry must be newer than the list: 3 replaces 2, but not 3 or 5. Force
    // applies it regardless and even takes the version from 5 down to 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.listVersion) + (c.force ? " forced" : ""));
        // All rows share one manager and one store, so the stored text and the conditions are
        // cleared first; otherwise the result of an earlier row would pass for this one's.
        store_->deleteKey("CONTENTMANAGER_CURRENT_CONDITIONS_KEY");
        auto list = manager().conditionListForPlacement("COMPLETE_PLACEMENT");
        list->version = c.listVersion;
        list->conditions.clear();
        apply(kRemote, "", c.force);
        EXPECT_EQ(list->conditions.size(), c.applied ? 1u : 0u);
        EXPECT_EQ(list->version, c.applied ? 3 : c.listVersion);
        EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_CONDITIONS_KEY").empty(), !c.applied);
    }
}

TEST_F(Content, RemoteCohortGroupAndFallback) {
    // Stored before the first use of manager(), so the manager starts in group_b.
    store_->setString("CONTENTMANAGER_CURRENT_COHORT_KEY", "group_b");
    apply(kRemote, "group_b", false);
    EXPECT_TRUE(manager().conditionListForPlacement("GAMEOVER_PLACEMENT")->disabled);
    EXPECT_EQ(manager().placements.count("COMPLETE_PLACEMENT"), 0u);
    EXPECT_EQ(manager().currentCohortName, "group_b");

    // A cohort no group names: back to the default cohort, forced.
    store_->setString("CONTENTMANAGER_CURRENT_APP_VERSION_KEY", "1.0");
    auto complete = manager().conditionListForPlacement("COMPLETE_PLACEMENT");
    // Version 50 is above the remote 3, so only a forced update can bring the list to 3, although
    // the call below passes false.
    complete->version = 50;
    apply(kRemote, "group_z", false);
    EXPECT_EQ(complete->version, 3);
    // An absent key would give "unset"; the empty answer shows that the application version was
    // overwritten with an empty text, while the cohort key below is removed.
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_APP_VERSION_KEY", "unset"), "");
    EXPECT_EQ(manager().currentCohortName, "");
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_COHORT_KEY", "deleted"), "deleted");
    EXPECT_TRUE(store_->getBool("CONTENTMANAGER_IS_IN_COHORT_KEY"));
}

TEST_F(Content, MalformedDocumentsChangeNothing) {
    for (const char* json : {"[]", "{}", R"({"gps": 3})", R"({"gps": [1, "x", {"d": true, "cs": {}}]})"}) {
        // Force is on, so a version comparison cannot be what keeps the placements empty.
        apply(json, "", true);
        EXPECT_TRUE(manager().placements.empty()) << json;
    }
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_CONDITIONS_KEY", "unset"), "unset");
}

TEST_F(Content, VersionNotesAndExpiry) {
    manager().updateCurrentAppVersion("2.1");
    manager().updateCurrentContentVersion(12);
    manager().forceFirstAppVersionIntoUD("0.5");
    EXPECT_EQ(store_->getString("CONTENTMANAGER_CURRENT_APP_VERSION_KEY"), "2.1");
    EXPECT_EQ(store_->getInt("CONTENTMANAGER_CURRENT_CONTENT_VERSION_KEY"), 12);
    EXPECT_EQ(manager().firstAppVersionFromUD(), "0.5");

    auto expired = manager().conditionListForPlacement("A");
    auto armed = manager().conditionListForPlacement("B");
    // Both lists step to index 1 and get the same expiration delay, so the date changed below is
    // the only difference between them.
    for (auto& list : {expired, armed}) {
        list->setConditions({Condition::createWithCounter(1), Condition::createWithCounter(2)});
        list->nextCondition();
        list->setExpirationDelay(100);
    }
    // Moving the date one second into the past expires this list without waiting; the other still
    // has about 100 seconds and must keep its index.
    expired->expirationDate = ApplicationUtils::getCurrentTime() - 1;
    manager().resetIfExpired();
    EXPECT_EQ(expired->currentIndex, 0);
    EXPECT_EQ(armed->currentIndex, 1);

    bool called = false;
    manager().update("0123456789abcdef0123456789abcdef", "", [&](bool, bool) { called = true; });
    // Checked as soon as update returns, so this covers a callback made during the call itself.
    EXPECT_FALSE(called);
}

}  // namespace
