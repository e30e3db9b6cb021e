/*
 * Answers which picture names the game's themes use and which colours belong to them. The
 * constructor builds one ThemeManager and gathers its names into sets; the lookups then scan that
 * same manager's lists in order and stop at the first match. A match fills the caller's result and
 * returns true, while a miss returns false and leaves the result untouched.
 */
#include "kit/Catalogue.h"

#include "core/colors/GradientManager.h"
#include "core/localization/LocalizationManager.h"
#include "themes/bodies/SolidBodyTheme.h"
#include "themes/manager/ThemeManager.h"

namespace pictures {

namespace {

SkinColors colorsOf(const CharacterTheme& character) {
    SkinColors out;
    const eng::Color4F& e = character.effectColor;
    out.effect = {e.r, e.g, e.b, 1.0};
    // Only exact white in all three channels counts as unset; the effect's own alpha is ignored
    // and replaced by 1.
    out.effectSet = !(e.r == 1.0f && e.g == 1.0f && e.b == 1.0f);
    out.blood = Color::fromGame(character.savedBloodColor);
    out.bleeds = character.bleeds;
    out.killer = character.killer;
    return out;
}

}  // namespace

Catalogue::Catalogue() {
    // Display names are looked up while the level themes are built: an empty table answers every
    // key with itself, so nothing is read from any resource folder.
    LocalizationManager* saved = LocalizationManager::_instance;
    auto tables = std::make_unique<LocalizationManager>("", "");
    tables->mainTableLoaded = true;
    tables->mainTable.SetObject();
    // The global pointer is swapped only while the manager is built. It must be put back before
    // the constructor ends, because `tables` is freed there and the pointer would dangle.
    LocalizationManager::_instance = tables.get();
    themes_ = std::make_unique<ThemeManager>(std::string());
    LocalizationManager::_instance = saved;

    for (const auto& character : themes_->characters) {
        bodies_.insert(character->bodyPicture);
        heads_.insert(character->headPicture);
        // Characters without a dead head add nothing, so no empty name enters this set.
        if (!character->deadHeadPicture.empty()) deadHeads_.insert(character->deadHeadPicture);
        weapons_.insert(character->weaponPicture);
    }
    // The template and head a theme has before the catalogue fills it in, and its weapon.
    const CharacterTheme defaults;
    bodies_.insert(defaults.bodyPicture);
    heads_.insert(defaults.headPicture);
    weapons_.insert(defaults.weaponPicture);
    // Pictures shared by several swords appear once, since the sets drop duplicates.
    for (const auto& sword : themes_->swords) {
        swords_.insert(sword->swordPicture);
        stars_.insert(sword->shurikenPicture);
    }
    for (const auto& theme : themes_->themes)
        if (!theme->backgroundPicture.empty()) backgrounds_.insert(theme->backgroundPicture);
}

// Defined here because the header only forward-declares ThemeManager, and unique_ptr needs the
// full type to delete it.
Catalogue::~Catalogue() = default;

bool Catalogue::skinForBody(const std::string& picture, SkinColors& out) const {
    for (const auto& character : themes_->characters) {
        if (character->bodyPicture == picture) {
            out = colorsOf(*character);
            return true;
        }
    }
    return false;
}

bool Catalogue::skinForHead(const std::string& picture, SkinColors& out) const {
    for (const auto& character : themes_->characters) {
        // The living and the dead head lead to the same character's colours.
        if (character->headPicture == picture || character->deadHeadPicture == picture) {
            out = colorsOf(*character);
            return true;
        }
    }
    return false;
}

bool Catalogue::swordForPicture(const std::string& picture, SwordColors& out) const {
    for (const auto& sword : themes_->swords) {
        if (sword->swordPicture != picture && sword->shurikenPicture != picture) continue;
        // Clears a gradient left from an earlier call, since the key colours below are appended.
        out = SwordColors();
        out.index = sword->index;
        const eng::Color4F& s = sword->slashColor;
        out.slash = {s.r, s.g, s.b, 1.0};
        if (const Utils::GradientManager* g = sword->gradient.get()) {
            if (g->usesColorList) {
                for (const Utils::ColorManagerColor& c : g->colors)
                    out.gradient.push_back(Color::fromGame(c));
            } else {
                // Without a colour list the gradient is sampled at its first and last step, giving
                // two key colours.
                out.gradient.push_back(Color::fromGame(g->colorStructForStep(0)));
                out.gradient.push_back(Color::fromGame(g->colorStructForStep(g->stepCount)));
            }
        }
        return true;
    }
    return false;
}

bool Catalogue::themeForBackground(const std::string& picture, ThemeColors& out) const {
    for (const auto& theme : themes_->themes) {
        if (theme->backgroundPicture != picture) continue;
        out.background = Color::fromGame(theme->backgroundColor);
        // Without a ground body theme the three ground colours stay as the caller passed them.
        if (const SolidBodyTheme* ground = theme->groundBodyTheme.get()) {
            out.ground[0] = Color::fromGame(ground->mainColor);
            out.ground[1] = Color::fromGame(ground->secondColor);
            out.ground[2] = Color::fromGame(ground->thirdColor);
        }
        return true;
    }
    return false;
}

}  // namespace pictures
