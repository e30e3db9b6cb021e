#pragma once

#include "engine/base/Types.h"
#include "play/elements/OpenGLDrawable.h"

#include <cstdint>
#include <vector>

namespace eng {
class VectorNode;
}

// A row of 30 growing dots along a throw's direction, lit up to the throw's power, coloured
// along the theme manager's power gradient. Nothing in the game shows one.
class ShootPowerIndicator : public OpenGLDrawable {
  public:
    static constexpr int kDotCount = 30;

    struct Dot {
        eng::Vec2 position;  // from the centre, before the turn
        float radius = 0.0f;
        eng::Color4F colour;
    };

    ShootPowerIndicator() = default;
    ~ShootPowerIndicator() override = default;

    // The dots for a row `length` long whose largest dot is `size`, drawn on `node` (not owned).
    bool initWithOpengGLView(eng::VectorNode* node, float size, float length);
    // The row's centre, its angle (radians) and the power from 0 to 1.
    void updateWithCenter(eng::Vec2 center, float angle, float power);
    // The lit dots at the centre, turned by the angle.
    void draw() override;

    float shotPower = 0.0f;
    std::vector<Dot> shotPowerDots;
    eng::VectorNode* indicatorDrawNode = nullptr;  // not owned
    int32_t visibleDotCount = 0;
    eng::Vec2 indicatorCenter;
    float indicatorAngle = 0.0f;
};
