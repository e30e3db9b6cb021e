/*
 * Keeps the player's balances and posts an event after a change to coins, tickets, skips or lives,
 * so listeners read the new value. Spending first asks the matching check, and a refusal changes
 * nothing and posts nothing.
 */
#include "model/records/UserDescriptor.h"

#include "model/events/ModelEvents.h"
#include "model/records/Saturating.h"

#include <algorithm>

void UserDescriptor::addCoins(int amount) {
    coins = Saturating::add(coins, amount);
    ModelEvents::post(kCoinEvent);
}

bool UserDescriptor::spendCoins(int amount) {
    if (!canSpendCoin(amount)) return false;
    // Widened to 64 bits before subtracting, so the difference cannot overflow before it is
    // clamped to int.
    coins = Saturating::toInt(static_cast<int64_t>(coins) - amount);
    ModelEvents::post(kCoinEvent);
    return true;
}

void UserDescriptor::addTickets(int amount) {
    tickets = Saturating::add(tickets, amount);
    ModelEvents::post(kTicketEvent);
}

bool UserDescriptor::spendTickets(int amount) {
    if (!canSpendTicket(amount)) return false;
    tickets = Saturating::toInt(static_cast<int64_t>(tickets) - amount);
    ModelEvents::post(kTicketEvent);
    return true;
}

void UserDescriptor::addSkips(int amount) {
    skips = Saturating::add(skips, amount);
    ModelEvents::post(kSkipsEvent);
}

// Experience changes post no event, unlike the other balances.
void UserDescriptor::addXP(int amount) {
    xp = Saturating::add(xp, amount);
}

bool UserDescriptor::spendXP(int amount) {
    if (!canSpendXP(amount)) return false;
    xp = Saturating::toInt(static_cast<int64_t>(xp) - amount);
    return true;
}

// Sets the number as given; the `maxLives` cap applies only in addLives.
void UserDescriptor::restoreLives(int count) {
    lives = count;
    ModelEvents::post(kLifeEvent);
}

void UserDescriptor::addLives(int count) {
    // With a maximum of 5, adding 3 to 4 lives gives 5, and the surplus is lost.
    lives = std::min(maxLives, lives + count);
    ModelEvents::post(kLifeEvent);
}

bool UserDescriptor::useLives(int count) {
    // Using no lives succeeds without an event, even when none are left.
    if (count == 0) return true;
    if (lives < count) return false;
    lives = std::max(0, lives - count);
    ModelEvents::post(kLifeEvent);
    return true;
}
