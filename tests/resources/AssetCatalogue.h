#pragma once

#include "AssetCheck.h"

#include <string>
#include <vector>

namespace asset_check {

// Every name the game's catalogues hold, built as the game builds them: the theme catalogue (level
// themes with the editor's, characters and hero skins, swords), the world manager's launch load
// (characters, swords, their lock hints, both worlds and the packs of their pages), its dormant
// builders (season, mini games, duel, daily rewards) and the shop bundles. The catalogues are
// built with no string table in reach, so each text they look up comes back as its key.
// `database` is a progress database for the world manager's first-run copy.
//
// `worlds`, when given, receives the worlds that launch load built, as built: the pack names are
// to cover every page of each.
struct WorldPages {
    int position = 0;
    int levels = 0;
    int levelsPerPage = 0;
};
std::vector<CatalogueName> catalogueNames(const std::string& database, std::vector<WorldPages>* worlds = nullptr);

}  // namespace asset_check
