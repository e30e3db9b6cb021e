/*
 * Checks the logic that decides whether to ask for a store review and what each answer does, using
 * a temporary settings store and a fake presenter of alert views. Tests set the manager's public
 * fields, call it, and then compare the stored keys, the views the presenter was told to hide and
 * the counts of two notifications. Where nothing may be saved, they compare the store's raw bytes
 * before and after. A derived fixture also fixes the time zone, because the daily limit depends on
 * the local end of day.
 */
#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "services/review/StoreReviewAlertPresenter.h"
#include "services/review/StoreReviewManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Alert views as the manager knows them: opaque pointers whose question the presenter answers.
class FakeAlertPresenter : public StoreReviewAlertPresenter {
  public:
    StoreReviewManagerAlertView* view(AlertType type) {
        // Each view is just the address of its own heap integer, used as an identity and not to be
        // dereferenced as a view. Holding it by unique_ptr keeps the address stable when the
        // vector grows.
        slots_.push_back(std::make_unique<int>(0));
        auto* view = reinterpret_cast<StoreReviewManagerAlertView*>(slots_.back().get());
        types_[view] = type;
        return view;
    }
    // A pointer that did not come from view() makes at() throw, so a question about a stray view
    // fails the test instead of getting a made-up answer.
    AlertType alertTypeOf(StoreReviewManagerAlertView* view) override { return types_.at(view); }
    void hideAlertView(StoreReviewManagerAlertView* view) override { hidden.push_back(view); }

    std::vector<StoreReviewManagerAlertView*> hidden;

  private:
    std::vector<std::unique_ptr<int>> slots_;
    std::map<StoreReviewManagerAlertView*, AlertType> types_;
};

// A manager on a store of the test's own, with a clock the test sets, and the two notifications
// counted on the engine's dispatcher.
class StoreReview : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        store = std::make_unique<eng::SettingsStore>(storePath());
        // The fixture keeps ownership of the store and hands over a bare pointer, so TearDown
        // destroys the manager first.
        manager = std::make_unique<StoreReviewManager>(store.get());
        // The clock reads the field at each call, so a test moves time by assigning to now. A
        // manager that a test builds for itself does not get this clock.
        manager->clock = [this] { return now; };
        auto* events = eng::EventDispatcher::instance();
        listeners.push_back(events->addCustomEventListener(StoreReviewManager::DID_FINISH_NOTIFICATION,
                                                           [this](eng::EventCustom*) { ++finished; }));
        listeners.push_back(
            events->addCustomEventListener(StoreReviewManager::DID_FINISH_AND_WILL_CLOSE_APP_NOTIFICATION,
                                           [this](eng::EventCustom*) { ++closing; }));
    }
    void TearDown() override {
        // The dispatcher is shared and the listeners capture this fixture, so they must be removed
        // before the fixture goes away.
        for (auto* listener : listeners) eng::EventDispatcher::instance()->removeEventListener(listener);
        manager.reset();
        store.reset();
        EngineFixture::TearDown();
    }
    std::string storePath() { return tempPath("review-settings.sqlite"); }
    // The store's bytes on disk: equal before and after means nothing was written.
    std::string storeBytes() {
        std::string bytes;
        // With a write-ahead log, a write can land in the "-wal" file while the main file stays
        // the same, so both are read. A missing file counts as empty, and the "|" after each keeps
        // "ab" and "" distinct from "a" and "b".
        for (const std::string& path : {storePath(), storePath() + "-wal"}) {
            std::ifstream in(path, std::ios::binary);
            bytes += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) + "|";
        }
        return bytes;
    }
    // Tells a key that was never written from one stored as false, which getBool with a default of
    // false cannot do.
    bool absent(const std::string& key) { return store->getString(key, "<absent>") == "<absent>"; }

    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<StoreReviewManager> manager;
    std::vector<eng::EventListenerCustom*> listeners;
    FakeAlertPresenter presenter;
    int finished = 0;
    int closing = 0;
    // Seconds since the epoch, the same unit that mktime gives the date tests.
    int64_t now = 1'700'000'000;
};

