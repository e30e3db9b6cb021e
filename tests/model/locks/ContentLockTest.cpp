/*
 * Checks when a content lock opens, whether it posts the unlock event, and which kinds are to be
 * stored. A lock is evaluated when it is asked: unLocked() and locked() compare the achieved count
 * with the target, set isUnlocked once it is reached, and post unless told to be silent. The tests
 * therefore change the counts first, ask afterwards, and compare the number of events heard. Locks
 * and duels belong to the test body, so manager lists that point to them are cleared before it
 * ends.
 */
#include "ProgressFixture.h"

#include "model/locks/ContentLockedDescriptor.h"
#include "model/records/OnlineMiniGameDescriptor.h"
#include "model/shop/BundleDescriptor.h"

namespace {

class ContentLocks : public ProgressFixture {
  protected:
    // The base comes first: it makes this dispatcher the model's one, so unlocks posted by the
    // test body reach the listener.
    void SetUp() override {
        ProgressFixture::SetUp();
        listen(ContentLockedDescriptor::kUnlockEvent);
    }
    size_t unlockEvents() { return heardCount(ContentLockedDescriptor::kUnlockEvent); }
};

// 79 stars are 26 levels with three and one level with a single star, one short of the target; 80
// reaches it exactly, so the comparison includes the target.
TEST_F(ContentLocks, StarTotalLockOpensOnceAtItsTargetAndLatches) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(1, 80));
    setStarTotal(79);
    EXPECT_FALSE(lock->unLocked());
    EXPECT_TRUE(lock->locked());
    EXPECT_EQ(lock->achieved(), 79);
    EXPECT_EQ(unlockEvents(), 0u);

    setStarTotal(80);
    EXPECT_TRUE(lock->unLocked());
    ASSERT_EQ(unlockEvents(), 1u);
    // The event carries the lock itself as its data, which tells a listener which one opened.
    EXPECT_EQ(heard[ContentLockedDescriptor::kUnlockEvent][0], lock.get());
    EXPECT_TRUE(lock->unLocked());
    EXPECT_FALSE(lock->locked());
    // Still one event after two more questions: only the change from closed to open posts.
    EXPECT_EQ(unlockEvents(), 1u);

    // Open for good, also when the count drops.
    setStarTotal(3);
    EXPECT_TRUE(lock->unLocked());
}

// Asking locked() is not a plain read: it runs the same check, so it can open the lock and post.
TEST_F(ContentLocks, LockedAtTheTargetOpensAndPosts) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(1, 80));
    setStarTotal(81);
    EXPECT_FALSE(lock->locked());
    EXPECT_EQ(unlockEvents(), 1u);
}

TEST_F(ContentLocks, SilentCheckOpensWithoutPosting) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(1, 6));
    setStarTotal(6);
    EXPECT_TRUE(lock->unLocked(false));
    // The field is read directly because another unLocked() would run the check again.
    EXPECT_TRUE(lock->isUnlocked);
    EXPECT_EQ(unlockEvents(), 0u);
}

// One row of the table: a lock's type and target, with the storage and opening answers expected of
// it.
struct KindCase {
    int type;
    int target;
    bool stored;
    bool openAtFirstCheck;  // with a star total of 420 × 3 and no duel
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "type " << c.type << " target " << c.target;
}

class LockKinds : public ContentLocks, public ::testing::WithParamInterface<KindCase> {};

// 1260 is the full classic world, 420 levels with three stars each, so a star lock can be tested
// at its limit and one above it. No duel is registered and no bundle is set.
TEST_P(LockKinds, OpeningRuleAndStorage) {
    const KindCase& c = GetParam();
    setStarTotal(1260);
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(c.type, c.target, 12));
    EXPECT_EQ(lock->referenceID, 12);
    EXPECT_EQ(lock->shouldBePersisted(), c.stored);
    EXPECT_EQ(lock->unLocked(), c.openAtFirstCheck);
    // An opening check posts once; a lock that stays closed posts nothing.
    EXPECT_EQ(unlockEvents(), c.openAtFirstCheck ? 1u : 0u);

    // Forcing opens every kind, silently when asked.
    lock->forceUnlocked(false);
    EXPECT_TRUE(lock->unLocked());
    // The count is unchanged for both outcomes: the silent forcing posted nothing, and the check
    // after it found the lock already open.
    EXPECT_EQ(unlockEvents(), c.openAtFirstCheck ? 1u : 0u);
}

// Types 0, 2, 4, 8 and 9 are stored and do not open by a check, whatever the target. The counting
// types are not stored and open when the count reaches the target: with nothing counted, type 5
// opens at 0 and -2 but not at 1. Type 3 waits for its bundle, and the unlisted type 42 opens at
// once with target 0.
INSTANTIATE_TEST_SUITE_P(
    Table, LockKinds,
    ::testing::Values(KindCase{0, 0, true, false}, KindCase{0, -5, true, false}, KindCase{2, 0, true, false},
                      KindCase{4, 1, true, false}, KindCase{8, 0, true, false}, KindCase{9, 0, true, false},
                      KindCase{1, 1260, false, true}, KindCase{1, 1261, false, false},
                      KindCase{3, 0, false, false}, KindCase{5, 0, false, true}, KindCase{5, -2, false, true},
                      KindCase{5, 1, false, false}, KindCase{6, 0, false, true}, KindCase{6, 3, false, false},
                      KindCase{7, 0, false, true}, KindCase{7, 1, false, false}, KindCase{10, 0, false, true},
                      KindCase{10, 2, false, false}, KindCase{42, 0, false, true}),
    [](const ::testing::TestParamInfo<KindCase>& info) {
        // Test names may hold only letters, digits and underscores, so a minus sign is spelled
        // out: type 0 with target -5 becomes Type0TargetMinus5.
        return "Type" + std::to_string(info.param.type) + "Target" +
               (info.param.target < 0 ? "Minus" + std::to_string(-info.param.target) : std::to_string(info.param.target));
    });

