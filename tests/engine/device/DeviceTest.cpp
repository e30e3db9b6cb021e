/*
 * Drives the static eng::Device interface and compares what it recorded and logged with what was
 * asked. The record and the browser switch are static and outlive a test, so SetUp resets both
 * before each one.
 */
#include "engine/base/Log.h"
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

namespace {

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Device::clearRecord();
        eng::Device::setBrowserLaunchEnabled(false);
    }
    eng::LogCapture log_;
};

TEST_F(DeviceTest, VibrationsAreRecordedAndLogged) {
    eng::Device::vibrate(0.05f);
    eng::Device::vibrate(0.5f);
    EXPECT_EQ(eng::Device::vibrations(), (std::vector<float>{0.05f, 0.5f}));
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"Device: vibrate 0.05 s", "Device: vibrate 0.50 s"}));
}

TEST_F(DeviceTest, OpenUrlIsLoggedAndStartsNoBrowserByDefault) {
    EXPECT_FALSE(eng::Device::browserLaunchEnabled());
    EXPECT_FALSE(eng::Device::openUrl("https://example.com/privacy"));
    EXPECT_EQ(eng::Device::openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
    EXPECT_TRUE(log_.contains("Device: open URL https://example.com/privacy"));
}

TEST_F(DeviceTest, OnlyWebAddressesWouldReachTheBrowser) {
    eng::Device::setBrowserLaunchEnabled(true);
    for (const char* url :
         {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://", "x; rm -rf ~"}) {
        // Cleared for each URL, otherwise the line logged for the previous one would satisfy the
        // check.
        log_.clear();
        EXPECT_FALSE(eng::Device::openUrl(url)) << url;
        EXPECT_TRUE(log_.contains("not a web address, no browser started")) << url;
    }
    eng::Device::setBrowserLaunchEnabled(false);
}

}  // namespace
