/*
 * Checks how a random gift is drawn by weight and what claiming one changes. The draw tests pass
 * plain lists to RandomGiftManager::randomGift, with either a lambda that fixes the drawn number
 * or the seeded shared generator. The claim tests run on a launched world manager and compare its
 * records in memory with rows read back, traced SQL, notifications, analytics reports, audio calls
 * and requested popups. Those recorders keep gathering during a test, so the tests that loop over
 * cases clear them before each claim. The manager, presenter, bridge and audio engine are reached
 * through shared state, which the fixture sets up before a claim and takes down afterwards.
 */
#include "../launch/LaunchKit.h"

#include "core/sound/SoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "model/gifts/GiftPresenter.h"
#include "model/gifts/RandomGiftDescriptor.h"
#include "model/gifts/RandomGiftManager.h"
#include "services/analytics/RecordingAnalyticsSink.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"
#include "themes/level/Theme.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using launch::LaunchFixture;

// --- Draws ---

struct Gifts {
    // Keeps the descriptors alive; list holds bare pointers to them in the same order, so it must
    // not be used after this struct is gone.
    std::vector<std::unique_ptr<RandomGiftDescriptor>> owned;
    std::vector<RandomGiftDescriptor*> list;
    // The gifts differ in weight alone, so a test tells them apart by their place in list, not by
    // their content.
    explicit Gifts(const std::vector<int>& weights) {
        for (int weight : weights) {
            owned.emplace_back(RandomGiftDescriptor::gift(GiftTypeCoins, 0, 10, weight, ""));
            list.push_back(owned.back().get());
        }
    }
};

// The running sums here are 2, 3, 4 and 8. A draw of 2 does not exceed the first sum but is below
// the second, so index 1 wins; a draw of 4 passes the first three and gives index 3.
TEST(RandomGiftDraw, TheFirstGiftWhoseRunningSumExceedsTheDrawWins) {
    Gifts gifts({2, 1, 1, 4});
    // r → index of the gift drawn; r = 8 (the total) falls through to the first gift.
    const std::map<int64_t, size_t> expected = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3},
                                                {5, 3}, {6, 3}, {7, 3}, {8, 0}};
    for (const auto& [r, index] : expected) {
        SCOPED_TRACE(r);
        // No sum of these weights is -1, so the check of the total also fails if the lambda was
        // never called.
        int64_t totalSeen = -1;
        RandomGiftDescriptor* drawn = RandomGiftManager::randomGift(gifts.list, [&](int64_t total) {
            totalSeen = total;
            return r;
        });
        EXPECT_EQ(totalSeen, 8);
        EXPECT_EQ(drawn, gifts.list[index]);
    }
}

