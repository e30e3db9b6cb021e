#pragma once

#include "core/base/ForwardRef.h"
#include "core/views/FrameCompatible.h"
#include "engine/core/Node.h"
#include "screens/slots/SlotMachineViewTileType.h"

#include <vector>

class MaskedView;
class SlotMachineViewTile;

// One reel of the slot machine: a ring of four tiles (hero portrait, tickets, star, coins) seen
// through a clip of the column's frame. While not stopped, each `update` moves every tile down by
// `speed`; a tile that has left the bottom wraps back above the top, four tiles up. A stopped
// column stands where it is: it does not snap to a tile.
class SlotMachineViewColumn : public eng::Node, public FrameCompatible {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static SlotMachineViewColumn* create();
    bool init() override;

    // Before `setFrame`.
    void setTileSize(const eng::Size& size) { tileSize = size; }
    // Places the column (anchor top left) and builds its clip and its ring; once.
    void setFrame(const eng::Rect& frame) override;
    // Appends a tile of that type to the ring; every other one, from the first, is "e6e6e6".
    void addTileWithType(SlotMachineViewTileType type);
    // Places the ring with tile i's top edge half a tile below the middle line: the tile before it
    // in the ring lies across that line.
    void centerOnTile(int i);
    // Wraps a tile that has left the bottom, then places it from its offset.
    void recenterTile(SlotMachineViewTile* tile);
    // The first tile, in ring order, whose span from offset to offset + tile height (both ends
    // included) holds the middle line; the hero portrait when none does.
    SlotMachineViewTileType typeAtCenter() const;
    // One frame of the spin, unless stopped.
    void update();
    using eng::Node::update;

    std::vector<ForwardRefPtr<SlotMachineViewTile>> tiles;
    // Child of the column, or null.
    MaskedView* mask = nullptr;
    eng::Size tileSize;
    float loopLength = 0.0f;
    float speed = 0.0f;
    bool stopped = false;
};
