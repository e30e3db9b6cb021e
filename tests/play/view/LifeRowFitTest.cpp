// The life row of a sword level with the game's own bullet picture, at the screen sizes players
// have: every row of one to six icons stands between the quit and the restart buttons.
#include "OutcomeFixture.h"

#include "engine/platform/Files.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"

namespace {

using namespace outcome_test;

template <typename Screen>
class LifeRowFit : public OutcomeViewOf<Screen::width, Screen::height> {};

template <int W, int H>
struct ScreenOf {
    static constexpr int width = W, height = H;
};
using Screens = ::testing::Types<ScreenOf<320, 568>, ScreenOf<540, 960>, ScreenOf<1080, 1920>,
                                 ScreenOf<1080, 2340>, ScreenOf<1536, 2048>>;
TYPED_TEST_SUITE(LifeRowFit, Screens);

TYPED_TEST(LifeRowFit, OneToSixBulletsStandBetweenTheQuitAndRestartButtons) {
    GameView* view = this->view.get();
    // The game's picture, not a stand-in.
    ASSERT_FALSE(eng::Files::shared().fullPathForFilename("Misc/bullet.png").empty());
    ASSERT_TRUE(view->quitLevelButton && view->restartButton);
    const float left = view->quitLevelButton->boundingBox().maxX();
    const float right = view->restartButton->boundingBox().minX();
    // par + 3 strokes: 4 to 6 icons, then the row as it empties to one.
    for (int par = 1; par <= 3; ++par) {
        view->par = par;
        this->load(floorOnly());
        ASSERT_EQ(view->lives.size(), static_cast<size_t>(par + 3));
        ASSERT_FALSE(view->showLifeCount());
        while (!view->lives.empty()) {
            SCOPED_TRACE(std::to_string(view->lives.size()) + " icons at " + std::to_string(TypeParam::width) +
                         " x " + std::to_string(TypeParam::height));
            const float w = view->lifeIconSize.width;
            EXPECT_GT(w, 0.0f);
            EXPECT_GE(view->lives.front()->position.x - w / 2, left);
            EXPECT_LE(view->lives.back()->position.x + w / 2, right);
            view->removeOneLife();
        }
    }
}

}  // namespace
