#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace ads_test {

// A posted notification: its name and user data.
struct Posted {
    std::string name;
    void* data;
    bool operator==(const Posted& other) const { return name == other.name && data == other.data; }
};

inline std::ostream& operator<<(std::ostream& out, const Posted& posted) {
    return out << posted.name << " @" << posted.data;
}

// The engine's manual clock (frames of 1/60 s) and a recorder of the ad notifications posted on the
// engine's dispatcher.
class Ads : public eng::testkit::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name :
             {"interstitial_manager_did_cache_notification",
              "interstitial_manager_did_fail_to_cache_notification",
              "interstitial_manager_did_finish_notification",
              "interstitial_manager_did_finish_and_will_close_app_notification",
              "interstitial_manager_did_finish_and_close_ad_notification",
              "banner_manager_will_present_ad_notification", "banner_manager_did_hide_ad_notification",
              "MaxAds_Manager_did_request_banner", "MaxAds_Manager_did_view_banner",
              "MaxAds_Manager_did_click_banner"}) {
            listeners_.push_back(eng::EventDispatcher::instance()->addCustomEventListener(
                name, [this](eng::EventCustom* event) {
                    posted_.push_back({event->name, event->userData});
                }));
        }
    }
    void TearDown() override {
        for (auto* listener : listeners_) eng::EventDispatcher::instance()->removeEventListener(listener);
        EngineFixture::TearDown();
    }

    // Runs the frames of `seconds` on the manual clock.
    void wait(double seconds) { step(static_cast<int>(std::lround(seconds * 60.0))); }
    bool pending(const eng::Ref* manager, const char* step) const {
        return eng::Director::instance()->scheduler()->isScheduled(manager, step);
    }
    // The notifications posted since the last call.
    std::vector<Posted> posted() {
        std::vector<Posted> result;
        result.swap(posted_);
        return result;
    }

  private:
    std::vector<eng::EventListenerCustom*> listeners_;
    std::vector<Posted> posted_;
};

}  // namespace ads_test
