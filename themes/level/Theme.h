#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/colors/GradientManager.h"
#include "engine/base/Types.h"
#include "themes/bodies/CrateBodyTheme.h"
#include "themes/bodies/SolidBodyTheme.h"
#include "themes/switches/SwitchTheme.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CharacterTheme;

namespace eng {
class Sprite;
}
namespace Utils {
class UCGContext;
}

// A level theme's number: worlds, seasons and operations name a theme by it.
using ThemeType = int32_t;

// The look of one level world: background, colours of ropes, pins and effects, the colours
// screens take for texts and buttons, the victims' character, the twelve body painters and the
// switch themes. A passive record, built by the catalogue and then only read.
class Theme {
  public:
    Theme();
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // Sets `menuTextColor` and `iconColor`.
    void setMenuTextColor(const eng::Color4F& color);

    // The switch theme of colour number `index`; out of range answers the last one (null while the
    // theme has none).
    SwitchTheme* switchThemeForIndex(int32_t index) const;
    // Appends a switch theme of the two six-digit colours with its dotted, bomb and patterned
    // painters.
    void addSwitchThemeWithSwitchColor(const std::string& switchColor, const std::string& baseColor);

    // A new autoreleased sprite of `backgroundPicture` at scale 1 (or `scale`); null when the theme
    // has no picture or it cannot be loaded. The width is not read.
    eng::Sprite* backgroundImageOfWidth(int width) const;
    eng::Sprite* backgroundImageOfWidth(int width, float scale) const;
    // Backgrounds are neither cached nor loaded ahead: these answer null and do nothing.
    eng::Sprite* notCachedBackgroundImageOfWidth(int width) const;
    eng::Sprite* notCachedBackgroundImageOfWidth(int width, float scale) const;
    eng::Sprite* cachedBackgroundImageOfWidth(int width) const;
    void loadBackgroundImageOfWidthAsync(int width, float scale);

    // Draws nothing: coins have no picture of their own in a level theme.
    void drawCoinInContext(ForwardRefPtr<Utils::UCGContext> context, const eng::Rect& rect, bool highlighted);

    // Painter builders; each replaces the painters it sets. The heavy painters copy the physics
    // painters, which must exist.
    void createPhysicsThemes();
    void createHeavyPhysicsThemes();
    void createBulletExclusiveBodyTheme();
    void createPoisonBodyTheme();
    void createBalloonBodyThemes();

    ThemeType type = 0;
    Utils::ColorManagerColor backgroundColor;
    Utils::ColorManagerColor ropeColor;
    Utils::ColorManagerColor cuttableRopeColor;
    Utils::ColorManagerColor ropeShadeColor;
    Utils::ColorManagerColor cuttableRopeShadeColor;
    Utils::ColorManagerColor pinColor;
    Utils::ColorManagerColor bulletColor;
    Utils::ColorManagerColor aimLineColor;
    Utils::ColorManagerColor explosionColorA;
    // The colour explosion puffs fade to.
    Utils::ColorManagerColor explosionColorB;
    Utils::ColorManagerColor sliceColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string name;
    // Empty: no background picture.
    std::string backgroundPicture;
    std::string displayName;
    eng::Color4F buttonColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color4F menuTextColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color4F shootIndicatorColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color4F highlightColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color4F iconColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The victims' figure; not owned.
    CharacterTheme* character = nullptr;
    // A second victim figure for victims that cannot be cut; null: `character` serves.
    CharacterTheme* alternativeCharacter = nullptr;
    std::unique_ptr<Utils::GradientManager> explosionGradient;
    std::unique_ptr<SolidBodyTheme> bulletExclusiveBodyTheme;
    std::unique_ptr<SolidBodyTheme> poisonBodyTheme;
    std::unique_ptr<CrateBodyTheme> bombBodyTheme;
    std::unique_ptr<CrateBodyTheme> cuttableBombBodyTheme;
    std::unique_ptr<CrateBodyTheme> crateBodyTheme;
    std::unique_ptr<SolidBodyTheme> balloonBodyTheme;
    std::unique_ptr<SolidBodyTheme> cuttableBalloonBodyTheme;
    // Fixed ground in the theme's own earth colours.
    std::unique_ptr<SolidBodyTheme> groundBodyTheme;
    std::unique_ptr<SolidBodyTheme> physicsBodyTheme;
    std::unique_ptr<SolidBodyTheme> heavyPhysicsBodyTheme;
    std::unique_ptr<SolidBodyTheme> cuttablePhysicsBodyTheme;
    std::unique_ptr<SolidBodyTheme> heavyCuttablePhysicsBodyTheme;
    // Index i belongs to the switches of colour number i and the bodies linked to them.
    std::vector<std::unique_ptr<SwitchTheme>> switchThemes;
};
