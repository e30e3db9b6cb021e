#pragma once

// The player's current coin and ticket counts, for the economy report. The progression model,
// which this library cannot reach, sets one on the publisher bridge where its launch load makes the
// user record (`VaroManager::setBalanceProvider`). Main thread only.
class PlayerBalanceProvider {
  public:
    virtual ~PlayerBalanceProvider() = default;
    virtual int coinBalance() const = 0;
    virtual int ticketBalance() const = 0;
};
