/*
 * Sends a kind to the function that builds its recipe table, and collects the picture names the
 * catalogue uses for that kind. Both switch on the same Kind, so a caller can hold the two lists
 * against each other; the catalogue's names come without a folder, which has to be allowed for.
 */
#include "recipes/Recipes.h"

namespace pictures {

std::vector<Recipe> recipesFor(Kind kind, const Catalogue& catalogue) {
    switch (kind) {
        case Kind::Icons:
            return iconRecipes(catalogue);
        case Kind::Characters:
            return characterRecipes(catalogue);
        case Kind::Swords:
            return swordRecipes(catalogue);
        case Kind::Backgrounds:
            return backgroundRecipes(catalogue);
        case Kind::Play:
            return playRecipes(catalogue);
        case Kind::Interface:
            return interfaceRecipes(catalogue);
    }
    return {};
}

std::vector<std::string> catalogueNamesFor(Kind kind, const Catalogue& catalogue) {
    std::vector<std::string> names;
    // Appends a set in its sorted order. Names are not compared across calls, so one found in two
    // sets is listed twice.
    const auto add = [&](const std::set<std::string>& set) {
        names.insert(names.end(), set.begin(), set.end());
    };
    switch (kind) {
        case Kind::Characters:
            add(catalogue.bodyPictures());
            add(catalogue.headPictures());
            add(catalogue.deadHeadPictures());
            break;
        case Kind::Swords:
            add(catalogue.swordPictures());
            add(catalogue.starPictures());
            // Hand weapons: every weapon a character holds except the swords of the sword list.
            for (const std::string& weapon : catalogue.weaponPictures())
                if (!catalogue.swordPictures().count(weapon)) names.push_back(weapon);
            break;
        case Kind::Backgrounds:
            add(catalogue.backgroundPictures());
            break;
        // Icons, play and interface get an empty list.
        default:
            break;
    }
    return names;
}

}  // namespace pictures
