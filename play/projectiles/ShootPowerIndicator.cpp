/*
 * Lays out a row of dots once, then draws as many of them as the power calls for. Setup fixes each
 * dot's offset, radius and colour along an unturned row; an update only stores the centre, angle
 * and count, and the turn is worked out at each draw.
 */
#include "play/projectiles/ShootPowerIndicator.h"

#include "core/colors/GradientManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "engine/draw2d/VectorNode.h"
#include "themes/manager/ThemeManager.h"

#include <algorithm>

bool ShootPowerIndicator::initWithOpengGLView(eng::VectorNode* node, float size, float length) {
    shotPowerDots.clear();
    indicatorDrawNode = node;
    const Utils::GradientManager* gradient = ThemeManager::sharedInstance()->powerGradient.get();
    for (int i = 0; i < kDotCount; ++i) {
        // Runs from 0 to 29/30 and never reaches 1, so the gradient step stays below `stepCount`.
        // Dot 0 sits at the centre with a quarter of `size`; dot 15 sits at half the length with
        // 0.625 of it.
        const float f = static_cast<float>(i) / kDotCount;
        Dot dot;
        dot.position = eng::Vec2(static_cast<float>(i) * length / kDotCount, 0.0f);
        dot.radius = (f * 0.75f + 0.25f) * size;
        if (gradient) {
            const Utils::ColorManagerColor c =
                gradient->colorStructForStep(static_cast<int>(f * static_cast<float>(gradient->stepCount)));
            dot.colour = eng::Color4F(c.red, c.green, c.blue, c.alpha);
        } else {
            dot.colour = eng::Color4F(1.0f, 1.0f, 1.0f, 1.0f);
        }
        shotPowerDots.push_back(dot);
    }
    return true;
}

void ShootPowerIndicator::updateWithCenter(eng::Vec2 center, float angle, float power) {
    indicatorCenter = center;
    indicatorAngle = angle;
    shotPower = power;
    // Truncates: a power of 0.5 gives 15. `draw` counts that index in, so dots 0 to 15 light up,
    // and a power of 0 still shows the first.
    visibleDotCount = static_cast<int32_t>(static_cast<float>(shotPowerDots.size()) * power);
}

void ShootPowerIndicator::draw() {
    if (!indicatorDrawNode || visibleDotCount < 0) return;
    // Full power lights every dot: the count may name one past the last.
    const int32_t last = std::min<int32_t>(visibleDotCount, static_cast<int32_t>(shotPowerDots.size()) - 1);
    for (int32_t i = 0; i <= last; ++i) {
        const Dot& dot = shotPowerDots[static_cast<size_t>(i)];
        // The dot is first moved to the centre and then turned about it, so the row swings around
        // its starting end.
        const eng::Vec2 at = Utils::rotatePointAroundPointRadians(dot.position + indicatorCenter,
                                                                  indicatorCenter, -indicatorAngle);
        indicatorDrawNode->drawDot(at, dot.radius, dot.colour);
    }
}