// With a total of 0 no running sum can exceed the draw, so the first gift is returned by the
// fall-through, whatever the seed. An empty list has no first gift to fall back on and gives null,
// with or without a lambda.
TEST(RandomGiftDraw, EdgesOfTheList) {
    Gifts single({0});
    for (int seed = 0; seed < 20; ++seed) {
        eng::SharedRandom::seed(static_cast<uint32_t>(seed));
        EXPECT_EQ(RandomGiftManager::randomGift(single.list), single.list[0]);
    }
    Gifts zeros({0, 0, 0});
    EXPECT_EQ(RandomGiftManager::randomGift(zeros.list), zeros.list[0]);
    EXPECT_EQ(RandomGiftManager::randomGift({}), nullptr);
    EXPECT_EQ(RandomGiftManager::randomGift({}, [](int64_t) -> int64_t { return 0; }), nullptr);

    // Weights near the top of int add up without overflowing.
    Gifts large({2'000'000'000, 2'000'000'000});
    int64_t totalSeen = 0;
    EXPECT_EQ(RandomGiftManager::randomGift(large.list,
                                            [&](int64_t total) {
                                                totalSeen = total;
                                                // The first sum equals this draw without exceeding
                                                // it, so the second gift wins at 4,000,000,000. In
                                                // 32 bits that sum would wrap to -294,967,296, and
                                                // the draw would fall through to the first gift.
                                                return int64_t{2'000'000'000};
                                            }),
              large.list[1]);
    EXPECT_EQ(totalSeen, 4'000'000'000);
}

// The shared generator draws over [0, total], both ends included: with weights 2, 1, 1, 4 the first
// gift takes 3 of the 9 outcomes.
TEST(RandomGiftDraw, TheSharedGeneratorCoversEveryOutcome) {
    Gifts gifts({2, 1, 1, 4});
    // A fixed seed makes the win counts the same on each run, so the tolerance below cannot fail
    // by chance now and then.
    eng::SharedRandom::seed(12345);
    std::map<RandomGiftDescriptor*, int> wins;
    const int draws = 9000;
    for (int i = 0; i < draws; ++i) ++wins[RandomGiftManager::randomGift(gifts.list)];
    // The first gift wins on 0 and 1 through its weight and on 8 through the fall-through; the
    // last one wins on 4 to 7.
    const double expected[] = {3.0 / 9, 1.0 / 9, 1.0 / 9, 4.0 / 9};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The margin is 180 wins in 9000. It is narrow enough to notice a range that stops short
        // of the total: the first gift would then take 2 of 8 outcomes, 0.25 instead of 0.33.
        EXPECT_NEAR(wins[gifts.list[i]] / double(draws), expected[i], 0.02);
    }
}

// --- Claims ---

// What a character popup would have been asked to show.
class RecordingGiftPresenter : public GiftPresenter {
  public:
    // One of the two pointers is null, which tells which of the presenter's methods was called.
    struct Shown {
        CharacterDescriptor* character;
        SwordDescriptor* sword;
        bool markedNew;
        Theme* theme;
    };
    void presentCharacter(CharacterDescriptor* character, bool markedNew, Theme* theme) override {
        shown.push_back({character, nullptr, markedNew, theme});
    }
    void presentSword(SwordDescriptor* sword, bool markedNew, Theme* theme) override {
        shown.push_back({nullptr, sword, markedNew, theme});
    }
    // In call order, and not emptied between claims, so a size that stays the same after another
    // claim means no popup was asked for.
    std::vector<Shown> shown;
};

// A launched world manager (a new player) on the test's folder, a bridge of the test's own whose
// reports a recording sink keeps, the recording audio back end and a recording gift presenter.
class GiftClaim : public LaunchFixture {
  protected:
    // The base comes first because the consent manager and the bridge are built on its settings.
    // The bridge, audio back end and presenter are in place before launch().
    void SetUp() override {
        LaunchFixture::SetUp();
        consent = std::make_unique<GDPRManager>(*settings);
        VaroManager::setSharedInstance(VaroManager::create(settings.get(), consent.get()));
        sink.attach(VaroManager::sharedInstance());
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        // Taken before the move below, which leaves backend empty; the pointer is good until
        // TearDown ends the audio engine.
        audio = backend.get();
        audio->addSound("win-star.ogg", 0.5f);
        eng::AudioEngine::useBackend(std::move(backend));
        GiftPresenter::setShared(&presenter);
        launch();
        // Needs the launched manager's database, so the statements of the launch itself are not in
        // the trace.
        trace = std::make_unique<kit::Trace>(manager->database);
        for (const char* name :
             {UserDescriptor::kCoinEvent, UserDescriptor::kSkipsEvent, UserDescriptor::kTicketEvent,
              ContentLockedDescriptor::kUnlockEvent, WorldManager::kCurrentCharacterEvent})
            listen(name);
        // Drops the calls made during set-up, so purchaseSounds() counts from zero.
        audio->clearCalls();
    }
    // Takes things down from user to used: the trace goes before the manager whose database it
    // watches, the sink leaves the bridge while the bridge is there, and the bridge is dropped
    // before the consent manager it was given. The presenter is a member of this fixture, so the
    // shared pointer to it is cleared too.
    void TearDown() override {
        trace.reset();
        GiftPresenter::setShared(nullptr);
        sink.detach();
        closeManager();
        VaroManager::setSharedInstance(nullptr);
        consent.reset();
        eng::AudioEngine::end();
        LaunchFixture::TearDown();
    }

    // Claims a gift directly, without a draw, so the weight of 1 plays no part. The descriptor is
    // freed on return; the tests look at the manager's records instead.
    void claim(GiftType type, int powerUpType, int amount, const std::string& identifier, bool equip) {
        std::unique_ptr<RandomGiftDescriptor> gift(
            RandomGiftDescriptor::gift(type, powerUpType, amount, 1, identifier));
        gift->claim(equip);
    }
    // Counts since the trace was made or its statements were last cleared.
    size_t userWrites() const { return trace->starting({"UPDATE Users"}).size(); }
    // Times the purchase sound was started.
    size_t purchaseSounds() const {
        // The spaces around the file name keep a longer name that merely contains it from
        // counting, and the prefix leaves out calls other than starts.
        size_t n = 0;
        for (const std::string& call : audio->calls())
            if (call.rfind("start ", 0) == 0 && call.find(" win-star.ogg ") != std::string::npos) ++n;
        return n;
    }
    // COUNT(*) yields one row even when nothing matches, so the [0][0] is there to read. A result
    // of 1 after a repeated grant also rules out a duplicate row.
    int contentLockRows(int referenceId) {
        return std::stoi(rows("SELECT COUNT(*) FROM ContentLocks WHERE reference_id=" +
                              std::to_string(referenceId))[0][0]);
    }
    // Uses EXPECT because gtest's ASSERT macros return without a value and do not compile in a
    // function that returns one. The caller still gets the null after a failure.
    CharacterDescriptor* character(const std::string& key) {
        CharacterDescriptor* found = manager->characterForType(key);
        EXPECT_NE(found, nullptr) << key;
        return found;
    }

    // The bridge is created with a bare pointer to this, so it has to outlive the bridge.
    std::unique_ptr<GDPRManager> consent;
    RecordingAnalyticsSink sink;
    eng::RecordingAudioBackend* audio = nullptr;
    RecordingGiftPresenter presenter;
    std::unique_ptr<kit::Trace> trace;
};

TEST_F(GiftClaim, CurrenciesAreAddedReportedAndTheUserWrittenOnce) {
    struct Case {
        GiftType type;
        // A pointer to member lets one loop read coins, skips or tickets from the same user
        // record.
        int UserDescriptor::*field;
        const char* event;
        const char* item;
    };
    const Case cases[] = {
        {GiftTypeCoins, &UserDescriptor::coins, UserDescriptor::kCoinEvent, "cash"},
        {GiftTypeSkips, &UserDescriptor::skips, UserDescriptor::kSkipsEvent, "skips"},
        {GiftTypeTickets, &UserDescriptor::tickets, UserDescriptor::kTicketEvent, "tickets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        heard.clear();
        sink.clear();
        trace->statements.clear();
        audio->clearCalls();
        // Read anew for each case, so the check is on the difference: coins that start at 100 must
        // end at 600.
        const int before = manager->user->*c.field;

        claim(c.type, 0, 500, "", false);

        EXPECT_EQ(manager->user->*c.field, before + 500);
        EXPECT_EQ(heardOf(c.event).size(), 1u);
        // An ASSERT, since the next line takes the first element and must not run on an empty
        // list.
        ASSERT_EQ(sink.events().size(), 1u);
        const AnalyticsEvent& report = sink.events()[0];
        EXPECT_EQ(report.name, "game_economy");
        EXPECT_EQ(report.parameter("context")->asString(), "random_gift");
        EXPECT_EQ(report.parameter("transaction_type")->asString(), "earned");
        EXPECT_EQ(report.parameter("item_name")->asString(), c.item);
        EXPECT_EQ(report.parameter("item_quantity")->asInt(), 500);
        // No mode, submode, level, operation or star total: the empty texts and the -1s.
        EXPECT_EQ(report.keys().size(), 6u);
        EXPECT_EQ(userWrites(), 1u);
        EXPECT_EQ(purchaseSounds(), 1u);
    }
    // Read after all three claims, so a later write that spoiled an earlier currency would show
    // here.
    const auto stored = rows("SELECT coins, skips, tickets FROM Users");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], (std::vector<std::string>{std::to_string(manager->user->coins),
                                                   std::to_string(manager->user->skips),
                                                   std::to_string(manager->user->tickets)}));
}

