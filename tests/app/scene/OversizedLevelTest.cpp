// A level too large to play, in a pack the game ships or downloads, is not started: the launch
// from its list is refused with the reader's one line naming the pack and the entry, and the
// player stays where they were. The pack's other levels still start.
#include "SceneFixture.h"
#include "tests/model/levels/LevelOfSize.h"

namespace {

using scene_test::SceneTest;

class OversizedLevel : public SceneTest {};

TEST_F(OversizedLevel, ALevelOverASizeBoundIsNotStarted) {
    for (const auto& c : level_size::kOverBounds) {
        SCOPED_TRACE(c.label);
        // Its own page, so that no earlier case's reading of the pack is kept.
        const int page = static_cast<int>(&c - level_size::kOverBounds) + 1;
        std::filesystem::create_directories(tempPath("Levels"));
        std::ofstream(tempPath("Levels/world1-" + std::to_string(page) + ".json"))
            << R"({"cs": [{"tr": 1, "j": )" << level_size::levelOfSize(c.elements, c.polygons, c.vertices)
            << R"(}, {"tr": 1, "j": )" << example << "}]}";
        LevelDescriptor& large = stars.at(16 * page);
        large.locked = false;
        stars.at(16 * page + 1).locked = false;
        logs().clear();
        EXPECT_FALSE(LevelLauncher::startLevel(&large, false));
        step(20);
        EXPECT_EQ(depth(), 1u);
        EXPECT_EQ(logs().count("Level pack Levels/world1-" + std::to_string(page) +
                               ".json, entry 0: " + c.says + "; the level is unavailable"),
                  1u);
        EXPECT_EQ(logs().count("has no level document; it is not started"), 1u);
        EXPECT_TRUE(reported({"levelStarted"}).empty());

        GameScene* scene = start(stars.at(16 * page + 1));
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->level, &stars.at(16 * page + 1));
        eng::Director::instance()->popToRootScene();
        step(20);
        sink->clear();
    }
}

}  // namespace
