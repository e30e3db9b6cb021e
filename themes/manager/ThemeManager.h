#pragma once

#include "core/colors/ColorManagerColor.h"
#include "core/colors/GradientManager.h"
#include "engine/base/Types.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/swords/SwordTheme.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Utils {
class UCGContext;
}

// The single owner of the game's looks: level themes, hero skins, victim and hostage characters,
// swords, and a few shared colours and gradients. Its constructor builds the whole built-in
// catalogue in a fixed order; every theme it makes lives as long as the manager, so other objects
// keep plain pointers to them.
class ThemeManager {
  public:
    // The process's manager, built on first use with the device's country code.
    static ThemeManager* sharedInstance();

    ThemeManager();
    // The catalogue as built for a device in `countryCode` ("CN" turns ordinary blood green).
    explicit ThemeManager(const std::string& countryCode);
    ThemeManager(const ThemeManager&) = delete;
    ThemeManager& operator=(const ThemeManager&) = delete;
    ~ThemeManager();

    // The main table's text for the key (the key itself when missing), upper-cased.
    static std::string nameSwitch(std::string key);

    // --- Catalogue entries ---

    // A new character with the constructor's defaults, appended to `characters` (which owns it).
    // An empty blood text keeps the default blood colour.
    CharacterTheme* addCharacterThemeWithType(std::string type, std::string bodyPicture,
                                              std::string headPicture, std::string deadHeadPicture,
                                              std::string blood);
    // Pictures base + "_body.png", "_head.png", "_head_dead.png".
    CharacterTheme* addCharacterThemeWithType(std::string type, std::string base, std::string blood);
    // A hero skin without a dead head; an empty head picture becomes type + "_head.png".
    CharacterTheme* addKillerThemeWithType(std::string type, std::string bodyPicture, std::string headPicture,
                                           std::string blood);
    // Blood "da1c24".
    CharacterTheme* addKillerThemeWithType(std::string type, std::string bodyPicture,
                                           std::string headPicture);
    // Pictures base + "_body.png" and base + "_head.png".
    CharacterTheme* addKillerThemeWithType(std::string type, std::string base);

    // --- Look-ups; what is not found answers the first entry ---

    // Exact match of the whole type text.
    CharacterTheme* characterForType(const std::string& type) const;
    Theme* themeForType(ThemeType type) const;
    Theme* themeForIndex(int32_t index) const;
    CharacterTheme* characterForIndex(int32_t index) const;

    // Fills (or strokes, in the context's line width and stroke colour) the circle of `radius` around
    // `center`: every dot of the body painters.
    static void drawCirleOfRadius(float radius, eng::Vec2 center, Utils::UCGContext* context, bool fill);

    // A circle filled inside a saved state; `clear` asks for a blend mode the context ignores.
    static void drawCircleInContext(Utils::UCGContext* context, eng::Vec2 center, float radius, bool clear);
    // The outline of an n-pointed star: tip, inner point, tip, ... starting with the tip straight
    // below the centre (y up); inner points at 0.52 of the radius. Rounded tips become five-point
    // caps.
    static std::vector<eng::Vec2> starPoints(eng::Vec2 center, float radius, int points, bool roundedTips);
    // Filled in the context's fill colour (without its alpha), or outlined with rounded segments in
    // its stroke colour and line width.
    static void drawStarInContext(Utils::UCGContext* context, eng::Vec2 center, float radius, int points,
                                  bool roundedTips, bool stroked);
    // Filled with pointed tips; the flag is not read.
    static void drawStarInContext(Utils::UCGContext* context, eng::Vec2 center, float radius, int points,
                                  bool unused);
    // A triangle pointing right at a bar, in the fill colour.
    static void drawSkipIconInContext(Utils::UCGContext* context, eng::Rect rect);
    // A three-spiked crown in the fill colour; `atTop` puts the spikes at the rectangle's top.
    static void drawSpecialCompleteLevelInContext(Utils::UCGContext* context, eng::Rect rect, bool atTop);
    // The projectile picture's size at `height`, proportions kept; zero when the picture is missing.
    static eng::Size bulletSizeForHeight(float height);
    static eng::Size shurikenSizeForHeight(float height);
    static eng::Size grenadeSizeForHeight(float height);
    // The projectile's picture over its stroke picture, at `height`, centred in the rectangle; only
    // the red, green and blue of the two colours are used.
    static void drawBulletInContext(Utils::UCGContext* context, float height, eng::Rect rect,
                                    const eng::Color4F& fill, const eng::Color4F& stroke);
    static void drawShurikenInContext(Utils::UCGContext* context, float height, eng::Rect rect,
                                      const eng::Color4F& fill, const eng::Color4F& stroke);
    static void drawGrenadeInContext(Utils::UCGContext* context, float height, eng::Rect rect,
                                     const eng::Color4F& fill, const eng::Color4F& stroke);

    // Builds the level editor's theme and its two characters, once.
    void createEditorTheme();

    // The level theme of each page of levels of the classic world and of the throwing-star world.
    static constexpr int kPageThemeCount = 21;
    static const ThemeType levelThemes[kPageThemeCount];
    static const ThemeType shurikenThemes[kPageThemeCount];

    Utils::ColorManagerColor redColorStruct;
    Utils::ColorManagerColor blueColorStruct;
    // The accent yellow of badges, level lists, cards and the experience bar.
    eng::Color4F yellowColor;
    eng::Color4F greenColor;
    eng::Color4F redColor;
    eng::Color4F blueColor;
    std::unique_ptr<Utils::GradientManager> orangeGradient;
    std::unique_ptr<Utils::GradientManager> blueGradient;
    // The fire trailing a golden throwing star.
    std::unique_ptr<Utils::GradientManager> goldGradient;
    // The 21 level themes in catalogue order.
    std::vector<std::unique_ptr<Theme>> themes;
    // The 57 hero skins, then the 30 victim and hostage characters.
    std::vector<std::unique_ptr<CharacterTheme>> characters;
    // The 11 swords; list order is not `index` order.
    std::vector<std::unique_ptr<SwordTheme>> swords;
    std::unique_ptr<Theme> editorTheme;
    // The current hero skin.
    CharacterTheme* killerTheme = nullptr;
    std::unique_ptr<CharacterTheme> editorKillerTheme;
    CharacterTheme* hostageTheme = nullptr;
    std::unique_ptr<CharacterTheme> editorHostageTheme;
    // The shoot power indicator.
    std::unique_ptr<Utils::GradientManager> powerGradient;
    // The current sword.
    SwordTheme* swordTheme = nullptr;
    CharacterTheme* footballerTheme = nullptr;

    static ThemeManager* _instance;

  private:
    void addSwords();
    void addHeroSkins();
    void addCharacters();
    void applyCountryRule(const std::string& countryCode);
    void addLevelThemes();

    // The clowns' blood gradient; no reader reaches it through the manager.
    std::unique_ptr<Utils::GradientManager> rainbowGradient_;
    // The editor theme's victim figure (outside `characters`).
    std::unique_ptr<CharacterTheme> editorCharacter_;
};
