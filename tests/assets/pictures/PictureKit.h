#pragma once

// Helpers of the picture tests: the build's pictures found as the game finds them (under the
// resource root, then the game's search paths), read back as straight-alpha RGBA, and the
// catalogue that names them.
#include "core/localization/LocalizationManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Image.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "themes/manager/ThemeManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace picture_kit {

// The build's resource folder with the game's search paths, as a file finder of its own.
inline eng::Files& gameFiles() {
    static eng::Files* files = [] {
        auto* f = new eng::Files(eng::testkit::gameResourceFolder(), "/tmp/");
        appendResourceSearchPaths(*f);
        return f;
    }();
    return *files;
}

inline std::string pathOf(const std::string& name) {
    return gameFiles().fullPathForFilename(name);
}

// The picture of a game name, or a failure naming it.
inline ::testing::AssertionResult load(const std::string& name, eng::Image& out) {
    const std::string path = pathOf(name);
    if (path.empty())
        return ::testing::AssertionFailure() << name << " is not in the build's resource folder";
    std::string error;
    if (!eng::Image::loadPng(path, out, &error))
        return ::testing::AssertionFailure() << name << ": " << error;
    return ::testing::AssertionSuccess();
}

inline const uint8_t* px(const eng::Image& image, int x, int y) {
    return &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
}

// While it lives, the game's files (`Files::shared()`) search the game's search paths after the
// resource root, as at launch; the paths before are put back afterwards.
class GameSearchPaths {
  public:
    GameSearchPaths() : saved_(eng::Files::shared().searchPaths()) {
        saved_.erase(saved_.begin());  // the resource root itself
        appendResourceSearchPaths(eng::Files::shared());
    }
    ~GameSearchPaths() { eng::Files::shared().setSearchPaths(saved_); }
    GameSearchPaths(const GameSearchPaths&) = delete;
    GameSearchPaths& operator=(const GameSearchPaths&) = delete;

  private:
    std::vector<std::string> saved_;
};

// An engine fixture whose game files search the game's search paths, as at launch.
class GameFolderFixture : public eng::testkit::EngineFixture {
  protected:
    GameFolderFixture(int width, int height) : EngineFixture(width, height) {}
    void SetUp() override {
        EngineFixture::SetUp();
        paths_ = std::make_unique<GameSearchPaths>();
    }
    void TearDown() override {
        paths_.reset();
        EngineFixture::TearDown();
    }

  private:
    std::unique_ptr<GameSearchPaths> paths_;
};

// IconSprite's 20 pictures.
inline const std::vector<std::string>& iconPictures() {
    static const std::vector<std::string> names = {
        "IconViewTypeGrid.png",
        "IconViewTypeThinCross.png",
        "IconViewTypeRefresh.png",
        "IconViewTypeRefreshMedium.png",
        "IconViewTypeRightThinArrow.png",
        "IconViewTypeTick.png",
        "IconViewTypeSettings.png",
        "IconViewTypeNoAds.png",
        "IconViewTypeHelp.png",
        "IconViewTypePadlock.png",
        "IconViewTypeMovie.png",
        "IconViewTypeReplay.png",
        "IconViewTypeGameCenter.png",
        "IconViewTypeList.png",
        "IconViewTypeCrown.png",
        "IconViewTypeNavigationLeft.png",
        "IconViewTypeNavigationRight.png",
        "IconViewTypeInfo.png",
        "IconViewTypeSkins.png",
        "IconViewTypeAdd.png",
    };
    return names;
}

// The game's catalogue, built as the game builds it (string tables answer keys with themselves).
class GameCatalogue {
  public:
    GameCatalogue() {
        eng::LogCapture quiet;
        saved_ = LocalizationManager::_instance;
        tables_ = std::make_unique<LocalizationManager>("", "");
        tables_->mainTableLoaded = true;
        tables_->mainTable.SetObject();
        LocalizationManager::_instance = tables_.get();
        themes_ = std::make_unique<ThemeManager>(std::string());
    }
    ~GameCatalogue() { LocalizationManager::_instance = saved_; }

    ThemeManager& themes() { return *themes_; }

    // Every body picture a character wears, and the template of a theme that names none.
    std::set<std::string> bodyPictures() const {
        std::set<std::string> names{CharacterTheme().bodyPicture};
        for (const auto& c : themes_->characters) names.insert(c->bodyPicture);
        return names;
    }

  private:
    LocalizationManager* saved_ = nullptr;
    std::unique_ptr<LocalizationManager> tables_;
    std::unique_ptr<ThemeManager> themes_;
};

}  // namespace picture_kit
