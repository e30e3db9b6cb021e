// Stand-in pictures for what the bars show (the game's own are assets): the thin cross and the
// list icon, the coin, the ticket and the victory of the counters.
#pragma once

#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace widget_test {

inline void writeBarPictures(const std::string& dir) {
    const eng::Color4B white{255, 255, 255, 255}, clear{0, 0, 0, 0};
    ASSERT_TRUE(eng::testkit::writePng(dir + "IconViewTypeThinCross.png", 32, 32, [&](int x, int y) {
        return (std::abs(x - y) < 3 || std::abs(x + y - 31) < 3) ? white : clear;
    }));
    ASSERT_TRUE(eng::testkit::writePng(dir + "IconViewTypeList.png", 32, 32, [&](int, int y) {
        return (y % 10 < 4 && y > 2 && y < 30) ? white : clear;
    }));
    std::filesystem::create_directories(dir + "Misc");
    ASSERT_TRUE(eng::testkit::writePng(dir + "Misc/coins.png", 32, 32, [&](int x, int y) {
        const int dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy < 15 * 15 ? eng::Color4B{255, 200, 40, 255} : clear;
    }));
    ASSERT_TRUE(eng::testkit::writePng(dir + "Misc/tickets.png", 32, 32, [&](int x, int y) {
        return (y > 7 && y < 25 && x > 1 && x < 31) ? eng::Color4B{230, 80, 140, 255} : clear;
    }));
    ASSERT_TRUE(eng::testkit::writePng(dir + "Misc/victory.png", 32, 32, [&](int x, int y) {
        return (y > 4 && y < 28 && std::abs(x - 16) < (y - 4) / 2 + 1) ? eng::Color4B{60, 170, 90, 255} : clear;
    }));
}

}  // namespace widget_test
