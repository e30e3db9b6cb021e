#pragma once

#include "Composition.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace levelgen {

// What a page's theme asks of its levels. The theme paints them in play (the ground, the bodies
// and the theme's character); the flavour only leans a new page's families towards its setting:
// a pirate ship hangs more on ropes, a laboratory has more switches and motors.
struct Flavour {
    std::string name;                   // empty: the page has none
    std::vector<std::string> favoured;  // templates drawn more often on the page
};

// The theme a page of the world has in play (the world descriptor's own table).
int pageTheme(int world, int page);
Flavour flavourForTheme(int theme, int world);

// A level proposed for a page that has no generation record yet: one to three template
// instances of the page's world (more of them on later pages), the flavour's templates drawn
// more often, decoys only beside a real puzzle, sometimes a chain. The same world, page and
// seed give the same composition on every machine. With `allowed`, only those families are
// drawn (the page curve's families of the page).
Composition proposeComposition(int world, int page, uint64_t seed, const std::set<std::string>* allowed = nullptr);

}  // namespace levelgen
