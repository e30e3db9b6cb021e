#pragma once

// What a slot machine tile shows.
enum SlotMachineViewTileType : int {
    SlotMachineViewTileTypePortrait = 0,
    SlotMachineViewTileTypeCoins = 1,
    SlotMachineViewTileTypeTickets = 2,
    SlotMachineViewTileTypeStar = 3,
};
