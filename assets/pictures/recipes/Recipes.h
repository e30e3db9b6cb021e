#pragma once

#include "kit/Catalogue.h"
#include "kit/Recipe.h"

#include <string>
#include <vector>

// The recipe tables of each kind (recipes/<kind>/), built against the catalogue they take their
// colours from.
namespace pictures {

std::vector<Recipe> iconRecipes(const Catalogue& catalogue);
std::vector<Recipe> characterRecipes(const Catalogue& catalogue);
std::vector<Recipe> swordRecipes(const Catalogue& catalogue);
std::vector<Recipe> backgroundRecipes(const Catalogue& catalogue);
std::vector<Recipe> playRecipes(const Catalogue& catalogue);
std::vector<Recipe> interfaceRecipes(const Catalogue& catalogue);

std::vector<Recipe> recipesFor(Kind kind, const Catalogue& catalogue);

// The picture names the catalogue asks for that belong to a kind (as the game names them, without
// the folder), so a kind's run fails when the catalogue names a picture it has no row for.
std::vector<std::string> catalogueNamesFor(Kind kind, const Catalogue& catalogue);

}  // namespace pictures
