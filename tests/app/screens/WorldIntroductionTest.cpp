// The world introduction: chapter and theme name, the picture's height, the two characters'
// slide in both worlds, the timing and its one call to the delegate; and the portrait card.
#include "app/intro/CinematicViewPortrait.h"
#include "app/intro/WorldIntroductionCinematicView.h"
#include "engine/core/ColorLayer.h"
#include "engine/text/Label.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "tests/app/screens/ScreensFixture.h"
#include "tests/model/levels/TestWorld.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "ui/views/MaskedView.h"
#include "ui/views/ViewUtils.h"

namespace {

// Keeps a pointer for each call, so a test can check both how often the delegate was told and by
// which view. The pointers are not retained, and the tests only compare them, because a view has
// left the scene once it has told its owner.
class RecordingOwner : public WorldIntroductionCinematicViewDelegate {
  public:
    void worldIntroductionCinematicViewDidHide(WorldIntroductionCinematicView* view) override {
        told.push_back(view);
    }
    std::vector<WorldIntroductionCinematicView*> told;
};

class Introduction : public screens_test::Screens {
  protected:
    void SetUp() override {
        Screens::SetUp();
        // A skip or fatal failure in the base set-up only returns from that function, so it has to
        // be asked about here before anything builds on the fixture.
        if (IsSkipped() || HasFatalFailure()) return;
        writeStrings(R"({"chapter": "Chapter %i"})");
    }
    // The delegate is set and the view put on the scene before it is shown, so the input block and
    // the timeline begin at once. Gives null when creation fails, which the callers must check.
    WorldIntroductionCinematicView* start(LevelDescriptor& level, bool modal) {
        WorldIntroductionCinematicView* view = WorldIntroductionCinematicView::create();
        if (!view) return nullptr;
        view->delegate = &owner;
        scene()->addChild(view, 1000);
        if (modal) {
            view->show(&level);
        } else {
            view->showNotModal(&level);
        }
        return view;
    }
    bool onStage(const eng::Node* node) const { return onScene(node); }

