// The way back out of a pushed scene, on the engine's director with real scenes.
#include "app/scene/PopSceneWith.h"

#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Director;
using eng::Scene;
using eng::Vec2;
using Log = std::vector<std::string>;
using Back = pop_scene_with<eng::SlideInFromTop>;

// A coloured scene that writes its stage calls and its deletion to a shared log.
class Recorder : public Scene {
  public:
    // The log is borrowed, not owned. The destructor writes to it as well, so it has to outlive
    // every recorder.
    static Recorder* create(const std::string& name, Log* log, eng::Color4B colour) {
        auto* s = eng::createAutoreleased<Recorder>();
        s->name_ = name;
        s->log_ = log;
        s->addChild(eng::ColorLayer::create(colour));
        return s;
    }
    ~Recorder() override { log_->push_back(name_ + ":deleted"); }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }

  private:
    std::string name_;
    Log* log_ = nullptr;
};

// Each test starts with `home` at the bottom of the stack and `level` running above it, in a
// window of 64 × 96. The two colours let a pixel tell which scene covers it.
class PopSceneWith : public eng::testkit::EngineFixture {
  protected:
    PopSceneWith() : EngineFixture(64, 96) {}
    void SetUp() override {
        EngineFixture::SetUp();
        home = Recorder::create("home", &log, {0, 0, 255, 255});
        director()->replaceScene(home);
        step();
        level = Recorder::create("level", &log, {255, 0, 0, 255});
        director()->pushScene(eng::SlideInFromBottom::create(0.3f, level));
        // A slide of 0.3 s takes 18 frames at 60 a second, so 25 frames see it finished and
        // `level` running on its own.
        step(25);
        ASSERT_EQ(director()->runningScene(), level);
        // Drops the entries of the setup, so that the tests compare only what the way back causes.
        log.clear();
    }
    std::vector<Scene*> stack() const { return director()->sceneStack(); }

    Log log;
    Recorder* home = nullptr;
    Recorder* level = nullptr;
};

TEST_F(PopSceneWith, SlidesTheSceneBelowInFromTheTopThenPopsTwoAndRunsTheCompletion) {
    std::vector<size_t> stackAtCompletion;
    Log logAtCompletion;
    // The completion writes to locals by reference, which is fine while the transition ends within
    // the test. Appending the size, instead of storing it, also shows how often it ran.
    Back* back = Back::create(0.3f, [&] {
        stackAtCompletion.push_back(stack().size());
        logAtCompletion = log;
    });
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->inScene(), home);
    EXPECT_EQ(back->outScene(), level);
    EXPECT_FLOAT_EQ(back->duration(), 0.3f);
    director()->pushScene(back);
    step();
    // The scene that slides in starts one full frame height above its place.
    EXPECT_EQ(home->position(), Vec2(0, static_cast<float>(frameHeight())));
    step(9);  // half way: home (blue) covers the top half, the level (red) shows below
    EXPECT_TRUE(pixelNear(10, frameHeight() - 10, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(10, 10, {255, 0, 0, 255}));
    EXPECT_TRUE(stackAtCompletion.empty());
    step(9);
    // The completion ran once, after both pops: home alone is left.
    EXPECT_EQ(stackAtCompletion, (std::vector<size_t>{1}));
    EXPECT_EQ(director()->runningScene(), home);
    EXPECT_EQ(stack(), (std::vector<Scene*>{home}));
    // Home enters when the slide starts, before the level exits, and is not entered a second time
    // when the pops uncover it.
    EXPECT_EQ(log, (Log{"home:enter", "level:exit", "level:deleted"}));
    // The level is off the stage by then; the transition lets it go right after.
    EXPECT_EQ(logAtCompletion, (Log{"home:enter", "level:exit"}));
    step(3);
    EXPECT_EQ(stackAtCompletion.size(), 1u);
    EXPECT_TRUE(pixelNear(10, 10, {0, 0, 255, 255}));
}

TEST_F(PopSceneWith, WithoutACompletionTheSceneIsStillReleased) {
    director()->pushScene(Back::create(0.3f));
    step(20);
    EXPECT_EQ(stack(), (std::vector<Scene*>{home}));
    EXPECT_EQ(log.back(), "level:deleted");
}

TEST_F(PopSceneWith, NothingBelowTheRunningSceneMakesNoTransition) {
    // With the level popped, only the running scene is left, so there is no scene to slide in and
    // `create` returns null.
    director()->popScene();
    step(2);
    ASSERT_EQ(stack(), (std::vector<Scene*>{home}));
    logs().clear();
    EXPECT_EQ(Back::create(0.3f), nullptr);
    EXPECT_TRUE(logs().contains("pop_scene_with: no scene below the running one to go back to"));
}

TEST_F(PopSceneWith, TakenOffBeforeItsEndItPopsNothingAndRunsNoCompletion) {
    int completions = 0;
    director()->pushScene(Back::create(0.3f, [&] { ++completions; }));
    step(5);
    auto* other = Recorder::create("other", &log, {0, 255, 0, 255});
    // Replaces the transition after 5 of its 18 frames. Home and level keep their places below,
    // and the 30 frames that follow would be enough for a late completion to show.
    director()->replaceScene(other);
    step(30);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(director()->runningScene(), other);
    EXPECT_EQ(stack(), (std::vector<Scene*>{home, level, other}));
}

}  // namespace