// Unlike a check, forcing does not look whether the lock is already open, so two calls post twice.
// notifyUnlock() posts a third time on its own.
TEST_F(ContentLocks, ForcingPostsAgainOnAnOpenLock) {
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(8, 0, 3));
    lock->forceUnlocked();
    lock->forceUnlocked();
    EXPECT_EQ(unlockEvents(), 2u);
    lock->notifyUnlock();
    EXPECT_EQ(unlockEvents(), 3u);
}

// A lock with a duel set counts that duel's wins, 2 of 3 at first; one without a duel adds up the
// manager's list, 2 + 1 = 3, and opens.
TEST_F(ContentLocks, OnlineWinsCountTheirDuelOrAllDuels) {
    std::unique_ptr<OnlineMiniGameDescriptor> duel(
        OnlineMiniGameDescriptor::create(0, "D", "d", 1, nullptr, nullptr, ""));
    std::unique_ptr<OnlineMiniGameDescriptor> other(
        OnlineMiniGameDescriptor::create(0, "E", "e", 2, nullptr, nullptr, ""));
    manager->onlineMiniGames = {duel.get(), other.get()};
    std::unique_ptr<ContentLockedDescriptor> own(ContentLockedDescriptor::create(7, 3));
    own->onlineMiniGame = duel.get();
    std::unique_ptr<ContentLockedDescriptor> all(ContentLockedDescriptor::create(7, 3));
    duel->setWins(2);
    other->setWins(1);
    EXPECT_FALSE(own->unLocked());
    EXPECT_EQ(all->achieved(), 3);
    EXPECT_TRUE(all->unLocked());
    duel->setWins(3);
    EXPECT_TRUE(own->unLocked());
    // Both duels are deleted when the body ends, while the manager lives until TearDown.
    manager->onlineMiniGames.clear();
}

// Runs without the fixture, because its manager would answer the counts. The shared instance is
// therefore saved and put back by hand.
TEST(ContentLockWithoutManager, CountsAnswerZeroAndCreateNoManager) {
    WorldManager* saved = WorldManager::existingInstance();
    WorldManager::setSharedInstance(nullptr);
    std::unique_ptr<OnlineMiniGameDescriptor> duel(
        OnlineMiniGameDescriptor::create(0, "D", "d", 1, nullptr, nullptr, ""));
    duel->setWins(4);
    std::unique_ptr<ContentLockedDescriptor> stars(ContentLockedDescriptor::create(1, 80));
    std::unique_ptr<ContentLockedDescriptor> allDuels(ContentLockedDescriptor::create(7, 3));
    std::unique_ptr<ContentLockedDescriptor> ownDuel(ContentLockedDescriptor::create(7, 3));
    ownDuel->onlineMiniGame = duel.get();
    EXPECT_EQ(stars->achieved(), 0);
    EXPECT_EQ(allDuels->achieved(), 0);
    EXPECT_FALSE(allDuels->unLocked());
    // A lock's own duel needs no manager.
    EXPECT_EQ(ownDuel->achieved(), 4);
    // Asking opened no database: creating the manager stays the launch's.
    EXPECT_EQ(WorldManager::existingInstance(), nullptr);
    WorldManager::setSharedInstance(saved);
}

TEST_F(ContentLocks, BundleLockOpensOnlyForABoughtBundle) {
    BundleDescriptor bundle;
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(3, 0));
    EXPECT_FALSE(lock->unLocked());
    // Tying a bundle to the lock does not open it; the bundle must also count as bought.
    lock->setBundle(&bundle);
    EXPECT_FALSE(lock->isUnlocked);
    EXPECT_FALSE(lock->unLocked());

    // A purchase report checks again only the locks tied to that bundle (none opens: never bought).
    manager->contentLocks.push_back(lock.get());
    // The report reaches the lock through the manager's contentLocks, hence the entry added just
    // before.
    bundle.didGetPurchased();
    EXPECT_FALSE(lock->isUnlocked);
    EXPECT_EQ(unlockEvents(), 0u);
    manager->contentLocks.clear();
}

// The text is looked up when the type is set, so the table is written before any lock is created.
// Type 5 has no entry in it and shows its key; types 1 and 8 have no hint.
TEST_F(ContentLocks, HintTextsComeFromTheMainTable) {
    writeStrings(R"({"unlock.gashapon": "Win it in the gashapon", "unlock.daily": "Daily gift"})");
    struct Case {
        int type;
        const char* text;
    } cases[] = {{4, "Win it in the gashapon"}, {2, "Daily gift"}, {5, "unlock.scratch"}, {1, ""}, {8, ""}};
    for (const Case& c : cases) {
        std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(c.type, 0));
        EXPECT_EQ(lock->text, c.text) << c.type;
    }
    // Other kinds keep the text they had.
    std::unique_ptr<ContentLockedDescriptor> lock(ContentLockedDescriptor::create(4, 0));
    lock->setUnlockType(1);
    EXPECT_EQ(lock->text, "Win it in the gashapon");
}

}  // namespace
