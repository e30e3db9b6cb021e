/*
 * Checks a flag that answers true the first time it is asked about a key and false from then on.
 * The answer is kept in a settings store on disk, so the tests close and reopen that store to
 * stand for a new launch, and also check that a plain read leaves no trace.
 */
#include "core/settings/OneTimeBoolean.h"
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

class OnceOnly : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep runs side by side out of each other's files.
        folder_ =
            fs::temp_directory_path() / ("once-only-" + std::to_string(getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of the same name, whose keys would already
        // be set.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        restart();
    }
    void TearDown() override {
        // The store is closed before its file is deleted.
        store_.reset();
        fs::remove_all(folder_);
    }
    // Closes the store and opens it again from its file, as the next launch does.
    void restart() {
        // Closed first: make_unique runs before the assignment frees the old store, so without
        // this line two stores would have the file open at once.
        store_.reset();
        store_ = std::make_unique<eng::SettingsStore>((folder_ / "settings.sqlite").string());
    }

    fs::path folder_;
    std::unique_ptr<eng::SettingsStore> store_;
};

TEST_F(OnceOnly, TrueOnlyTheFirstTimeEvenAfterARestart) {
    EXPECT_FALSE(OneTimeBoolean::boolForKey("SHURIKEN_POPUP", *store_));
    // This call both answers and records, which is why the same question fails on the next line.
    EXPECT_TRUE(OneTimeBoolean::neverDoneBeforeForKey("SHURIKEN_POPUP", *store_));
    EXPECT_FALSE(OneTimeBoolean::neverDoneBeforeForKey("SHURIKEN_POPUP", *store_));
    restart();
    EXPECT_FALSE(OneTimeBoolean::neverDoneBeforeForKey("SHURIKEN_POPUP", *store_));
    EXPECT_TRUE(OneTimeBoolean::boolForKey("SHURIKEN_POPUP", *store_));
    // Keys are independent.
    EXPECT_TRUE(OneTimeBoolean::neverDoneBeforeForKey("TUTORIAL_TYPE_1", *store_));
    EXPECT_TRUE(OneTimeBoolean::neverDoneBeforeForKey("TUTORIAL_TYPE_2", *store_));
}

TEST_F(OnceOnly, ReadingAKeyWritesNothing) {
    EXPECT_FALSE(OneTimeBoolean::boolForKey("OPERATION_TUTORIAL_KEY", *store_));
    restart();
    // Still absent: a default of true shows that nothing was stored.
    EXPECT_TRUE(store_->getBool("OPERATION_TUTORIAL_KEY", true));
}

}  // namespace
