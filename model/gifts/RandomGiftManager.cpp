/*
 * Picks a gift by walking the running sum of weights until it passes a drawn number. The draw is a
 * parameter, so the walk can run with a fixed number.
 */
#include "model/gifts/RandomGiftManager.h"

#include "engine/base/SharedRandom.h"
#include "model/gifts/RandomGiftDescriptor.h"

#include <random>

RandomGiftDescriptor* RandomGiftManager::randomGift(std::vector<RandomGiftDescriptor*> gifts) {
    return randomGift(std::move(gifts), [](int64_t total) -> int64_t {
        // The distribution needs an upper bound no lower than 0, so a negative total must not
        // reach it.
        if (total <= 0) return 0;
        std::uniform_int_distribution<int64_t> distribution(0, total);
        return distribution(eng::SharedRandom::engine());
    });
}

RandomGiftDescriptor* RandomGiftManager::randomGift(std::vector<RandomGiftDescriptor*> gifts,
                                                    const Draw& draw) {
    if (gifts.empty()) return nullptr;
    // 64 bits: a list of large weights must not overflow its total.
    int64_t total = 0;
    for (RandomGiftDescriptor* gift : gifts)
        if (gift) total += gift->weight;
    const int64_t r = draw(total);
    int64_t running = 0;
    for (RandomGiftDescriptor* gift : gifts) {
        if (!gift) continue;
        running += gift->weight;
        // With weights 2 and 3 the total is 5: r of 0 or 1 picks the first gift, 2 to 4 the
        // second, and 5 falls through to the first.
        if (running > r) return gift;
    }
    return gifts.front();
}
