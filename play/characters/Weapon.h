#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

#include <cstdint>

// The throwing weapon in the hero's hand: its picture, where the hand is along the arm and where
// a throw starts.
class Weapon : public eng::Ref {
  public:
    Weapon() = default;
    ~Weapon() override;

    static Weapon* create();

    // A picture to paint and the level's own kind (power-up type 0).
    virtual bool init();
    void draw();
    void setVisible(bool visible);
    void stopDrawing();

    eng::Vec2 handOffset;         // from the shoulder along the arm
    float muzzleDistance = 0.0f;  // sideways from the shoulder; negative: clockwise
    bool hidesAimLine = false;
    int32_t powerUpType = 0;  // 0 the level's own weapon, 6 the golden star
    ForwardRefPtr<OpenGLPolygonTexture> texture;
};
