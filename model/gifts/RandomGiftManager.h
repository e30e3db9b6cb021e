#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class RandomGiftDescriptor;

// Draws one gift of a list by weight.
class RandomGiftManager {
  public:
    // A whole number r of [0, total], both ends included.
    using Draw = std::function<int64_t(int64_t total)>;

    RandomGiftManager() = delete;

    // r is drawn from the engine's shared generator over [0, total of the weights]; the first
    // gift whose running sum of weights exceeds r wins, and the first gift when none does (r equals
    // the total). So each gift wins with weight / (total + 1) and the first gift also wins the one
    // extra outcome; with all weights 0 the first gift always wins. An empty list gives null. The
    // gifts are not copied.
    static RandomGiftDescriptor* randomGift(std::vector<RandomGiftDescriptor*> gifts);
    // The same with r from `draw` (tests).
    static RandomGiftDescriptor* randomGift(std::vector<RandomGiftDescriptor*> gifts, const Draw& draw);
};
