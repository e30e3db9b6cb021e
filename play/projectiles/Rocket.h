#pragma once

#include "play/projectiles/Grenade.h"

// A rocket: a grenade that lives 600 frames and starts with an empty picture. Nothing in the game
// fires one.
class Rocket : public Grenade {
  public:
    Rocket() = default;
    ~Rocket() override = default;

    static Rocket* create();

    // The circle's initialisation (not the grenade's), 600 frames, an empty picture.
    bool init() override;
};
