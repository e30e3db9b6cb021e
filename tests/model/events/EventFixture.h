#pragma once

#include "../launch/LaunchKit.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "model/events/Achievable.h"
#include "model/events/LocalizationDescriptor.h"
#include "services/remote/RemoteResourcesManager.h"

#include <memory>
#include <set>
#include <string>

// An event of the test's own: the prefix operations use, a dictionary the test sets, and the
// achievements it says are achieved.
class TestEvent : public Achievable {
  public:
    std::string resourcePrefix() const override { return "em-op"; }
    eng::ValueMap dnaEventDictionary() override { return dictionary; }
    bool achievementIsAchieved(AchievementDescriptor* achievement) override {
        return achieved.count(achievement) > 0;
    }

    eng::ValueMap dictionary;
    std::set<AchievementDescriptor*> achieved;
};

// The launch fixture's world manager (opened, not loaded: "now" is 0 until a test sets a server
// date), English as the game's language, a remote-resources folder of the test's own and a quiet
// log capture.
class EventFixture : public launch::LaunchFixture {
  protected:
    void SetUp() override {
        launch::LaunchFixture::SetUp();
        eng::MainThreadQueue::shared().runPending();
        openManager();
        resources = std::make_unique<RemoteResourcesManager>(folder + "/remote-resources/");
        logs = std::make_unique<eng::LogCapture>();
    }
    void TearDown() override {
        eng::MainThreadQueue::shared().runPending();
        logs.reset();
        resources.reset();
        launch::LaunchFixture::TearDown();
    }

    // An event on the test's folder with that JSON text.
    template <typename Event = TestEvent>
    std::unique_ptr<Event> event(const std::string& json) {
        auto made = std::make_unique<Event>();
        made->json = json;
        made->resources = resources.get();
        return made;
    }
    void setLanguage(const std::string& language) { LocalizationManager::sharedInstance()->language = language; }

    std::unique_ptr<RemoteResourcesManager> resources;
    std::unique_ptr<eng::LogCapture> logs;
};
