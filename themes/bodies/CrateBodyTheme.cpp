#include "themes/bodies/CrateBodyTheme.h"

#include "engine/base/SharedRandom.h"

CrateBodyTheme::CrateBodyTheme() {
    darkeningFactor = 0.1f;
}

Utils::ColorManagerColor CrateBodyTheme::particleColor(int) {
    switch (eng::SharedRandom::intInRange(0, 2)) {
        case 0:
            return secondColor;
        case 1:
            return thirdColor;
        default:
            return mainColor;
    }
}
