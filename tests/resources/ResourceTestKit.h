#pragma once

#include "AssetCatalogue.h"
#include "AssetCheck.h"
#include "AssetFamilies.h"
#include "SoundNames.h"

#include "../model/world/DatabaseKit.h"

#include "core/resources/ResourceSearchPaths.h"
#include "engine/testkit/ResourceRoot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Helpers of the resource folder tests: the build's folder, the repository's sources and the asset
// check set up as the game is.
namespace resource_kit {

// The build's assembled folder (ends with '/').
inline std::string gameFolder() {
    return eng::testkit::gameResourceFolder();
}

inline std::string sourceRoot() {
    return GAME_SOURCE_ROOT;
}

// The system folders whose sources name assets (core/ … minigames/, as the build lists them).
inline std::vector<std::string> systemFolders() {
    std::vector<std::string> folders;
    std::stringstream list(GAME_SYSTEM_FOLDERS);
    for (std::string folder; std::getline(list, folder, ',');)
        if (!folder.empty()) folders.push_back(folder);
    return folders;
}

inline std::vector<std::string> searchPaths() {
    return std::vector<std::string>(kResourceSearchPaths.begin(), kResourceSearchPaths.end());
}

using kit::readFile;

// Writes the file, making its folders first.
inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    kit::writeFile(path, bytes);
}

// A new temporary folder (ends with '/'), removed with the object.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "resource-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// The asset check on the game's sources, catalogues, played sounds and families, over `folder`.
inline asset_check::Input gameInput(const std::string& folder) {
    asset_check::Input input;
    input.folder = folder;
    input.searchPaths = searchPaths();
    input.scan = source_scan::scanFolders(sourceRoot(), systemFolders());
    input.catalogue = asset_check::catalogueNames(gameFolder() + "database.sqlite");
    for (asset_check::CatalogueName& name : asset_check::playedSoundNames()) input.catalogue.push_back(name);
    input.families = asset_check::gameFamilies();
    input.languages = {"zh-CN", "en"};
    return input;
}

}  // namespace resource_kit