// Without equip the skin is unlocked and handed to the presenter, while the current character
// stays as it was and no change of it is announced.
TEST_F(GiftClaim, ALockedSkinWithoutEquipIsStoredAnnouncedAndPresentedAsNew) {
    CharacterDescriptor* robot = character("killer_robot");
    ASSERT_NE(robot->lock, nullptr);
    ASSERT_FALSE(robot->lock->isUnlocked);
    CharacterDescriptor* before = manager->currentCharacter;

    claim(GiftTypeCharacter, 0, 0, "killer_robot", false);

    EXPECT_TRUE(robot->lock->isUnlocked);
    EXPECT_EQ(contentLockRows(robot->lock->referenceID), 1);
    ASSERT_EQ(heardOf(ContentLockedDescriptor::kUnlockEvent).size(), 1u);
    // The notification carries the lock, not the character, as its object.
    EXPECT_EQ(heardOf(ContentLockedDescriptor::kUnlockEvent)[0], robot->lock);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].character, robot);
    EXPECT_TRUE(presenter.shown[0].markedNew);
    ASSERT_NE(presenter.shown[0].theme, nullptr);
    EXPECT_EQ(presenter.shown[0].theme, ThemeManager::sharedInstance()->themeForType(0));
    EXPECT_EQ(manager->currentCharacter, before);
    EXPECT_TRUE(heardOf(WorldManager::kCurrentCharacterEvent).empty());

    // The report names the character's name field, not the key the gift was made with.
    const auto unlocks = sink.eventsNamed("UNLOCK_ITEM");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0].parameter("name")->asString(), robot->name);
    EXPECT_EQ(userWrites(), 1u);
    EXPECT_EQ(purchaseSounds(), 1u);
}

