/*
 * Gives a season its own pack names and page themes in place of the base world's. `themeForPage`
 * reads through `getThemes`, whose first call freezes a copy of `pageThemes`, so fill that list
 * before either is called.
 */
#include "model/seasons/SeasonDescriptor.h"

#include "model/seasons/SeasonGiftDescriptor.h"

SeasonDescriptor::SeasonDescriptor() = default;

SeasonDescriptor::~SeasonDescriptor() {
    for (SeasonGiftDescriptor* gift : gifts) delete gift;
}

ThemeType SeasonDescriptor::themeForPage(int page) {
    const std::vector<ThemeType>& themes = getThemes();
    if (page >= 0 && static_cast<size_t>(page) < themes.size()) return themes[static_cast<size_t>(page)];
    return pageThemes.empty() ? 0 : pageThemes.front();
}

rapidjson::Document& SeasonDescriptor::worldDictionary(int levelPosition) {
    return packNamed(packName(levelPosition));
}

std::string SeasonDescriptor::packName(int levelPosition) const {
    // Position 1002 with page index 1 gives "season2-1".
    return "season" + std::to_string(position - 1000) + "-" + std::to_string(pageIndex(levelPosition));
}

const std::vector<ThemeType>& SeasonDescriptor::getThemes() {
    if (!themeArrayBuilt_) {
        themeArray_ = pageThemes;
        themeArrayBuilt_ = true;
    }
    return themeArray_;
}
