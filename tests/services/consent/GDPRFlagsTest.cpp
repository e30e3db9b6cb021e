/*
 * Checks how GDPRManager loads its two consent flags from the settings store, when it saves them,
 * and when the banner for missing consent is due. An absent key counts as consent, and only a
 * stored false withdraws it. The setters change the manager's fields alone; synchronizeSettings
 * carries them to the store. The tests therefore close and reopen the store to read what was
 * saved, and build a new manager to see what the next launch would load.
 */
#include "engine/platform/SettingsStore.h"
#include "services/consent/GDPRManager.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// A key-value store in a temporary file, reopened on demand to see what really reached it.
class ConsentFlags : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = fs::temp_directory_path() /
                ("consent-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".sqlite");
        // The tests depend on absent keys, so a file left by an earlier run must be gone before
        // the store opens.
        removeFiles();
        store_ = std::make_unique<eng::SettingsStore>(path_.string());
    }
    void TearDown() override {
        // The store is closed before its files are removed.
        store_.reset();
        removeFiles();
    }
    void removeFiles() {
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_.string() + suffix);
    }
    void reopen() {
        // The explicit reset closes the file first. Assigning alone would open the new store while
        // the old one was still open, because the right-hand side is built before the old object
        // is destroyed.
        store_.reset();
        store_ = std::make_unique<eng::SettingsStore>(path_.string());
    }
    // The stored value of a key after a restart, or nothing when the key is absent.
    std::optional<bool> storedAfterRestart(const char* key) {
        reopen();
        // Reading with both defaults tells an absent key from a stored one: absent gives false and
        // then true, while a stored true gives true twice.
        const bool a = store_->getBool(key, false);
        const bool b = store_->getBool(key, true);
        if (a != b) return std::nullopt;
        return a;
    }

    fs::path path_;
    std::unique_ptr<eng::SettingsStore> store_;
};

TEST_F(ConsentFlags, FreshInstallGrantsBothAndShowsNoBanner) {
    GDPRManager manager(*store_);
    EXPECT_TRUE(manager.analyticsEnabled);
    EXPECT_TRUE(manager.advertisingEnabled);
    EXPECT_FALSE(manager.consentNotRequired);
    EXPECT_EQ(manager.bannerHeight, 0.0f);
    EXPECT_TRUE(manager.applicationName.empty());
    EXPECT_TRUE(manager.analyticsPartners.empty());
    EXPECT_TRUE(manager.advertisingPartners.empty());
    EXPECT_TRUE(manager.privacyLinks.empty());
    EXPECT_FALSE(manager.shouldDisplayContentNotGrantedBanner());
}

// Stored values (absent, true, false) of both keys and the mediation layer's "not required".
TEST_F(ConsentFlags, BannerRuleFollowsStoredConsents) {
    // The trace below prints these as numbers: 0 is absent, 1 is true and 2 is false.
    enum Stored { Absent, True, False };
    struct Case {
        Stored analytics, advertising;
        bool notRequired;
        bool banner;
    };
    // One stored false is enough for the banner, whatever the other key holds, and "not required"
    // suppresses it even when both are false.
    const Case cases[] = {
        {Absent, Absent, false, false}, {True, True, false, false},   {False, Absent, false, true},
        {Absent, False, false, true},   {False, False, false, true},  {True, False, false, true},
        {False, False, true, false},    {False, Absent, true, false},
    };
    for (const Case& c : cases) {
        // The rows share one store, so both keys are deleted first; otherwise an absent value
        // would show the previous row's.
        store_->deleteKey(GDPRManager::ANALYTICS_ENABLED_KEY);
        store_->deleteKey(GDPRManager::ADVERTISING_ENABLED_KEY);
        if (c.analytics != Absent) store_->setBool(GDPRManager::ANALYTICS_ENABLED_KEY, c.analytics == True);
        if (c.advertising != Absent)
            store_->setBool(GDPRManager::ADVERTISING_ENABLED_KEY, c.advertising == True);
        GDPRManager manager(*store_);
        // Set after loading and before the question. It affects only the banner: the two flags
        // still show the stored values.
        manager.consentNotRequired = c.notRequired;
        SCOPED_TRACE(testing::Message() << "analytics " << c.analytics << " advertising " << c.advertising
                                        << " not required " << c.notRequired);
        EXPECT_EQ(manager.analyticsEnabled, c.analytics != False);
        EXPECT_EQ(manager.advertisingEnabled, c.advertising != False);
        EXPECT_EQ(manager.shouldDisplayContentNotGrantedBanner(), c.banner);
    }
}

TEST_F(ConsentFlags, SettersChangeOnlyTheFieldsUntilSynchronized) {
    {
        // The manager lives in an inner scope, so it is destroyed before the store is read; a save
        // made on destruction would be noticed too.
        GDPRManager manager(*store_);
        manager.setAnalyticsEnabled(false);
        manager.setAdvertisingEnabled(false);
        // The banner rule reads the fields, so it reacts at once although nothing has been stored.
        EXPECT_TRUE(manager.shouldDisplayContentNotGrantedBanner());
    }
    EXPECT_EQ(storedAfterRestart(GDPRManager::ANALYTICS_ENABLED_KEY), std::nullopt);
    EXPECT_EQ(storedAfterRestart(GDPRManager::ADVERTISING_ENABLED_KEY), std::nullopt);
    GDPRManager later(*store_);
    EXPECT_TRUE(later.analyticsEnabled);
    EXPECT_TRUE(later.advertisingEnabled);
}

TEST_F(ConsentFlags, BothFlagsPersistAfterSynchronize) {
    struct Case {
        bool analytics, advertising;
    };
    // The store is kept between rows. The last row thus starts from two stored false values and
    // proves that true is really written, not just assumed for an absent key.
    for (const Case c : {Case{false, true}, Case{true, false}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "analytics " << c.analytics << " advertising " << c.advertising);
        {
            // The manager must be gone before storedAfterRestart, which destroys the store it was
            // built on.
            GDPRManager manager(*store_);
            manager.setAnalyticsEnabled(c.analytics);
            manager.setAdvertisingEnabled(c.advertising);
            manager.synchronizeSettings();
        }
        EXPECT_EQ(storedAfterRestart(GDPRManager::ANALYTICS_ENABLED_KEY), c.analytics);
        EXPECT_EQ(storedAfterRestart(GDPRManager::ADVERTISING_ENABLED_KEY), c.advertising);
        GDPRManager restarted(*store_);
        EXPECT_EQ(restarted.analyticsEnabled, c.analytics);
        EXPECT_EQ(restarted.advertisingEnabled, c.advertising);
    }
}

}  // namespace
