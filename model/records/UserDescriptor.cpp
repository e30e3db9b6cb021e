#include "model/records/UserDescriptor.h"

#include "model/events/ModelEvents.h"

#include <algorithm>

void UserDescriptor::addCoins(int amount) {
    coins += amount;
    ModelEvents::post(kCoinEvent);
}

bool UserDescriptor::spendCoins(int amount) {
    if (!canSpendCoin(amount)) return false;
    coins -= amount;
    ModelEvents::post(kCoinEvent);
    return true;
}

void UserDescriptor::addTickets(int amount) {
    tickets += amount;
    ModelEvents::post(kTicketEvent);
}

bool UserDescriptor::spendTickets(int amount) {
    if (!canSpendTicket(amount)) return false;
    tickets -= amount;
    ModelEvents::post(kTicketEvent);
    return true;
}

void UserDescriptor::addSkips(int amount) {
    skips += amount;
    ModelEvents::post(kSkipsEvent);
}

bool UserDescriptor::spendXP(int amount) {
    if (!canSpendXP(amount)) return false;
    xp -= amount;
    return true;
}

void UserDescriptor::restoreLives(int count) {
    lives = count;
    ModelEvents::post(kLifeEvent);
}

void UserDescriptor::addLives(int count) {
    lives = std::min(maxLives, lives + count);
    ModelEvents::post(kLifeEvent);
}

bool UserDescriptor::useLives(int count) {
    if (count == 0) return true;
    if (lives < count) return false;
    lives = std::max(0, lives - count);
    ModelEvents::post(kLifeEvent);
    return true;
}
