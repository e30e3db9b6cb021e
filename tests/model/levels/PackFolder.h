#pragma once

#include "engine/testkit/ResourceRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// A temporary resource folder of the test's own, the resource root while the test runs: tests write
// "Levels/<name>.json" into it, and no pack of the game's folder is seen.
class PackFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "packs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directories(folder + "/Levels");
        root.emplace(folder);
    }
    void TearDown() override {
        root.reset();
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
    std::optional<eng::testkit::ScopedResourceRoot> root;
};
