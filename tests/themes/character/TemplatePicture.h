#pragma once

#include "engine/base/Types.h"
#include "engine/testkit/EngineFixture.h"
#include "themes/character/CharacterTheme.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace template_picture {

// One region of the body template: the part's content inside its transparent margin, painted in
// one colour with a grey mark over the top-left third of the content (to see mirroring).
struct Region {
    const char* name;
    eng::Vec2 origin;
    eng::Size size;
    float margin;
    eng::Color4B color;

    eng::Rect content() const {
        return eng::Rect(origin.x + margin, origin.y + margin, size.width - 2 * margin,
                         size.height - 2 * margin);
    }
};

const eng::Color4B kMark(128, 128, 128, 255);

// The nine regions of a theme whose sizes are set, each part size plus twice its margin.
inline std::vector<Region> regionsOf(const CharacterTheme& t) {
    const eng::Size arm(t.armSize.width + 2 * t.armMargin, t.armSize.height + 2 * t.armMargin);
    const eng::Size leg(t.legSize.width + 2 * t.legMargin, t.legSize.height + 2 * t.legMargin);
    const eng::Size body(t.bodySize.width + 2 * t.bodyMargin, t.bodySize.height + 2 * t.bodyMargin);
    return {
        {"body", t.bodyOrigin, body, t.bodyMargin, {220, 30, 30, 255}},
        {"front arm", t.frontArmOrigin, arm, t.armMargin, {30, 200, 30, 255}},
        {"front forearm", t.frontForeArmOrigin, arm, t.armMargin, {30, 30, 220, 255}},
        {"back arm", t.backArmOrigin, arm, t.armMargin, {230, 220, 20, 255}},
        {"back forearm", t.backForeArmOrigin, arm, t.armMargin, {20, 210, 220, 255}},
        {"front leg", t.frontLegOrigin, leg, t.legMargin, {210, 30, 210, 255}},
        {"front lower leg", t.frontBottomLegOrigin, leg, t.legMargin, {240, 140, 20, 255}},
        {"back leg", t.backLegOrigin, leg, t.legMargin, {250, 250, 250, 255}},
        {"back lower leg", t.backBottomLegOrigin, leg, t.legMargin, {110, 60, 20, 255}},
    };
}

inline const Region& regionNamed(const std::vector<Region>& regions, const std::string& name) {
    for (const Region& r : regions) {
        if (name == r.name) return r;
    }
    return regions.front();
}

// A body template picture for the theme's current sizes, `pixelsPerPoint` pixels a template point.
inline bool writeTemplate(const std::string& path, const CharacterTheme& theme, float pixelsPerPoint) {
    const std::vector<Region> regions = regionsOf(theme);
    float right = 0, bottom = 0;
    for (const Region& r : regions) {
        right = std::max(right, r.origin.x + r.size.width);
        bottom = std::max(bottom, r.origin.y + r.size.height);
    }
    const int width = static_cast<int>(std::ceil(right * pixelsPerPoint));
    const int height = static_cast<int>(std::ceil(bottom * pixelsPerPoint));
    return eng::testkit::writePng(path, width, height, [&](int x, int y) {
        const float px = (x + 0.5f) / pixelsPerPoint;
        const float py = (y + 0.5f) / pixelsPerPoint;
        for (const Region& r : regions) {
            const eng::Rect c = r.content();
            if (px < c.minX() || px >= c.maxX() || py < c.minY() || py >= c.maxY()) continue;
            const bool mark = px < c.minX() + c.size.width / 3 && py < c.minY() + c.size.height / 3;
            return mark ? kMark : r.color;
        }
        return eng::Color4B(0, 0, 0, 0);
    });
}

}  // namespace template_picture
