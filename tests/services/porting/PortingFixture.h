#pragma once

#include "core/metrics/DeviceInfo.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/Director.h"
#include "engine/platform/Files.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"
#include "services/porting/QuarixSdk.h"
#include "tests/engine/java/JvmHarness.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace porting_test {

using Calls = std::vector<std::string>;

inline std::string bridgeCall(const std::string& method, const std::string& args = "") {
    return "com.zentaro.game.AndroidBridge." + method + "(" + args + ")";
}

// A JVM with the stand-ins, a headless 1080 × 1920 view (one design point per pixel unless a test
// changes the design size), an empty main-thread queue and the settings store in a folder of its
// own; every test starts from an empty request table, so the suite passes run as one process too.
class Porting : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder_ = std::filesystem::temp_directory_path() / ("porting-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        eng::Files::shared().setWritablePath(folder_.string());
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder_); }

    void SetUp() override {
        STANDIN_REQUIRE_JVM();
        standin::reset();
        eng::MainThreadQueue::shared().runPending();
        // The bridge is shared: a request an earlier test left waiting must not take a placement.
        QuarixSdk::sharedInstance()->clearVideoRequests();
        session_ = std::make_unique<eng::testkit::HeadlessSession>(1080, 1920);
        ASSERT_TRUE(session_->ok());
        recordScreen();
    }
    void TearDown() override { session_.reset(); }

    // As the launch does: the device information records the visible size.
    static void recordScreen() {
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
    }
    void setDesignSize(float width, float height) {
        eng::Director::instance()->view()->setDesignResolutionSize(width, height,
                                                                   eng::ResolutionPolicy::NO_BORDER);
    }

    static std::filesystem::path folder_;
    std::unique_ptr<eng::testkit::HeadlessSession> session_;
};
inline std::filesystem::path Porting::folder_;

}  // namespace porting_test
