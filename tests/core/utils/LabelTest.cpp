/*
 * Checks that a label uses a font file when the resource folder has it and falls back to a system
 * font otherwise. The fixture points the engine's shared resource root at a temporary folder with
 * one font in it, and puts the old root back afterwards. Text, size, box and alignment must come
 * through on both paths.
 */
#include "core/utils/ApplicationUtils.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/Files.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A resource folder holding one font file under the game's bold font name (an installed font
// copied in for the test).
class Labels : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("labels-" + std::to_string(getpid()));
        fs::create_directories(root_ / "fonts");
        const fs::path installed = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
        // Skipping here leaves oldRoot_ empty, so TearDown, which still runs, does not touch the
        // engine's root.
        if (!fs::exists(installed)) GTEST_SKIP() << "no DejaVu font installed";
        fs::copy_file(installed, root_ / "fonts" / "HelveticaNeueCondensedBlack.ttf",
                      fs::copy_options::overwrite_existing);
        oldRoot_ = eng::Files::shared().resourceRoot();
        eng::Files::shared().setResourceRoot(root_.string());
    }
    void TearDown() override {
        if (!oldRoot_.empty()) eng::Files::shared().setResourceRoot(oldRoot_);
        fs::remove_all(root_);
    }
    fs::path root_;
    std::string oldRoot_;
    eng::AutoreleasePool::Scope pool_;
};

TEST_F(Labels, FontFileWhenPresentElseSystemFont) {
    struct Case {
        const char* font;
        bool systemFont;
    };
    // The first path exists in the folder. The second is a family name and the third a file that
    // was not copied in, so both must take the system font.
    const Case cases[] = {{"fonts/HelveticaNeueCondensedBlack.ttf", false},
                          {"sans-serif-black", true},
                          {"fonts/HelveticaNeueCondensedBold.ttf", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        eng::Label* label =
            ApplicationUtils::createLabel("Play", c.font, 16.0f, eng::Size(120, 30),
                                          eng::TextHAlignment::Center, eng::TextVAlignment::Center);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->usesSystemFont(), c.systemFont);
        EXPECT_EQ(label->string(), "Play");
        EXPECT_EQ(label->fontSize(), 16.0f);
        EXPECT_EQ(label->dimensions(), eng::Size(120, 30));
        EXPECT_EQ(label->horizontalAlignment(), eng::TextHAlignment::Center);
        EXPECT_EQ(label->verticalAlignment(), eng::TextVAlignment::Center);
        // The path is compared by its file name, because the folder in front of it differs from
        // run to run.
        if (!c.systemFont) {
            EXPECT_NE(label->fontPath().find("HelveticaNeueCondensedBlack.ttf"), std::string::npos);
        }
    }
}

}  // namespace
