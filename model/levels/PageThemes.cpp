/*
 * Picks a page's theme by first choosing the table for the world's position, then reading that
 * table with the page bounded.
 */
#include "model/levels/PageThemes.h"

#include "themes/manager/ThemeManager.h"

namespace PageThemes {

ThemeType themeForWorldPage(int worldPosition, int page) {
    if (worldPosition == 0)
        return themeInTable(ThemeManager::levelThemes, ThemeManager::kPageThemeCount, page);
    if (worldPosition == 1)
        return themeInTable(ThemeManager::shurikenThemes, ThemeManager::kPageThemeCount, page);
    return 0;
}

ThemeType themeInTable(const ThemeType* table, size_t count, int page) {
    if (!table || count == 0) return 0;
    // In a table of 3, page 2 reads the last entry, while pages -1 and 3 both give entry 0.
    if (page < 0 || static_cast<size_t>(page) >= count) return table[0];
    return table[page];
}

}  // namespace PageThemes