    // The second and third numbers are the level count and the page size on which the chapter
    // cases rest.
    TestWorld classic{0, 420, 20};
    TestWorld stars{1, 192, 16};
    RecordingOwner owner;
};

TEST_F(Introduction, TheChapterIsTheLevelsPageAndTheNameItsTheme) {
    struct Case {
        TestWorld* world;
        int position;
        const char* chapter;
    };
    // The chapter is the position divided by the page size, rounded down, plus one. Both edges of
    // a page are tried: 39 / 20 gives 1, so chapter 2, and 191 / 16 gives 11, so chapter 12 for
    // the last level of 192.
    const Case cases[] = {{&classic, 0, "Chapter 1"},
                          {&classic, 20, "Chapter 2"},
                          {&classic, 39, "Chapter 2"},
                          {&stars, 16, "Chapter 2"},
                          {&stars, 191, "Chapter 12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        LevelDescriptor& level = c.world->at(c.position);
        WorldIntroductionCinematicView* view = start(level, false);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->chapterLabel->string(), c.chapter);
        const Theme* theme = levelTheme(level.findThemeType());
        EXPECT_EQ(view->nameLabel->string(), ApplicationUtils::toAsciiUppercase(theme->displayName));
        // Taken off before its timeline has run, so the next case starts without this view on the
        // scene.
        view->removeFromParent();
    }
}

TEST_F(Introduction, TheChapterTextIsFilledOnlyWhenItHoldsOneInteger) {
    struct Case {
        const char* text;
        const char* shown;
        size_t logLines;
    };
    // Either integer placeholder is filled, and a doubled percent sign prints as one. A
    // placeholder of another kind, or a second one, leaves the text as written and logs one line.
    // A text with no placeholder is also shown as written, but logs nothing.
    const Case cases[] = {{"Chapter %i", "Chapter 3", 0}, {"第%d章", "第3章", 0},
                          {"%i%% done", "3% done", 0},    {"Chapter %s", "Chapter %s", 1},
                          {"%i of %i", "%i of %i", 1},    {"Chapter", "Chapter", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes into the JSON unescaped, so a case must not hold quotes or backslashes.
        writeStrings(std::string(R"({"chapter": ")") + c.text + "\"}");
        // Begun after the strings are written, and anew for each case, so only the lines logged by
        // this one call are counted.
        eng::LogCapture log;
        EXPECT_EQ(WorldIntroductionCinematicView::chapterText(3), c.shown);
        EXPECT_EQ(log.count("LocalizedFormat"), c.logLines);
    }
}

// With W = 320 the picture is 240 wide. 480 / 320 = 1.5 gives a height of 360, while 700 / 320 is
// about 2.19 and is held at 1.8, giving 432. When the text needs room the insets come off in turn:
// 432 − 30 = 402, then 432 − 30 − 10 = 392.
TEST_F(Introduction, ThePictureKeepsAtMostTheTallRatioAndGivesWayToTheText) {
    struct Case {
        const char* what;
        float W, H, top, bottom, textBlock, height;
    };
    // pw = floor(0.75 W); h0 = pw × min(H / W, 1.8); margin = (W − pw) / 2.
    const Case cases[] = {
        {"short screen", 320, 480, 20, 10, 20, 240 * 1.5f},
        {"tall screen: the ratio stops at 1.8", 320, 700, 20, 10, 50, 240 * 1.8f},
        {"no room: the top inset goes", 320, 576, 30, 10, 60, 240 * 1.8f - 30},
        {"still no room: the bottom inset too", 320, 576, 30, 10, 90, 240 * 1.8f - 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(WorldIntroductionCinematicView::pictureHeight(c.W, c.H, c.top, c.bottom, c.textBlock),
                        c.height);
    }
}

TEST_F(Introduction, TheCharactersSlideTowardsEachOtherInBothWorlds) {
    const eng::Size screen = DeviceInfo::getInstance()->visibleSize;
    const float W = screen.width, H = screen.height;
    // On a 320 × 568 screen the ratio is 1.775, so h0 = 240 × 1.775 = 426, c is about 362.1 and w
    // about 162.9.
    const float h0 = std::floor(0.75f * W) * std::min(H / W, 1.8f);
    const float c = 0.85f * h0, w = 0.45f * c;
    struct Case {
        TestWorld* world;
        float k, x;
        const char* picture;
    };
    const Case cases[] = {{&classic, -0.85f, 1.2f * w, "world_introduction_classic"},
                          {&stars, -1.27f, 1.1f * w, "world_introduction_throwing_stars"}};
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.picture);
        // The owner serves both cases, so a call left from the first would break the count of one
        // in the second.
        owner.told.clear();
        WorldIntroductionCinematicView* view = start(cs.world->at(cs.world == &classic ? 20 : 16), false);
        ASSERT_NE(view, nullptr);
        // With w about 162.9 and W = 320, the classic slide is 160 + (1.2 − 0.85)w, about 217, and
        // the other is 160 + (1.1 − 1.27)w, about 132.3.
        const float offset = cs.x + W / 2 + w * cs.k;
        EXPECT_NEAR(view->slideOffset.x, offset, 1e-3f);
        EXPECT_FLOAT_EQ(view->slideOffset.y, 0.0f);
        EXPECT_EQ(blocks(), 1);
        // Both layers wait 0.5 s, then meet in 0.5 s.
        wait(0.5f);
        // At 0.5 s the wait is just over, so the layer must still stand at its start.
        EXPECT_NEAR(view->heroLayer->position().x, 0.0f, 1e-3f);
        wait(0.5f);
        EXPECT_NEAR(view->heroLayer->position().x, offset, 1e-3f);
        // The enemy covers the same distance the other way, so one offset serves both layers.
        EXPECT_NEAR(view->enemyLayer->position().x, -offset, 1e-3f);
        dumpFrame(cs.picture);
        // 1.5 s later the fade-out starts; 0.25 s after that the delegate hears once and the view goes.
        wait(1.5f);
        EXPECT_TRUE(owner.told.empty());
        EXPECT_TRUE(onStage(view));
        // The end falls at 2.5 + 0.25 = 2.75 s. Waiting 0.26 s goes slightly past it, so the check
        // does not hang on the exact frame.
        wait(0.26f);
        ASSERT_EQ(owner.told.size(), 1u);
        EXPECT_EQ(owner.told[0], view);
        EXPECT_FALSE(onStage(view));
        EXPECT_EQ(blocks(), 0);
        // Further steps after the end would bring out a second call to the delegate.
        step(30);
        EXPECT_EQ(owner.told.size(), 1u);
    }
}

TEST_F(Introduction, ShownOverThePlayViewItFadesInFirst) {
    WorldIntroductionCinematicView* view = start(classic.at(40), true);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    // The view itself is visible from the start and only its content is held back until the
    // fade-in is over.
    EXPECT_FALSE(view->contentLayer->isVisible());
    wait(0.15f);
    EXPECT_TRUE(view->contentLayer->isVisible());
    wait(2.5f);
    // The fade-in comes on top of the usual run: 0.15 + 2.75 = 2.90 s. At 2.65 s the delegate has
    // heard nothing, and at 2.91 s it has been told.
    EXPECT_TRUE(owner.told.empty());
    wait(0.26f);
    EXPECT_EQ(owner.told.size(), 1u);
    EXPECT_EQ(blocks(), 0);
}

TEST_F(Introduction, BuiltOffStageItBlocksAndMovesOnlyOnceOnStage) {
    WorldIntroductionCinematicView* view = WorldIntroductionCinematicView::create();
    ASSERT_NE(view, nullptr);
    // The view has no parent while the steps below run, so this reference keeps it alive until the
    // scene takes it. The release at the end of the test pairs with it.
    view->retain();
    view->delegate = &owner;
    view->showNotModal(&classic.at(0));
    EXPECT_EQ(blocks(), 0);
    step(120);
    EXPECT_TRUE(owner.told.empty());
    scene()->addChild(view, 1000);
    EXPECT_EQ(blocks(), 1);
    // Counted from the moment the view enters the scene, 2.8 s is just past the 2.75 s run.
    wait(2.8f);
    EXPECT_EQ(owner.told.size(), 1u);
    EXPECT_EQ(blocks(), 0);
    view->release();
}

TEST_F(Introduction, ThePortraitCardGrowsWithItsCount) {
    CinematicViewPortrait* card = CinematicViewPortrait::create();
    ASSERT_NE(card, nullptr);
    card->character = ThemeManager::sharedInstance()->killerTheme;
    card->backgroundColor = Utils::ColorManager::colorStructForHex("85d1fa");
    card->name = "HERO";
    card->textColor = eng::Color4F(1, 1, 1, 1);
    card->layout(100);
    // The name line adds 15 × 1.2 = 18 to the square picture, making 118. Without a count no space
    // is kept for one.
    EXPECT_TRUE(shell_test::near(card->contentSize(), eng::Size(100, 100 + 15 * 1.2f)));
    card->count = 4;
    // The count is a plain field, so the card is laid out again to take it in. Its line adds 10 ×
    // 1.2 = 12, making 130.
    card->layout(100);
    EXPECT_TRUE(shell_test::near(card->contentSize(), eng::Size(100, 100 + 15 * 1.2f + 10 * 1.2f)));
    card->setPosition(eng::Vec2(110, 300));
    scene()->addChild(card);
    step();
    dumpFrame("cinematic_portrait");
}

}  // namespace