TEST_F(StoreReview, TheFinalCheckpointDisablesTheQuestion) {
    manager->setDisplayCheckpoints({15, 45, 70, 150});
    EXPECT_EQ(manager->finalCheckpoint, 150);
    // These steps pass 15, 45 and 70 without disabling anything, so only the final checkpoint has
    // that effect. The counter is also saved before the final step, not just on it.
    for (int i = 0; i < 149; ++i) manager->incrementCounter();
    EXPECT_EQ(store->getInt(StoreReviewManager::COUNTER_KEY), 149);
    EXPECT_TRUE(absent(StoreReviewManager::DISABLED_KEY));
    EXPECT_FALSE(manager->isDisabled());

    manager->incrementCounter();
    EXPECT_EQ(manager->counter, 150);
    EXPECT_EQ(store->getInt(StoreReviewManager::COUNTER_KEY), 150);
    EXPECT_TRUE(store->getBool(StoreReviewManager::DISABLED_KEY));
    EXPECT_TRUE(manager->isDisabled());
}

TEST_F(StoreReview, AnEmptyListKeepsTheFinalCheckpoint) {
    manager->setDisplayCheckpoints({15, 45, 70, 150});
    manager->setDisplayCheckpoints({});
    EXPECT_TRUE(manager->displayCheckpoints.empty());
    EXPECT_EQ(manager->finalCheckpoint, 150);
    // The final checkpoint is the last element, not the largest: {3, 1} gives 1. A list therefore
    // has to be in ascending order for its highest value to be final.
    manager->setDisplayCheckpoints({3, 1});
    EXPECT_EQ(manager->finalCheckpoint, 1);
}

TEST_F(StoreReview, AskingAsksNothingAndChangesNothing) {
    manager->setDisplayCheckpoints({15, 45, 70, 150});
    manager->incrementCounter();
    // Taken after the increment, which itself writes to the store.
    const std::string before = storeBytes();
    for (bool withPresenter : {false, true}) {
        SCOPED_TRACE(withPresenter);
        manager->alertPresenter = withPresenter ? &presenter : nullptr;
        // A fresh capture for each pass keeps the counts apart. The six calls of the pass without
        // a presenter must produce one line between them.
        eng::LogCapture logs;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(manager->askForReviewWithCounter());
            EXPECT_FALSE(manager->askForReviewWithLocation("level_complete"));
        }
        EXPECT_EQ(manager->counter, 1);
        EXPECT_EQ(manager->alertView, nullptr);
        EXPECT_EQ(storeBytes(), before);
        // Neither counter ever goes down, so a sum of zero means that neither notification was
        // posted.
        EXPECT_EQ(finished + closing, 0);
        // Without a presenter one line says why; it is not repeated.
        EXPECT_EQ(logs.count("no alert presenter"), withPresenter ? 0u : 1u);
    }
    EXPECT_TRUE(presenter.hidden.empty());
}

TEST_F(StoreReview, TheSkipFlagOutlivesTheManager) {
    EXPECT_FALSE(manager->shouldSkipQuestion());
    manager->skipQuestion();
    EXPECT_TRUE(manager->shouldSkipQuestion());
    // Both objects are destroyed and the store is opened again from the same path, so the flag can
    // only come from disk.
    manager.reset();
    store.reset();
    store = std::make_unique<eng::SettingsStore>(storePath());
    EXPECT_TRUE(StoreReviewManager(store.get()).shouldSkipQuestion());
}