// Equipping replaces the popup: the skin becomes current and its key is stored in the settings,
// while the unlock itself goes as it does without equip.
TEST_F(GiftClaim, ASkinWithEquipBecomesCurrentWithoutAPopup) {
    CharacterDescriptor* pirate = character("killer_pirate");
    claim(GiftTypeCharacter, 0, 0, "killer_pirate", true);

    EXPECT_TRUE(pirate->lock->isUnlocked);
    EXPECT_EQ(contentLockRows(pirate->lock->referenceID), 1);
    EXPECT_EQ(manager->currentCharacter, pirate);
    EXPECT_EQ(settings->getString(WorldManager::kCurrentCharacterKey), "killer_pirate");
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_EQ(userWrites(), 1u);
    EXPECT_EQ(purchaseSounds(), 1u);

    // Granting it again opens and stores nothing more, but it is still equipped or presented.
    heard.clear();
    claim(GiftTypeCharacter, 0, 0, "killer_pirate", false);
    EXPECT_TRUE(heardOf(ContentLockedDescriptor::kUnlockEvent).empty());
    EXPECT_EQ(contentLockRows(pirate->lock->referenceID), 1);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].character, pirate);
}

TEST_F(GiftClaim, PowerUpsAddToTheirCountAndAreWritten) {
    PowerUpDescriptor* katana = manager->powerUpForType(PowerUpTypeGoldenKatana);
    ASSERT_NE(katana, nullptr);
    const int before = katana->count;

    claim(GiftTypePowerUp, PowerUpTypeGoldenKatana, 3, "", false);

    EXPECT_EQ(katana->count, before + 3);
    // Reads the stored row by its type number, so the new count is checked in the database as well
    // as in memory.
    EXPECT_EQ(rows("SELECT count FROM PowerUps WHERE type=5"),
              (std::vector<std::vector<std::string>>{{std::to_string(before + 3)}}));
    EXPECT_EQ(userWrites(), 1u);
    EXPECT_EQ(purchaseSounds(), 1u);

    // A negative amount takes away, never below 0.
    claim(GiftTypePowerUp, PowerUpTypeGoldenKatana, -1000, "", false);
    EXPECT_EQ(katana->count, 0);
}

// Unlike a skin, a sword leaves the Users table alone, equipped or not, though its lock is stored
// and the sound still plays.
TEST_F(GiftClaim, ASwordIsGrantedWithoutWritingTheUser) {
    SwordDescriptor* ice = manager->swordForIdentifier("ice");
    ASSERT_NE(ice, nullptr);
    ASSERT_NE(ice->lock, nullptr);

    claim(GiftTypeSword, 0, 0, "ice", false);

    EXPECT_TRUE(ice->lock->isUnlocked);
    EXPECT_EQ(contentLockRows(ice->lock->referenceID), 1);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].sword, ice);
    EXPECT_TRUE(presenter.shown[0].markedNew);
    EXPECT_EQ(presenter.shown[0].theme, ThemeManager::sharedInstance()->themeForType(0));
    ASSERT_EQ(sink.eventsNamed("UNLOCK_ITEM").size(), 1u);
    EXPECT_EQ(sink.eventsNamed("UNLOCK_ITEM")[0].parameter("name")->asString(), ice->name);
    EXPECT_EQ(userWrites(), 0u);
    EXPECT_EQ(purchaseSounds(), 1u);

    // The earlier popup for ice is still in the list, so a size of 1 below shows that equipping
    // fire asked for none.
    SwordDescriptor* fire = manager->swordForIdentifier("fire");
    claim(GiftTypeSword, 0, 0, "fire", true);
    EXPECT_EQ(manager->currentSword, fire);
    EXPECT_EQ(settings->getString(WorldManager::kCurrentSwordKey), "fire");
    EXPECT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(userWrites(), 0u);
}

