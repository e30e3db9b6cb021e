// The component gallery: its two options taken out before the engine's parser, and each entry
// opened by the program, headless, into a screenshot.
#include "engine/render/Image.h"
#include "engine/testkit/EngineFixture.h"
#include "gallery/ComponentGallery.h"
#include "gallery/GalleryOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with `args`, its error output into `errorFile`; answers its exit status.
int runSlicer(const std::vector<std::string>& args, const std::string& errorFile) {
    std::vector<std::string> all = {SLICER_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SLICER_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GalleryOptions, ShowAndSeedAreTakenOutAndTheRestIsLeftInOrder) {
    struct Case {
        std::vector<const char*> argv;
        bool ok;
        std::string show;
        bool seeded;
        uint32_t seed;
        std::vector<std::string> rest;
    };
    const Case cases[] = {
        {{"slicer", "--headless", "--show", "skins", "--frames", "5"}, true, "skins", false, 0,
         {"slicer", "--headless", "--frames", "5"}},
        {{"slicer", "--show=offer", "--seed", "42"}, true, "offer", true, 42, {"slicer"}},
        {{"slicer", "--seed=7", "--size", "10x10"}, true, "", true, 7, {"slicer", "--size", "10x10"}},
        {{"slicer", "--show"}, false, "", false, 0, {}},
        {{"slicer", "--seed", "-3"}, false, "", false, 0, {}},
        {{"slicer", "--seed", "12x"}, false, "", false, 0, {}},
        {{"slicer", "--showing", "x"}, true, "", false, 0, {"slicer", "--showing", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argv.size() > 1 ? c.argv[1] : "");
        gallery::GalleryOptions options;
        std::vector<const char*> rest;
        std::string error;
        ASSERT_EQ(options.take(static_cast<int>(c.argv.size()), c.argv.data(), rest, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(options.show, c.show);
        EXPECT_EQ(options.seeded, c.seeded);
        EXPECT_EQ(options.seed, c.seed);
        EXPECT_EQ(std::vector<std::string>(rest.begin(), rest.end()), c.rest);
    }
}

TEST(GalleryProgram, HelpListsTheGallerysOptionsAndAnUnknownNameListsTheNames) {
    const std::string folder = eng::testkit::outputFolder();
    const std::string errors = folder + "gallery-errors.txt";
    EXPECT_EQ(runSlicer({"--show", "nothing", "--headless"}, errors), 2);
    const std::string listing = readAll(errors);
    for (const auto& entry : gallery::ComponentGallery::entries())
        EXPECT_NE(listing.find("  " + entry.name + ": "), std::string::npos) << listing;
    EXPECT_EQ(runSlicer({"--seed", "x"}, errors), 2);
    EXPECT_NE(readAll(errors).find("--show NAME"), std::string::npos);
}

size_t pixelCount(const eng::Image& image) {
    return static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

// Pixels whose colour differs from the top-left corner's by more than 30 (summed over the channels).
size_t pixelsUnlikeTheCorner(const eng::Image& image) {
    size_t unlike = 0;
    for (size_t i = 0; i < pixelCount(image); ++i) {
        const uint8_t* p = &image.pixels[i * 4];
        if (std::abs(p[0] - image.pixels[0]) + std::abs(p[1] - image.pixels[1]) + std::abs(p[2] - image.pixels[2]) > 30)
            ++unlike;
    }
    return unlike;
}

// Runs `slicer --show name` headless at 360 x 640 into `image`; the run ends well and logs no
// component that could not be shown.
void showInGallery(const char* name, eng::Image& image) {
    const std::string folder = eng::testkit::outputFolder();
    const std::string shot = folder + "gallery_" + name + ".png";
    const std::string errors = folder + "gallery_" + name + ".log";
    std::remove(shot.c_str());
    ASSERT_EQ(runSlicer({"--headless", "--size", "360x640", "--seed", "3", "--show", name, "--frames", "90",
                         "--screenshot", shot},
                        errors),
              0)
        << readAll(errors);
    ASSERT_TRUE(eng::Image::loadPng(shot, image));
    ASSERT_EQ(image.width, 360);
    EXPECT_EQ(readAll(errors).find("could not be shown"), std::string::npos);
    EXPECT_EQ(readAll(errors).find("is not available"), std::string::npos);
}

TEST(GalleryProgram, EachEntryOpensOnThePlainSceneIntoAScreenshot) {
    for (const char* name : {"skins", "character", "sword", "reward", "offer"}) {
        SCOPED_TRACE(name);
        eng::Image image;
        showInGallery(name, image);
        if (::testing::Test::HasFatalFailure()) return;
        // Something other than one flat colour shows: the popup is up.
        const uint8_t* corner = &image.pixels[0];
        // The cards rest above the middle of the screen.
        const uint8_t* middle = &image.pixels[(static_cast<size_t>(200) * 360 + 180) * 4];
        EXPECT_NE(std::vector<uint8_t>(corner, corner + 3), std::vector<uint8_t>(middle, middle + 3));
    }
}

// The operation screens open on the plain scene as well: the popup (its tutorial first, as on a
// first visit), the empty past list and the card without an operation. Each covers part of the
// plain scene, which alone is one flat colour.
TEST(GalleryProgram, TheOperationEntriesOpenOverThePlainScene) {
    for (const char* name : {"operation", "hitlists", "operationbutton"}) {
        SCOPED_TRACE(name);
        eng::Image image;
        showInGallery(name, image);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GT(pixelsUnlikeTheCorner(image), pixelCount(image) / 50);
    }
}

// The shop and the calendar fill the screen; the mode cards stand on the plain scene.
TEST(GalleryProgram, TheShopTheCalendarAndTheModeCardsOpenOverThePlainScene) {
    for (const char* name : {"shop", "calendar", "modecard"}) {
        SCOPED_TRACE(name);
        eng::Image image;
        showInGallery(name, image);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GT(pixelsUnlikeTheCorner(image), pixelCount(image) / 20);
    }
}

// The machines open as full-screen popups: most of the shot is the machine, not the plain scene.
TEST(GalleryProgram, TheMachineEntriesOpenOverThePlainScene) {
    for (const char* name : {"gashapon", "slot"}) {
        SCOPED_TRACE(name);
        eng::Image image;
        showInGallery(name, image);
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GT(pixelsUnlikeTheCorner(image), pixelCount(image) / 10);
    }
}

// The home layouts' entries: the season popup over the plain scene, and the mode browser, whose
// light-blue bullet pattern fills the screen below its tiles.
TEST(GalleryProgram, TheSeasonAndHomeLayoutEntriesOpen) {
    for (const char* name : {"seasons", "home2"}) {
        SCOPED_TRACE(name);
        eng::Image image;
        showInGallery(name, image);
        if (::testing::Test::HasFatalFailure()) return;
        if (std::string(name) != "home2") continue;
        const uint8_t* low = &image.pixels[(static_cast<size_t>(630) * 360 + 10) * 4];
        EXPECT_GT(low[2], 200);
        EXPECT_GT(low[2], low[0] + 60);
    }
}

}  // namespace
