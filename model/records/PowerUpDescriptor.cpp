/*
 * Makes power-up records and maps their kind to a fixed analytics name. Type 0 has a name of its
 * own, apart from the fallback shared by the kinds not listed.
 */
#include "model/records/PowerUpDescriptor.h"

PowerUpDescriptor* PowerUpDescriptor::powerUpWithType(PowerUpType type) {
    auto* powerUp = new PowerUpDescriptor();
    powerUp->type = type;
    return powerUp;
}

std::string PowerUpDescriptor::typeToString() const {
    switch (type) {
        case 0:
            return "power_up_none";
        case 1:
            return "power_up_golden_gun";
        case 2:
            return "power_up_reload";
        case 3:
            return "power_up_launcher";
        case 4:
            return "power_up_grenade";
        default:
            return "power_up_not_defined";
    }
}
