#pragma once

#include "services/analytics/PlayerBalanceProvider.h"

class WorldManager;

// The economy report's coin and ticket counts: those of the world manager's current user record at
// the moment they are read, 0 before the launch load has made it.
class UserBalanceProvider : public PlayerBalanceProvider {
  public:
    explicit UserBalanceProvider(const WorldManager& manager) : manager_(manager) {}
    int coinBalance() const override;
    int ticketBalance() const override;

  private:
    const WorldManager& manager_;
};
