/*
 * Moves a ring of four tiles down behind a mask and tells which one lies on the middle line. Each
 * tile's `offset` is the distance from the reel's top to the tile's top, and `recenterTile` turns
 * it into a node position. `setTileSize` must come before the first `setFrame`, which builds the
 * tiles; `centerOnTile` then sets the offsets and `update` advances them.
 */
#include "screens/slots/SlotMachineViewColumn.h"

#include "core/colors/ColorManager.h"
#include "screens/slots/SlotMachineViewTile.h"
#include "ui/views/MaskedView.h"

SlotMachineViewColumn* SlotMachineViewColumn::create() {
    return eng::createAutoreleased<SlotMachineViewColumn>();
}

bool SlotMachineViewColumn::init() {
    return eng::Node::init();
}

void SlotMachineViewColumn::setFrame(const eng::Rect& newFrame) {
    FrameCompatible::setFrame(newFrame);
    setAnchorPoint(eng::Vec2(0, 1));
    setPosition(newFrame.origin);
    setContentSize(newFrame.size);
    if (mask) return;
    mask = MaskedView::create();
    if (!mask) return;
    mask->rect(getInvertedBounds());
    addChild(mask);

    for (SlotMachineViewTileType type : {SlotMachineViewTileTypePortrait, SlotMachineViewTileTypeTickets,
                                         SlotMachineViewTileTypeStar, SlotMachineViewTileTypeCoins})
        addTileWithType(type);
    const float h = tileSize.height;
    for (size_t k = 0; k < tiles.size(); ++k) {
        SlotMachineViewTile* tile = tiles[k].get();
        tile->setContentSize(tileSize);
        tile->setAnchorPoint(eng::Vec2(0, 0));
        tile->setPosition(eng::Vec2(0, static_cast<float>(k) * h));
        tile->offset = static_cast<float>(k) * h;
        tile->drawTile();
    }
    // One tile less than the full ring, so `recenterTile` adds a tile height when it wraps.
    loopLength = static_cast<float>(tiles.size()) * h - h;
}

void SlotMachineViewColumn::addTileWithType(SlotMachineViewTileType type) {
    SlotMachineViewTile* tile = SlotMachineViewTile::create();
    if (!tile) return;
    tile->type = type;
    if (tiles.size() % 2 == 0) tile->color = Utils::ColorManager::colorForHex("e6e6e6");
    tiles.emplace_back(tile);
    if (mask) mask->getMaskedNode()->addChild(tile);
}

void SlotMachineViewColumn::recenterTile(SlotMachineViewTile* tile) {
    const float H = contentSize().height, h = tileSize.height;
    // With four tiles of 100 in a reel of 250, an offset of 260 becomes -140, hidden above the
    // top. One subtraction is enough while a step stays below the ring's 400.
    if (tile->offset > H) tile->offset -= loopLength + h;
    tile->setAnchorPoint(eng::Vec2(0, 0));
    tile->setPosition(eng::Vec2(0, H - tile->offset - h));
}

void SlotMachineViewColumn::centerOnTile(int i) {
    const float H = contentSize().height, h = tileSize.height;
    for (size_t j = 0; j < tiles.size(); ++j) {
        // This puts tile i half a tile below the middle, so the tile before it in the ring is the
        // one on the line.
        tiles[j]->offset = H / 2 + h / 2 + static_cast<float>(static_cast<int>(j) - i) * h;
        recenterTile(tiles[j].get());
    }
}

SlotMachineViewTileType SlotMachineViewColumn::typeAtCenter() const {
    const float middle = contentSize().height / 2, h = tileSize.height;
    for (const auto& tile : tiles)
        if (tile->offset <= middle && middle <= tile->offset + h) return tile->type;
    return SlotMachineViewTileTypePortrait;
}

void SlotMachineViewColumn::update() {
    if (stopped) return;
    for (const auto& tile : tiles) {
        tile->offset += speed;
        recenterTile(tile.get());
    }
}
