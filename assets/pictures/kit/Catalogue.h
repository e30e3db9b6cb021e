#pragma once

#include "kit/Color.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ThemeManager;
class CharacterTheme;
class SwordTheme;
class Theme;

// What the game's catalogue says about the pictures, read from the game's own ThemeManager, so the
// art takes its colours and names from where the game takes them: which character, sword and level
// theme pictures exist, each skin's effect and blood colours, each sword's gradient, each level
// theme's background and ground colours. The manager is built without string tables (display names
// stay keys) and without touching any file.
namespace pictures {

struct SkinColors {
    // The hero's vanishing effect colour; `effectSet` false when the catalogue left it white.
    Color effect;
    bool effectSet = false;
    Color blood;
    bool bleeds = true;
    bool killer = false;
};

struct SwordColors {
    // Key colours of its slash gradient in order (two for a linear ramp); empty without one.
    std::vector<Color> gradient;
    Color slash;
    int index = 0;
};

struct ThemeColors {
    Color background;
    Color ground[3];
};

class Catalogue {
  public:
    Catalogue();
    ~Catalogue();
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    // Every picture name the catalogue gives for each use (names as the game asks for them).
    const std::set<std::string>& bodyPictures() const { return bodies_; }
    const std::set<std::string>& headPictures() const { return heads_; }
    const std::set<std::string>& deadHeadPictures() const { return deadHeads_; }
    const std::set<std::string>& weaponPictures() const { return weapons_; }
    const std::set<std::string>& swordPictures() const { return swords_; }
    const std::set<std::string>& starPictures() const { return stars_; }
    const std::set<std::string>& backgroundPictures() const { return backgrounds_; }

    // The colours of the first character (catalogue order) that wears the body or head picture;
    // false when none does.
    bool skinForBody(const std::string& picture, SkinColors& out) const;
    bool skinForHead(const std::string& picture, SkinColors& out) const;
    // The sword whose sword or star picture it is.
    bool swordForPicture(const std::string& picture, SwordColors& out) const;
    // The first level theme with this background picture.
    bool themeForBackground(const std::string& picture, ThemeColors& out) const;

    // The theme manager itself (its characters' sizes are the body template's layout).
    ThemeManager& themes() const { return *themes_; }

  private:
    std::unique_ptr<ThemeManager> themes_;
    std::set<std::string> bodies_, heads_, deadHeads_, weapons_, swords_, stars_, backgrounds_;
};

}  // namespace pictures
