// What the level scene shows over its play view covers all of it: the level-complete panel's dim
// and the tutorial card darken the play view's buttons and icons as much as its scenery.
#include "tests/app/scene/SceneFixture.h"

#include "play/powerup/PowerUpView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using scene_test::SceneTest;

class Cover : public SceneTest {
  protected:
    // The brightest pixel of the frame in the boxes of the quit and the restart buttons and of the
    // first life icon, as the player sees them.
    std::vector<int> topRow(GameScene* scene) const {
        GameView* view = scene->gameView;
        std::vector<eng::Rect> boxes;
        for (const eng::Node* button : {static_cast<const eng::Node*>(view->quitLevelButton),
                                        static_cast<const eng::Node*>(view->restartButton),
                                        static_cast<const eng::Node*>(view->powerUpView),
                                        static_cast<const eng::Node*>(view->helpButton)}) {
            if (!button || !button->isVisible()) continue;
            const eng::Size size = button->contentSize();
            const eng::Vec2 a = button->convertToWorldSpace(eng::Vec2(0, 0));
            const eng::Vec2 b = button->convertToWorldSpace(eng::Vec2(size.width, size.height));
            boxes.emplace_back(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        }
        if (!view->lives.empty()) {
            const eng::Size size = view->lifeIconSize;
            const eng::Vec2 c = view->interfaceLayer->convertToWorldSpace(view->lives.front()->position);
            boxes.emplace_back(c.x - size.width / 2, c.y - size.height / 2, size.width, size.height);
        }
        std::vector<int> brightest;
        for (const eng::Rect& box : boxes) {
            int most = 0;
            for (int y = static_cast<int>(box.minY()) + 1; y < static_cast<int>(box.maxY()); ++y)
                for (int x = static_cast<int>(box.minX()) + 1; x < static_cast<int>(box.maxX()); ++x)
                    most = std::max(most, brightness(pixel(x, y)));
            brightest.push_back(most);
        }
        return brightest;
    }
    static int brightness(const eng::Color4B& c) { return c.r + c.g + c.b; }
};

// Each case: how it is brought up over a running level, and how much it darkens what lies under it
// at most (the panel's dim is 40 % black: 60 % of the light stays; the card's page hides the rest).
TEST_F(Cover, ThePanelAndTheTutorialCardCoverThePlayViewsTopRow) {
    struct Case {
        const char* name;
        LevelDescriptor* level;
        std::function<void(GameScene*)> bringUp;
        float keptAtMost;
    };
    writePack("world0-1", 20);
    const Case cases[] = {
        {"level-complete panel", &classic.at(1),
         [this](GameScene* scene) {
             win(scene);
             settle();
         },
         0.65f},
        {"tutorial card", &classic.at(34), [this](GameScene*) { wait(1.0f); }, 0.65f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        forgetTutorials();
        GameScene* scene = start(*c.level);
        ASSERT_NE(scene, nullptr);
        ASSERT_TRUE(tutorials().empty());
        const std::vector<int> before = topRow(scene);
        c.bringUp(scene);
        if (std::string(c.name) == "tutorial card") ASSERT_EQ(tutorials().size(), 1u);
        dumpFrame(std::string("cover_") + (c.level == &classic.at(1) ? "panel" : "tutorial"));
        const std::vector<int> after = topRow(scene);
        ASSERT_EQ(before.size(), after.size());
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_GT(before[i], 150) << "nothing bright to dim";
            EXPECT_LE(after[i], c.keptAtMost * before[i] + 6);
        }
        for (TutorialView* card : tutorials()) card->hideStatic();
        scene->quitInternal();
        wait(0.5f);
        ASSERT_EQ(depth(), 1u);
    }
}

}  // namespace
