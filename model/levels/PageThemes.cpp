#include "model/levels/PageThemes.h"

namespace PageThemes {

ThemeType themeForWorldPage(int worldPosition, int page) {
    (void)worldPosition;
    (void)page;
    // Waits for the theme catalogue's page tables.
    return 0;
}

ThemeType themeInTable(const ThemeType* table, size_t count, int page) {
    if (!table || count == 0) return 0;
    if (page < 0 || static_cast<size_t>(page) >= count) return table[0];
    return table[page];
}

}  // namespace PageThemes
