#pragma once

#include "model/levels/WorldDescriptor.h"

#include <string>
#include <vector>

class SeasonGiftDescriptor;

// A time-limited world (positions 1000 and up) with its own packs ("season<position − 1000>-<page>"),
// page themes and gifts. Owns its gifts.
class SeasonDescriptor : public WorldDescriptor {
  public:
    SeasonDescriptor();
    ~SeasonDescriptor() override;

    // The page's entry of `getThemes()`; outside it the first page theme, or 0 without any.
    ThemeType themeForPage(int page) override;
    rapidjson::Document& worldDictionary(int levelPosition) override;

    // The page themes as built on the first call; later calls answer the same array, also after
    // `pageThemes` changed.
    const std::vector<ThemeType>& getThemes();

    bool levelsLoaded = false;
    int pageCount = 1;
    std::string name;
    std::string picture;
    std::vector<SeasonGiftDescriptor*> gifts;
    std::vector<ThemeType> pageThemes;

  protected:
    std::string packName(int levelPosition) const override;

  private:
    bool themeArrayBuilt_ = false;
    std::vector<ThemeType> themeArray_;
};
