#pragma once

#include "engine/base/AutoreleasePool.h"
#include "model/database/Database.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// A fresh folder from mkdtemp with one open connection to "test.sqlite" in it; removed afterwards.
class TempDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbtest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = folder + "/test.sqlite";
        db = new Database(path);
        ASSERT_TRUE(db->open(0));
    }
    void TearDown() override {
        pool.pool().drain();
        if (db) db->release();
        std::filesystem::remove_all(folder);
    }
    // Runs `sql` and fails the test when it does not succeed.
    void run(const std::string& sql) {
        ASSERT_TRUE(db->executeUpdate(sql)) << sql << ": " << db->lastErrorMessage();
    }

    eng::AutoreleasePool::Scope pool;
    std::string folder;
    std::string path;
    Database* db = nullptr;
};
