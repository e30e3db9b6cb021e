/*
 * Feeds command lines to DesktopOptions::parse and checks the fields it fills in, or the exact
 * error text when it refuses.
 */
#include "engine/platform/DesktopOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name in front, as main would receive it. The list is taken by value, so the
// caller's copy stays as it was. No null pointer follows the last argument: the parser has to go
// by the count.
bool parse(std::vector<const char*> args, eng::DesktopOptions& options, std::string& error) {
    args.insert(args.begin(), "slicer");
    return options.parse(static_cast<int>(args.size()), args.data(), error);
}

TEST(DesktopOptions, DefaultsAreAPhoneSizedWindowWithoutAFrameLimit) {
    eng::DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parse({}, options, error));
    EXPECT_EQ(options.width, 540);
    EXPECT_EQ(options.height, 960);
    EXPECT_FALSE(options.headless);
    // -1 stands for no limit.
    EXPECT_EQ(options.frames, -1);
}

TEST(DesktopOptions, AllOptions) {
    eng::DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--size", "1080x1920", "--headless", "--frames", "90", "--input", "taps.txt",
                       "--screenshot", "out.png", "--writable", "/tmp/w"},
                      options, error))
        << error;
    EXPECT_EQ(options.width, 1080);
    EXPECT_EQ(options.height, 1920);
    EXPECT_TRUE(options.headless);
    // A count given explicitly wins over the single frame that --headless alone would set.
    EXPECT_EQ(options.frames, 90);
    EXPECT_EQ(options.inputScript, "taps.txt");
    EXPECT_EQ(options.screenshotPath, "out.png");
    EXPECT_EQ(options.writablePath, "/tmp/w");
}

TEST(DesktopOptions, HeadlessWithoutAFrameCountDrawsOneFrame) {
    eng::DesktopOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--headless"}, options, error));
    EXPECT_EQ(options.frames, 1);
}

TEST(DesktopOptions, BadCommandLines) {
    // The sizes fail for different reasons: no "x", a width below 1, a height above 8192, an empty
    // width. The message quotes the rejected value as typed.
    const std::pair<std::vector<const char*>, std::string> cases[] = {
        {{"--size"}, "--size needs a value"},
        {{"--size", "540"}, "--size wants WIDTHxHEIGHT (1 to 8192), not \"540\""},
        {{"--size", "0x960"}, "--size wants WIDTHxHEIGHT (1 to 8192), not \"0x960\""},
        {{"--size", "540x9999"}, "--size wants WIDTHxHEIGHT (1 to 8192), not \"540x9999\""},
        {{"--size", "x960"}, "--size wants WIDTHxHEIGHT (1 to 8192), not \"x960\""},
        {{"--frames", "0"}, "--frames wants a count of at least 1, not \"0\""},
        {{"--frames", "ten"}, "--frames wants a count of at least 1, not \"ten\""},
        {{"--fullscreen"}, "unknown option \"--fullscreen\""},
    };
    for (const auto& [args, expected] : cases) {
        // Fresh options and a fresh error for each case, so nothing carries over from the one
        // before.
        eng::DesktopOptions options;
        std::string error;
        EXPECT_FALSE(parse(args, options, error));
        EXPECT_EQ(error, expected);
    }
}

}  // namespace
