// The flip game's row of ten bullets with the game's own bullet picture (the other tests use an
// upright stand-in), at the screen sizes players have: the whole row stays on the screen.
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/ResourceRoot.h"
#include "minigames/flip/FlipGameView.h"
#include "tests/minigames/arcade/ArcadeFixture.h"

#include <filesystem>
#include <string>

namespace {

struct Screen {
    int width, height;
};

class FlipLifeRow : public arcade_test::Arcade, public ::testing::WithParamInterface<Screen> {
  protected:
    FlipLifeRow() : Arcade(GetParam().width, GetParam().height) {}
};

TEST_P(FlipLifeRow, TenBulletsOfTheGamesPictureFitTheScreen) {
    if (IsSkipped()) return;
    const std::string game = eng::testkit::gameResourceFolder();
    for (const char* name : {"Misc/bullet.png", "Misc/bullet_stroke.png"}) {
        ASSERT_TRUE(std::filesystem::exists(game + name)) << name;
        std::filesystem::copy_file(game + name, tempPath(name), std::filesystem::copy_options::overwrite_existing);
    }
    arcade_test::RecordingOwner owner;
    FlipGameView* view = FlipGameView::create();
    ASSERT_NE(view, nullptr);
    view->delegate = &owner;
    scene()->addChild(view);
    view->setTheme(levelTheme(0));
    view->newGame();
    ASSERT_EQ(view->lives.size(), 10u);
    ASSERT_FALSE(view->showLifeCount());
    const float w = view->lifeIconSize.width, W = static_cast<float>(GetParam().width);
    EXPECT_GT(w, 0.0f);
    EXPECT_GE(view->lives.front()->positionX() - w / 2, 0.0f);
    EXPECT_LE(view->lives.back()->positionX() + w / 2, W);
    // An upright bullet: taller than wide, as the row's place assumes.
    EXPECT_LT(w, view->lifeIconSize.height);
    view->delegate = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Screens, FlipLifeRow,
                         ::testing::Values(Screen{320, 568}, Screen{540, 960}, Screen{1080, 1920},
                                           Screen{1080, 2340}, Screen{1536, 2048}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
