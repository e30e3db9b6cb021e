#pragma once

#include "engine/base/Types.h"
#include "engine/draw2d/Sprite.h"

// The game's built-in icons as sprites. The pictures ("IconViewType<Name>.png") are found through
// the resource search paths; a missing picture gives an empty sprite and one log line.
class IconSprite {
  public:
    enum IconViewType : int {
        IconViewTypeGrid = 0,
        IconViewTypeThinCross = 1,
        IconViewTypeRefresh = 2,
        IconViewTypeRefreshMedium = 3,
        IconViewTypeRightThinArrow = 4,
        IconViewTypeTick = 5,
        IconViewTypeSettings = 6,
        IconViewTypeNoAds = 7,
        IconViewTypeHelp = 8,
        IconViewTypePadlock = 9,
        IconViewTypeMovie = 10,
        IconViewTypeReplay = 11,
        IconViewTypeGameCenter = 12,
        IconViewTypeList = 13,
        IconViewTypeCrown = 14,
        IconViewTypeNavigationLeft = 15,
        IconViewTypeNavigationRight = 16,
        IconViewTypeInfo = 17,
        IconViewTypeSkins = 18,
        IconViewTypeAdd = 19,
    };

    IconSprite() = delete;

    // A new autoreleased sprite of the icon; an empty sprite for a value outside the table.
    static eng::Sprite* iconWithType(int type);
    // Tints the sprite with the colour's red, green and blue (× 255, truncated); alpha is not used.
    static void updateSpriteColor(const eng::Color4F& colour, eng::Sprite* sprite);
    // A new sprite showing `sprite` rendered into a texture of its own size, at its position and
    // anchor. The sprite itself is moved to cover (0, 0)-(its size) with a centred anchor. The new
    // sprite is not mirrored: it shows the picture upside down. A sprite under one whole point
    // gives an empty sprite (one log line).
    static eng::Sprite* rasterizeSprite(eng::Sprite* sprite);
};
