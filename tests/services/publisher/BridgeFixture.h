#pragma once

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "services/ads/MaxAdsManager.h"
#include "services/consent/GDPRManager.h"
#include "services/publisher/VaroManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace bridge_test {

// A bridge on a store of the test's own, with a consent manager on that store and an ad mediation
// whose instances are made here (on first request, counted) and whose consent calls are counted.
// The engine runs (the mediation's timers use its scheduler, notifications its dispatcher).
class Bridge : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        openStore();
        VaroManager::AdMediation mediation;
        mediation.interstitial = [this] {
            ++interstitialRequests;
            if (!interstitial) interstitial = MaxAdsManager::create();
            return interstitial.get();
        };
        mediation.rewarded = [this] {
            if (!rewarded) {
                rewarded = MaxAdsManager::create();
                rewarded->rewarded = true;
            }
            return rewarded.get();
        };
        mediation.grantConsent = [this] { ++grants; };
        mediation.revokeConsent = [this] { ++revokes; };
        bridge = VaroManager::create(store.get(), consent.get(), mediation);
        ASSERT_NE(bridge.get(), nullptr);
        bridge->clock = [this] { return now; };
    }
    void TearDown() override {
        for (auto* listener : listeners_) eng::EventDispatcher::instance()->removeEventListener(listener);
        bridge.reset();
        interstitial.reset();
        rewarded.reset();
        consent.reset();
        store.reset();
        EngineFixture::TearDown();
    }

    void openStore() {
        consent.reset();
        store.reset();
        store = std::make_unique<eng::SettingsStore>(storePath());
        consent = std::make_unique<GDPRManager>(*store);
    }
    std::string storePath() { return tempPath("bridge-settings.sqlite"); }
    // What another reader of the file sees (the values reached the file, not only memory).
    std::unique_ptr<eng::SettingsStore> reopenedStore() { return std::make_unique<eng::SettingsStore>(storePath()); }
    bool absent(const std::string& key) { return store->getString(key, "<absent>") == "<absent>"; }

    // The store's bytes on disk (its file and its write-ahead log): equal before and after means
    // nothing was written.
    std::string storeBytes() { return fileBytes(storePath()) + "|" + fileBytes(storePath() + "-wal"); }
    static std::string fileBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Counts the posts of a notification from now on.
    int* count(const std::string& name) {
        auto counter = std::make_shared<int>(0);
        counters_.push_back(counter);
        listeners_.push_back(eng::EventDispatcher::instance()->addCustomEventListener(
            name, [counter](eng::EventCustom*) { ++*counter; }));
        return counter.get();
    }

    std::unique_ptr<eng::SettingsStore> store;
    std::unique_ptr<GDPRManager> consent;
    eng::RefPtr<VaroManager> bridge;
    eng::RefPtr<MaxAdsManager> interstitial;
    eng::RefPtr<MaxAdsManager> rewarded;
    int interstitialRequests = 0;
    int grants = 0;
    int revokes = 0;
    // The bridge's clock: a fixed date, 2023-11-14 22:13:20 UTC.
    int64_t now = 1'700'000'000;

  private:
    std::vector<eng::EventListenerCustom*> listeners_;
    std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace bridge_test