// Answers by the view's question.
TEST_F(StoreReview, AnswersByAlertType) {
    struct Case {
        const char* name;
        AlertType type;
        bool yes;
        bool skip;
        bool disabled;
        bool hidden;
        int finished;
        int closing;
    };
    // Type 0 is the opening question: yes saves the skip flag, no saves nothing, and neither hides
    // the view. For types 1 and 2, yes disables further asking and posts the closing notification,
    // while no posts only the finished one. Other values, here 3 and -1, change nothing.
    const Case cases[] = {
        {"yes to the opening question", 0, true, true, false, false, 0, 0},
        {"no to the opening question", 0, false, false, false, false, 0, 0},
        {"yes to the first request", 1, true, false, true, true, 0, 1},
        {"no to the first request", 1, false, false, false, true, 1, 0},
        {"yes to the second request", 2, true, false, true, true, 0, 1},
        {"no to the second request", 2, false, false, false, true, 1, 0},
        {"yes to an unknown question", 3, true, false, false, false, 0, 0},
        {"no to an unknown question", -1, false, false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty store, or the skip flag saved by the first would still be set
        // in the second. The manager and the store are closed before their files are deleted.
        manager.reset();
        store.reset();
        // Removing a path that does not exist is not an error, so the side files may or may not be
        // there.
        for (const std::string& path : {storePath(), storePath() + "-wal", storePath() + "-shm"})
            std::filesystem::remove(path);
        store = std::make_unique<eng::SettingsStore>(storePath());
        manager = std::make_unique<StoreReviewManager>(store.get());
        manager->alertPresenter = &presenter;
        presenter.hidden.clear();
        finished = closing = 0;
        StoreReviewManagerAlertView* view = presenter.view(c.type);
        manager->alertView = view;
        // Taken once the new store and manager exist, so anything written while creating them is
        // not blamed on the answer.
        const std::string before = storeBytes();

        if (c.yes) {
            manager->storeReviewManagerAlertViewDidReceiveYes(view);
        } else {
            manager->storeReviewManagerAlertViewDidReceiveNo(view);
        }

        EXPECT_EQ(store->getBool(StoreReviewManager::SKIP_QUESTION_KEY, false), c.skip);
        EXPECT_EQ(store->getBool(StoreReviewManager::DISABLED_KEY, false), c.disabled);
        EXPECT_EQ(manager->isDisabled(), c.disabled);
        EXPECT_EQ(presenter.hidden.size(), c.hidden ? 1u : 0u);
        if (c.hidden) {
            EXPECT_EQ(presenter.hidden[0], view);
        }
        // A hidden view is forgotten at once; the opening question stays on screen.
        EXPECT_EQ(manager->alertView, c.hidden ? nullptr : view);
        EXPECT_EQ(finished, c.finished);
        EXPECT_EQ(closing, c.closing);
        // Cases that save a flag must change the bytes, so only the others are held to writing
        // nothing at all.
        if (!c.skip && !c.disabled) {
            EXPECT_EQ(storeBytes(), before);
        }
    }
}

TEST_F(StoreReview, HidingTheAlert) {
    manager->alertPresenter = &presenter;
    // The argument decides about the notification: true keeps silent and false posts the finished
    // one, even though there is no view to hide yet.
    manager->hideAlert(true);
    EXPECT_EQ(finished + closing, 0);
    manager->hideAlert(false);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(closing, 0);
    EXPECT_TRUE(presenter.hidden.empty());

    StoreReviewManagerAlertView* view = presenter.view(1);
    manager->alertView = view;
    // With a view set, the presenter is told to hide it and the pointer is cleared, while the
    // finished count stays at 1 because the argument is true.
    manager->hideAlert(true);
    EXPECT_EQ(presenter.hidden, std::vector<StoreReviewManagerAlertView*>{view});
    EXPECT_EQ(manager->alertView, nullptr);
    EXPECT_EQ(finished, 1);

    // Forgetting a view that is not the manager's changes nothing.
    StoreReviewManagerAlertView* other = presenter.view(0);
    manager->alertView = view;
    manager->forgetAlertView(other);
    EXPECT_EQ(manager->alertView, view);
    manager->forgetAlertView(view);
    EXPECT_EQ(manager->alertView, nullptr);
}

TEST_F(StoreReview, WithoutAPresenterAnswersAreDroppedWithOneLine) {
    // The fake only supplies a pointer here. It is never assigned as the manager's presenter, so
    // the manager has no one to ask which question the view shows.
    StoreReviewManagerAlertView* view = presenter.view(1);
    manager->alertView = view;
    const std::string before = storeBytes();
    eng::LogCapture logs;
    manager->storeReviewManagerAlertViewDidReceiveYes(view);
    manager->storeReviewManagerAlertViewDidReceiveNo(view);
    EXPECT_EQ(storeBytes(), before);
    EXPECT_EQ(finished + closing, 0);
    EXPECT_EQ(logs.count("no alert presenter"), 1u);
    // hideAlert still forgets the view and posts its notification.
    manager->hideAlert(false);
    EXPECT_EQ(manager->alertView, nullptr);
    EXPECT_EQ(finished, 1);
}

TEST_F(StoreReview, ValueMapWithQuestion) {
    const eng::ValueMap map = StoreReviewManager::valueMapWithQuestion("Like it?", "Yes!", "Not really");
    // The size check rules out extra keys, and at() throws if one of the three expected keys is
    // missing.
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map.at("question").asString(), "Like it?");
    EXPECT_EQ(map.at("yes").asString(), "Yes!");
    EXPECT_EQ(map.at("no").asString(), "Not really");
}

