#pragma once

#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A temporary resource folder searched for level packs: tests write "Levels/<name>.json" into it.
// The engine's search paths are restored afterwards.
class PackFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "packs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder + "/Levels");
        eng::Files& files = eng::Files::shared();
        std::vector<std::string> all = files.searchPaths();
        savedPaths.assign(all.begin() + 1, all.end());
        files.setSearchPaths({folder});
    }
    void TearDown() override {
        eng::Files::shared().setSearchPaths(savedPaths);
        std::filesystem::remove_all(folder);
    }
    // Writes Levels/<name>.json with the text as it is.
    void writePack(const std::string& name, const std::string& text) {
        std::ofstream out(packPath(name), std::ios::binary);
        out << text;
    }
    std::string packPath(const std::string& name) const { return folder + "/Levels/" + name + ".json"; }
    void removePack(const std::string& name) { std::filesystem::remove(packPath(name)); }

    // A "cs" of `count` entries; entry k is {"tr": parBase + k, "j": {"id": k}}.
    static std::string packOf(int count, int parBase = 10) {
        std::string text = "{\"cs\":[";
        for (int k = 0; k < count; ++k) {
            if (k) text += ",";
            text += "{\"tr\":" + std::to_string(parBase + k) + ",\"j\":{\"id\":" + std::to_string(k) + "}}";
        }
        return text + "]}";
    }

    std::string folder;
    std::vector<std::string> savedPaths;
};
