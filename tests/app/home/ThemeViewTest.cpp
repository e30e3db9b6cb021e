// The theme preview: its ground line, character line and height over sizes, scales and bottom
// insets, and the scenery with two characters.
#include "app/preview/ThemeView.h"
#include "core/drawing/UCGContext.h"
#include "engine/core/ColorLayer.h"
#include "engine/draw2d/Sprite.h"
#include "tests/app/home/HomeFixture.h"
#include "themes/character/CharacterTheme.h"
#include "themes/swords/SwordTheme.h"

namespace {

using home_test::Home;
using shell_test::near;

class Preview : public Home {};

// With u = scale * W / 440, the ground line is (H - inset) rounded to whole steps of 8 u, measured
// from the top. A character is 96 u high and starts that much above the line. The carousel case: u
// = 0.625, a step of 5, 202 / 5 = 40.4 rounds to 40, so the line is 200, the height 60 and
// characterY 140.
TEST_F(Preview, TheGroundLineIsAWholeNumberOfSteps) {
    struct Case {
        const char* what;
        float W, H, scale, inset;
        float groundLine, characterY, characterHeight;
    };
    const Case cases[] = {
        {"u = 1: 300 / 8 = 37.5 rounds away from zero", 440, 300, 1, 0, 304, 208, 96},
        {"a bottom inset", 440, 300, 1, 10, 288, 192, 96},
        {"half the scale", 440, 300, 0.5f, 0, 300, 252, 48},
        {"the skin carousel's zoom", 220, 202, 1.25f, 0, 200, 140, 60},
        {"an inset leaving less than half a step", 440, 300, 1, 297, 0, -96, 96},
    };
    // Each case goes through the static calculation and through a real view, so that the two
    // cannot drift apart. The last one rounds 3 / 8 down to 0 steps, which puts characterY at -96:
    // the result is not clamped.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ThemeView::Geometry g = ThemeView::geometryFor(c.W, c.H, c.scale, c.inset);
        EXPECT_NEAR(g.groundLine, c.groundLine, 1e-3f);
        EXPECT_NEAR(g.characterY, c.characterY, 1e-3f);
        EXPECT_NEAR(g.characterHeight, c.characterHeight, 1e-3f);
        ThemeView* view = ThemeView::create();
        ASSERT_NE(view, nullptr);
        view->setContentSize(eng::Size(c.W, c.H));
        view->scale = c.scale;
        view->bottomInset = c.inset;
        // Size, scale and inset are set before this call, since it works out the view's lines from
        // them.
        view->updateForTheme(levelTheme(1));
        EXPECT_NEAR(view->groundLine, c.groundLine, 1e-3f);
        EXPECT_NEAR(view->characterY, c.characterY, 1e-3f);
    }
}

TEST_F(Preview, TheSceneryWithTwoCharacters) {
    scene()->addChild(eng::ColorLayer::create({40, 40, 40, 255}, 320, 568), -1);
    ThemeView* view = ThemeView::create();
    ASSERT_NE(view, nullptr);
    view->setContentSize(eng::Size(300, 260));
    view->setAnchorPoint(eng::Vec2(0, 0));
    view->setPosition(eng::Vec2(10, 150));
    view->scale = 1.25f;
    // Here u = 1.25 * 300 / 440 = 0.852 and a step is 6.82, so 220 points make 32 steps: the
    // ground line is 218.2 and a character 81.8 high.
    view->bottomInset = 40;
    scene()->addChild(view);
    view->updateForTheme(levelTheme(1));
    ASSERT_NE(view->backgroundSprite, nullptr);
    // The low order keeps the scenery behind the characters added later.
    EXPECT_EQ(view->backgroundSprite->localZOrder(), -10);
    EXPECT_TRUE(near(view->backgroundSprite->contentSize(), eng::Size(300, 260)));
    // Again: the scenery is replaced, not added.
    view->updateForTheme(levelTheme(1));
    // Counted before the characters are added, and among direct children only, so just the scenery
    // can be found.
    size_t sprites = 0;
    for (eng::Node* child : view->children())
        if (dynamic_cast<eng::Sprite*>(child)) ++sprites;
    EXPECT_EQ(sprites, 1u);

    ThemeManager* themes = ThemeManager::sharedInstance();
    ASSERT_TRUE(themes->killerTheme && themes->swordTheme);
    Utils::UCGContext* hero = view->addCharacter(themes->killerTheme, themes->swordTheme, 90, false);
    Utils::UCGContext* victim = view->addCharacter(levelTheme(1)->character, nullptr, 210, true);
    ASSERT_TRUE(hero && victim);
    EXPECT_EQ(hero->parent(), view);
    // The character theme carries the height its figure is drawn with, so it must match the
    // view's.
    EXPECT_FLOAT_EQ(levelTheme(1)->character->height, view->characterHeight);
    step();
    dumpFrame("theme_preview_two_characters");
    // Another theme leaves the characters where they are.
    view->updateForTheme(levelTheme(2));
    EXPECT_EQ(hero->parent(), view);
    EXPECT_EQ(victim->parent(), view);
}

}  // namespace