// Days in a fixed zone without daylight saving (UTC+1).
class StoreReviewDates : public StoreReview {
  protected:
    void SetUp() override {
        StoreReview::SetUp();
        const char* tz = std::getenv("TZ");
        // Remembers whether the variable was set at all, since unset and set to an empty value
        // have to be restored differently.
        hadTz = tz != nullptr;
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        savedTz = tz ? tz : "";
        // The sign in a POSIX zone is the reverse of the usual one: it is what must be added to
        // local time to reach UTC, so -1 means one hour ahead. No summer zone is named, so the
        // offset never changes.
        setenv("TZ", "CET-1", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz) {
            setenv("TZ", savedTz.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        // Changing the variable is not enough; tzset makes the C library read it again, so later
        // tests get their own zone back.
        tzset();
        StoreReview::TearDown();
    }
    // Local time in the fixed zone.
    static int64_t local(int hour, int minute, int second) {
        std::tm parts{};
        parts.tm_year = 2024 - 1900;
        parts.tm_mon = 2;  // 14 March 2024
        parts.tm_mday = 14;
        parts.tm_hour = hour;
        parts.tm_min = minute;
        parts.tm_sec = second;
        // A negative value leaves it to mktime to work out whether daylight saving applies. It
        // reads the current zone, so this helper gives the expected times only after SetUp has
        // run.
        parts.tm_isdst = -1;
        return static_cast<int64_t>(std::mktime(&parts));
    }
    bool hadTz = false;
    std::string savedTz;
};

TEST_F(StoreReviewDates, TheLastAskingDateIsTheEndOfTheDay) {
    EXPECT_FALSE(manager->alreadyAskedToday());
    now = local(8, 15, 0);
    manager->persistLastAskingDate();
    // 2024-03-14 23:59:00 at UTC+1 is 22:59:00 UTC.
    EXPECT_EQ(manager->lastAskingDate, 1'710'457'140);
    EXPECT_EQ(local(23, 59, 0), 1'710'457'140);
    // The date is stored as a double, which holds whole seconds of this size exactly.
    EXPECT_DOUBLE_EQ(store->getDouble(StoreReviewManager::LAST_DATE_KEY), 1'710'457'140.0);

    struct Case {
        int hour, minute, second;
        bool asked;
    };
    // The stored moment is an inclusive limit: 23:59:00 still counts as asked, and 23:59:01 no
    // longer does.
    for (const Case& c : {Case{8, 15, 0, true}, Case{23, 58, 59, true}, Case{23, 59, 0, true},
                          Case{23, 59, 1, false}, Case{23, 59, 59, false}}) {
        SCOPED_TRACE(::testing::Message() << c.hour << ":" << c.minute << ":" << c.second);
        now = local(c.hour, c.minute, c.second);
        EXPECT_EQ(manager->alreadyAskedToday(), c.asked);
    }
    // A day is exactly 86400 seconds here because the fixed zone has no clock changes.
    now = local(8, 15, 0) + 86400;
    EXPECT_FALSE(manager->alreadyAskedToday());
}

TEST_F(StoreReviewDates, TheOverridesClearTheLimits) {
    now = local(8, 15, 0);
    manager->persistLastAskingDate();
    manager->persistDisabled();
    // Both limits are confirmed to be in force first, so the false answers below can only come
    // from the overrides.
    ASSERT_TRUE(manager->isDisabled());
    ASSERT_TRUE(manager->alreadyAskedToday());

    manager->dailyLimitOverride = true;
    EXPECT_FALSE(manager->alreadyAskedToday());
    EXPECT_TRUE(manager->isDisabled());
    // Cleared again so that the next checks show the effect of testOverride alone, which lifts
    // both limits instead of just the daily one.
    manager->dailyLimitOverride = false;

    manager->testOverride = true;
    EXPECT_FALSE(manager->alreadyAskedToday());
    EXPECT_FALSE(manager->isDisabled());
    // The override only changes the answer; the flag saved in the store stays as it was.
    EXPECT_TRUE(store->getBool(StoreReviewManager::DISABLED_KEY));
}

}  // namespace
