#pragma once

#include <cstdint>

// What a gift gives (random gifts, season gifts). Stored and passed as its number.
enum GiftType : int32_t {
    GiftTypeCoins = 0,
    GiftTypeSkips = 1,
    GiftTypeTickets = 2,
    // A skin the offering screen picks and unlocks itself (the gashapon).
    GiftTypeRandomCharacter = 3,
    GiftTypePowerUp = 4,
    GiftTypeCharacter = 5,
    GiftTypeSword = 6,
};
