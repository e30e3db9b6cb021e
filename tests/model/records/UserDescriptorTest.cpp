/*
 * Checks how a user record's balances change and which events those changes post. The fixture puts
 * its own dispatcher behind ModelEvents, with a listener per event name that raises a counter in
 * `heard`, so a test changes the record and then compares both the field and the counter. Counters
 * are not reset within a test, so expected counts add up from its first step.
 */
#include "model/events/ModelEvents.h"
#include "model/records/UserDescriptor.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Counts the record's events on a dispatcher of the test's own.
class UserEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ModelEvents::setDispatcher(&dispatcher);
        for (const char* name : {UserDescriptor::kCoinEvent, UserDescriptor::kTicketEvent,
                                 UserDescriptor::kSkipsEvent, UserDescriptor::kLifeEvent})
            dispatcher.addCustomEventListener(name, [this, name](eng::EventCustom*) { ++heard[name]; });
    }
    // The dispatcher is a member and dies with the test, so ModelEvents must not keep pointing at
    // it.
    void TearDown() override { ModelEvents::setDispatcher(nullptr); }

    eng::EventDispatcher dispatcher;
    std::map<std::string, int> heard;
    UserDescriptor user;
};

struct SpendCase {
    const char* name;
    int balance;
    int amount;
    bool spent;
    int after;
    int events;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const SpendCase& c, std::ostream* os) {
    *os << c.name;
}

class Spending : public UserEvents, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(Spending, CoinsAndTicketsPostOnlyWhenSpentAndExperienceNever) {
    const SpendCase& c = GetParam();
    user.coins = c.balance;
    // Asked before spending, because a successful spend changes the balance the question is about.
    EXPECT_EQ(user.canSpendCoin(c.amount), c.spent);
    EXPECT_EQ(user.spendCoins(c.amount), c.spent);
    EXPECT_EQ(user.coins, c.after);
    EXPECT_EQ(heard[UserDescriptor::kCoinEvent], c.events);

    user.tickets = c.balance;
    EXPECT_EQ(user.spendTickets(c.amount), c.spent);
    EXPECT_EQ(user.tickets, c.after);
    EXPECT_EQ(heard[UserDescriptor::kTicketEvent], c.events);

    user.xp = c.balance;
    EXPECT_EQ(user.spendXP(c.amount), c.spent);
    EXPECT_EQ(user.xp, c.after);
    int total = 0;
    // Coins and tickets have each posted c.events times by now, so an event from spendXP would
    // push the sum past 2 * c.events.
    for (const auto& entry : heard) total += entry.second;
    EXPECT_EQ(total, 2 * c.events) << "experience posts nothing";
}

INSTANTIATE_TEST_SUITE_P(Amounts, Spending,
                         ::testing::Values(SpendCase{"ExactBalance", 100, 100, true, 0, 1},
                                           SpendCase{"Shortfall", 100, 101, false, 100, 0},
                                           SpendCase{"NegativeAmountAdds", 10, -5, true, 15, 1},
                                           SpendCase{"Zero", 0, 0, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UserEvents, AddsPostEvenForZeroAndTakeEitherSign) {
    user.addCoins(0);
    user.addCoins(-30);
    user.addTickets(2);
    user.addSkips(-1);
    user.addXP(7);
    EXPECT_EQ(user.coins, -30);
    EXPECT_EQ(user.tickets, 2);
    EXPECT_EQ(user.skips, -1);
    EXPECT_EQ(user.xp, 7);
    EXPECT_EQ(heard[UserDescriptor::kCoinEvent], 2);
    EXPECT_EQ(heard[UserDescriptor::kTicketEvent], 1);
    EXPECT_EQ(heard[UserDescriptor::kSkipsEvent], 1);
}

// A new record has maxLives 0, so adding 3 lives leaves 0, yet the call still posts.
TEST_F(UserEvents, LivesStayWithoutAMaximum) {
    user.addLives(3);
    EXPECT_EQ(user.lives, 0);
    EXPECT_EQ(heard[UserDescriptor::kLifeEvent], 1);

    // Using zero lives succeeds without posting and a refused use posts nothing, so the count
    // stays at 1.
    EXPECT_TRUE(user.useLives(0));
    EXPECT_FALSE(user.useLife());
    EXPECT_EQ(heard[UserDescriptor::kLifeEvent], 1);

    // The maximum of 0 does not hold back restoreLives. It and useLives(2) post once each: 1 + 2 =
    // 3.
    user.restoreLives(2);
    EXPECT_EQ(user.lives, 2);
    EXPECT_TRUE(user.canUseLives(2));
    EXPECT_TRUE(user.useLives(2));
    EXPECT_EQ(user.lives, 0);
    EXPECT_EQ(heard[UserDescriptor::kLifeEvent], 3);

    // 4 + 3 would be 7; the maximum cuts it to 5.
    user.maxLives = 5;
    user.lives = 4;
    user.addLives(3);
    EXPECT_EQ(user.lives, 5);
    EXPECT_EQ(user.totalLifeCount(), 5);
}

TEST(UserDefaults, NewRecordHasNoRowAndNoUnlockPicked) {
    UserDescriptor user;
    EXPECT_EQ(user.databaseId, -1);
    EXPECT_EQ(user.nextUnlockableIndex, -1);
    EXPECT_EQ(user.coins, 0);
    EXPECT_EQ(user.maxLives, 0);
}

}  // namespace