// What cannot be found is not granted; the steps that do not need it still run.
TEST_F(GiftClaim, WhatCannotBeFoundIsNotGranted) {
    struct Case {
        const char* name;
        GiftType type;
        int powerUpType;
        const char* identifier;
        // The expected count of "UPDATE Users" statements: 1 even when a skin or power-up is not
        // granted, 0 for a sword.
        size_t userWrites;
    };
    const Case cases[] = {
        {"a power-up kind without a record", GiftTypePowerUp, 99, "", 1},
        {"a skin key whose theme no character uses", GiftTypeCharacter, 0, "killer_red", 1},
        {"an unknown sword identifier", GiftTypeSword, 0, "blue", 0},
        {"the gashapon's skin, which its screen grants itself", GiftTypeRandomCharacter, 0, "killer_robot",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        sink.clear();
        trace->statements.clear();
        audio->clearCalls();
        // Counted over the whole table before the claim, so a row added under an unexpected id or
        // type would be noticed too.
        const int lockRows = std::stoi(rows("SELECT COUNT(*) FROM ContentLocks")[0][0]);
        const int powerUpRows = std::stoi(rows("SELECT COUNT(*) FROM PowerUps")[0][0]);

        claim(c.type, c.powerUpType, 3, c.identifier, false);

        EXPECT_TRUE(sink.events().empty());
        EXPECT_TRUE(heardOf(ContentLockedDescriptor::kUnlockEvent).empty());
        EXPECT_TRUE(presenter.shown.empty());
        EXPECT_EQ(std::stoi(rows("SELECT COUNT(*) FROM ContentLocks")[0][0]), lockRows);
        EXPECT_EQ(std::stoi(rows("SELECT COUNT(*) FROM PowerUps")[0][0]), powerUpRows);
        EXPECT_TRUE(trace->starting({"UPDATE PowerUps", "INSERT INTO PowerUps"}).empty());
        EXPECT_EQ(userWrites(), c.userWrites);
        EXPECT_EQ(purchaseSounds(), 1u);
    }
    // The gashapon case named this skin, so it must still be locked after the loop.
    EXPECT_FALSE(character("killer_robot")->lock->isUnlocked);
}

// A key that no theme has finds the first character, which is always open: it is only presented.
TEST_F(GiftClaim, AnUnknownSkinKeyPresentsTheFirstCharacter) {
    claim(GiftTypeCharacter, 0, 0, "no such skin", false);
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(presenter.shown[0].character, manager->characters[0]);
    EXPECT_TRUE(heardOf(ContentLockedDescriptor::kUnlockEvent).empty());
    // The unlock is reported although no lock was opened and no unlock notification was sent.
    EXPECT_EQ(sink.eventsNamed("UNLOCK_ITEM").size(), 1u);
}

TEST_F(GiftClaim, WithoutAPresenterTheItemIsGrantedWithOneLogLine) {
    GiftPresenter::setShared(nullptr);
    eng::LogCapture logs;
    claim(GiftTypeCharacter, 0, 0, "killer_robot", false);
    claim(GiftTypeSword, 0, 0, "ice", false);
    EXPECT_TRUE(character("killer_robot")->lock->isUnlocked);
    EXPECT_TRUE(manager->swordForIdentifier("ice")->lock->isUnlocked);
    EXPECT_EQ(logs.count("no gift presenter"), 2u);
    // The total equals the count above, so the two claims log nothing besides these lines.
    EXPECT_EQ(logs.lines().size(), 2u);
}

TEST_F(GiftClaim, WithoutAWorldManagerNothingIsGranted) {
    WorldManager::setSharedInstance(nullptr);
    eng::LogCapture logs;
    claim(GiftTypeCoins, 0, 500, "", false);
    // Put back before the checks, so that TearDown finds the shared instance as launch() left it.
    WorldManager::setSharedInstance(manager.get());
    EXPECT_EQ(manager->user->coins, 100);
    EXPECT_TRUE(sink.events().empty());
    // Here even the sound is left out, unlike a claim whose item cannot be found.
    EXPECT_EQ(purchaseSounds(), 0u);
    EXPECT_EQ(logs.count("no world manager"), 1u);
}

}  // namespace
