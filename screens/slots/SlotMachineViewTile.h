#pragma once

#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "screens/slots/SlotMachineViewTileType.h"

namespace Utils {
class UCGContext;
}

// One square of a slot machine column: its colour with, in the middle 0.75 of its side, the hero
// portrait of the first level theme's character, the coin pile, the tickets or a gold star. The
// column places it from `offset`, the distance from the column's top edge down to the tile's.
class SlotMachineViewTile : public eng::Node {
  public:
    // Autoreleased and white; null when the node cannot be initialised.
    static SlotMachineViewTile* create();
    bool init() override;

    // Paints the tile at its content size; a second call replaces the painting.
    void drawTile();

    eng::Color4F color{1, 1, 1, 1};
    SlotMachineViewTileType type = SlotMachineViewTileTypePortrait;
    float offset = 0.0f;
    // Child of the tile, or null.
    Utils::UCGContext* painting = nullptr;
};
