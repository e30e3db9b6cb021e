/*
 * Looks the user up through the manager on every call, so replacing that record needs no update
 * here.
 */
#include "model/world/UserBalanceProvider.h"

#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"

int UserBalanceProvider::coinBalance() const {
    return manager_.user ? manager_.user->coins : 0;
}

int UserBalanceProvider::ticketBalance() const {
    return manager_.user ? manager_.user->tickets : 0;
}
