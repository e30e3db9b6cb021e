#pragma once

#include "engine/base/Types.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/character/CharacterTheme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace template_picture {

// One region of the body template and the colour the fixture picture paints it in.
struct Region {
    const char* name;
    eng::Vec2 origin;
    eng::Size size;
    eng::Color4B color;
};

// The nine regions of a theme whose sizes are set, each part size plus twice its margin.
inline std::vector<Region> regionsOf(const CharacterTheme& t) {
    const eng::Size arm(t.armSize.width + 2 * t.armMargin, t.armSize.height + 2 * t.armMargin);
    const eng::Size leg(t.legSize.width + 2 * t.legMargin, t.legSize.height + 2 * t.legMargin);
    const eng::Size body(t.bodySize.width + 2 * t.bodyMargin, t.bodySize.height + 2 * t.bodyMargin);
    return {
        {"body", t.bodyOrigin, body, {220, 30, 30, 255}},
        {"front arm", t.frontArmOrigin, arm, {30, 200, 30, 255}},
        {"front forearm", t.frontForeArmOrigin, arm, {30, 30, 220, 255}},
        {"back arm", t.backArmOrigin, arm, {230, 220, 20, 255}},
        {"back forearm", t.backForeArmOrigin, arm, {20, 210, 220, 255}},
        {"front leg", t.frontLegOrigin, leg, {210, 30, 210, 255}},
        {"front lower leg", t.frontBottomLegOrigin, leg, {240, 140, 20, 255}},
        {"back leg", t.backLegOrigin, leg, {250, 250, 250, 255}},
        {"back lower leg", t.backBottomLegOrigin, leg, {110, 60, 20, 255}},
    };
}

// A body template picture for the theme's current sizes, drawn `pixelsPerPoint` times the atlas
// scale: every region a solid colour, everything else transparent.
inline bool writeTemplate(const std::string& path, const CharacterTheme& theme, float pixelsPerPoint,
                          int* widthOut = nullptr, int* heightOut = nullptr) {
    const std::vector<Region> regions = regionsOf(theme);
    float right = 0, bottom = 0;
    for (const Region& r : regions) {
        right = std::max(right, r.origin.x + r.size.width);
        bottom = std::max(bottom, r.origin.y + r.size.height);
    }
    const int width = static_cast<int>(std::ceil(right * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil(bottom * pixelsPerPoint));
    if (widthOut) *widthOut = width;
    if (heightOut) *heightOut = height;
    return eng::testkit::writePng(path, width, height, [&](int x, int y) {
        const float px = (x + 0.5f) / pixelsPerPoint;
        const float py = (y + 0.5f) / pixelsPerPoint;
        for (const Region& r : regions) {
            if (px >= r.origin.x && px < r.origin.x + r.size.width && py >= r.origin.y &&
                py < r.origin.y + r.size.height) {
                return r.color;
            }
        }
        return eng::Color4B(0, 0, 0, 0);
    });
}

}  // namespace template_picture
