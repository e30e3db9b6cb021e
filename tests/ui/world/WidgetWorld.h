// The progression a widget test runs on: a world manager of its own as the shared one, on a
// progress database in the test's folder, with a user record the test owns; the test's folder as
// the resource root (so its own string table and pictures are the only ones found); the screen
// metrics of the fixture's frame and the recording audio back end.
#pragma once

#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Director.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"
#include "model/records/UserDescriptor.h"
#include "model/world/WorldManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace widget_test {

class WidgetWorld : public eng::testkit::EngineFixture {
  protected:
    WidgetWorld(int width = 320, int height = 568) : EngineFixture(width, height) {}

    void SetUp() override {
        EngineFixture::SetUp();
        eng::Files& files = eng::Files::shared();
        savedResourceRoot = files.resourceRoot();
        // The shipped database, found where the game finds it, becomes the folder's own resource.
        const std::string built = files.fullPathForFilename("database.sqlite");
        ASSERT_FALSE(built.empty()) << "resources/database.sqlite is not built";
        std::filesystem::create_directories(tempPath("progress"));
        std::filesystem::copy_file(built, tempPath("database.sqlite"));
        files.setResourceRoot(tempDir());
        savedLocalization = LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");

        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio = backend.get();
        audio->addSound("NoCoin.ogg", 0.3f);
        eng::AudioEngine::useBackend(std::move(backend));

        ProgressDatabase::Options options;
        options.path = tempPath("progress/database.sqlite");
        manager = std::make_unique<WorldManager>(options);
        manager->runMigrations();
        manager->clock = [this] { return clockValue; };
        manager->user = &user;
        WorldManager::setSharedInstance(manager.get());
    }
    void TearDown() override {
        EngineFixture::TearDown();  // the widgets go with the scene, before the world they read
        WorldManager::setSharedInstance(nullptr);
        if (manager) manager->user = nullptr;
        manager.reset();
        eng::AudioEngine::end();
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = savedLocalization;
        eng::Files::shared().setResourceRoot(savedResourceRoot);
    }

    // The main string table in English from now on.
    void writeStrings(const std::string& json) {
        std::filesystem::create_directories(tempPath("i18n"));
        std::ofstream(tempPath("i18n/en.json")) << json;
        delete LocalizationManager::_instance;
        LocalizationManager::_instance = new LocalizationManager("en", "");
    }
    // The server date is `date` now (the world manager's clock reads `clockValue`).
    void setServerDate(int64_t date) {
        manager->serverDate = date;
        manager->serverDateTakenAt = clockValue;
    }
    // Times a sound was started.
    size_t started(const std::string& file) const {
        size_t n = 0;
        for (const std::string& call : audio->calls())
            if (call.rfind("start ", 0) == 0 && call.find(file) != std::string::npos) ++n;
        return n;
    }

    UserDescriptor user;
    std::unique_ptr<WorldManager> manager;
    int64_t clockValue = 1'700'000'000;
    eng::RecordingAudioBackend* audio = nullptr;

  private:
    std::string savedResourceRoot;
    LocalizationManager* savedLocalization = nullptr;
};

}  // namespace widget_test
