#pragma once

#include <cstdint>
#include <string>

// Power-up kinds as stored in the PowerUps table; the catalogue makes 4, 2, 1, 3, 5 and 6.
using PowerUpType = int32_t;
constexpr PowerUpType PowerUpTypeGoldenKatana = 5;
constexpr PowerUpType PowerUpTypeGoldenShuriken = 6;

// How many of one power-up kind the player owns.
class PowerUpDescriptor {
  public:
    // A new record (caller owns it): id −1, count 0.
    static PowerUpDescriptor* powerUpWithType(PowerUpType type);

    // Negative values store 0.
    void setCount(int value) { count = value > 0 ? value : 0; }
    // Analytics name; kinds without one (5 and 6 among them) give "power_up_not_defined".
    std::string typeToString() const;

    PowerUpType type = 0;
    // Id of its PowerUps row; −1 while it has none.
    int databaseId = -1;
    int count = 0;
};
