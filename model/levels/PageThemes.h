#pragma once

#include "themes/level/Theme.h"

#include <cstddef>

// Page themes of the built-in worlds: the classic world (position 0) and the throwing-star world
// (position 1) read the catalogue's tables; other positions have no table.
namespace PageThemes {

// The table entry of the page; a page outside the table gives its first entry; no table, 0.
ThemeType themeForWorldPage(int worldPosition, int page);
// Entry `page` of a table of `count` themes, the first entry outside it, 0 for an empty table.
ThemeType themeInTable(const ThemeType* table, size_t count, int page);

}  // namespace PageThemes
