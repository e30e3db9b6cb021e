#include "engine/action/InstantActions.h"
#include "engine/action/Sequence.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testkit/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using eng::Director;
using eng::Scene;
using eng::Vec2;

using Log = std::vector<std::string>;

// A scene that writes its stage calls (and its deletion) to a shared log.
class Recorder : public Scene {
  public:
    static Recorder* create(const std::string& name, Log* log) {
        auto* s = eng::createAutoreleased<Recorder>();
        s->name_ = name;
        s->log_ = log;
        return s;
    }
    ~Recorder() override {
        if (log_) log_->push_back(name_ + ":deleted");
    }
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(name_ + ":didFinish");
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        log_->push_back(name_ + ":cleanup");
        Scene::cleanup();
    }

  private:
    std::string name_;
    Log* log_ = nullptr;
};

// The system's back transition, as it builds it on the engine: the scene below the running one
// slides in from the top; when the transition leaves the stage it pops two scenes.
class PopSceneWith : public eng::SlideInTransition {
  public:
    static PopSceneWith* create(float duration) {
        const auto& stack = Director::instance()->sceneStack();
        if (stack.size() < 2) return nullptr;
        auto* t = new PopSceneWith();
        if (!t->init(duration, stack[stack.size() - 2], From::Top)) {
            delete t;
            return nullptr;
        }
        t->autorelease();
        return t;
    }
    void onExit() override {
        SlideInTransition::onExit();
        Director::instance()->popScene();
        Director::instance()->popScene();
    }
};

size_t count(const Log& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

class Transitions : public eng::testkit::EngineFixture {
  protected:
    // A home scene of our own replaces the fixture's, entered and drawn once.
    void SetUp() override {
        EngineFixture::SetUp();
        home = Recorder::create("home", &log);
        director()->replaceScene(home);
        step();
        log.clear();
    }
    void TearDown() override { EngineFixture::TearDown(); }
    std::vector<Scene*> stack() const { return director()->sceneStack(); }

    Log log;
    Recorder* home = nullptr;
};

struct SlideCase {
    const char* name;
    bool fromBottom;
};

// Test names and failure messages show this instead of the bytes of the case.
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class SlideIn : public Transitions, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideIn, MovesTheIncomingSceneOverThreeTenthsOfASecond) {
    const float h = static_cast<float>(frameHeight());
    const float sign = GetParam().fromBottom ? -1.0f : 1.0f;
    auto* level = Recorder::create("level", &log);
    level->addChild(eng::ColorLayer::create(eng::Color4B(255, 0, 0, 255)));
    auto* t = GetParam().fromBottom ? eng::SlideInFromBottom::create(0.3f, level)
                                    : eng::SlideInFromTop::create(0.3f, level);
    ASSERT_NE(t, nullptr);
    director()->pushScene(t);
    step();  // the transition comes on stage: the incoming scene enters at its start position
    EXPECT_EQ(log, (Log{"level:enter"}));
    EXPECT_EQ(level->position(), Vec2(0, sign * h));
    EXPECT_TRUE(home->isRunning());
    step(9);  // 0.15 s
    EXPECT_NEAR(level->position().y, sign * h / 2, 0.01f);
    // Half the screen shows the incoming red scene, the other half the home scene (black).
    const int redY = GetParam().fromBottom ? 30 : frameHeight() - 30;
    const int homeY = GetParam().fromBottom ? frameHeight() - 30 : 30;
    EXPECT_TRUE(pixelNear(20, redY, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(20, homeY, {0, 0, 0, 255}));
    dumpFrame(std::string("slide_in_") + GetParam().name + "_half");
    EXPECT_EQ(director()->runningScene(), t);
    step(9);  // 0.3 s: done in this frame
    EXPECT_EQ(level->position(), Vec2(0, 0));
    EXPECT_EQ(director()->runningScene(), level);
    EXPECT_EQ(log, (Log{"level:enter", "home:exit", "level:didFinish"}));
    EXPECT_EQ(stack(), (std::vector<Scene*>{home, level}));
    EXPECT_FALSE(home->isRunning());
    step();
    EXPECT_TRUE(pixelNear(20, homeY, {255, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(Table, SlideIn,
                         ::testing::Values(SlideCase{"bottom", true}, SlideCase{"top", false}),
                         [](const ::testing::TestParamInfo<SlideCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(Transitions, ReplaceWithoutTransitionSwapsAtTheNextFrame) {
    auto* next = Recorder::create("next", &log);
    director()->replaceScene(next);
    EXPECT_EQ(director()->runningScene(), home);
    step();
    EXPECT_EQ(director()->runningScene(), next);
    EXPECT_EQ(log, (Log{"home:exit", "home:cleanup", "home:deleted", "next:enter", "next:didFinish"}));
    EXPECT_EQ(stack(), (std::vector<Scene*>{next}));
}

TEST_F(Transitions, TouchesReachNobodyWhileATransitionRuns) {
    int began = 0;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch*) {
        ++began;
        return false;
    };
    auto* level = Recorder::create("level", &log);
    eng::EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(listener, level);
    director()->pushScene(eng::SlideInFromBottom::create(0.3f, level));
    step(5);
    ASSERT_TRUE(level->isRunning());
    eng::EventDispatcher::instance()->touchBegan(Vec2(5, 5));
    EXPECT_EQ(began, 0);
    eng::EventDispatcher::instance()->touchCancelled();
    step(20);
    eng::EventDispatcher::instance()->touchBegan(Vec2(5, 5));
    EXPECT_EQ(began, 1);
    eng::EventDispatcher::instance()->touchCancelled();
}

// The back navigation: push the level over home, later run the back transition towards home.
TEST_F(Transitions, BackNavigationLeavesOnlyHomeRunningAndKeepsItsActionsAndListeners) {
    auto* level = Recorder::create("level", &log);
    director()->pushScene(eng::SlideInFromBottom::create(0.3f, level));
    step(25);
    ASSERT_EQ(director()->runningScene(), level);
    ASSERT_EQ(stack(), (std::vector<Scene*>{home, level}));

    // Home's listener and a pending home action started (while covered) before the pop.
    int homeTouches = 0;
    auto* homeButton = eng::Node::create();
    home->addChild(homeButton);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch*) {
        ++homeTouches;
        return true;
    };
    eng::EventDispatcher::instance()->addEventListenerWithSceneGraphPriority(listener, homeButton);
    int reopened = 0;
    homeButton->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([&] { ++reopened; })}));
    // A level action that would run for ever if the level were not cleaned up.
    level->runAction(eng::RepeatForever::create(eng::DelayTime::create(0.1f)));
    log.clear();

    auto* back = PopSceneWith::create(0.3f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->inScene(), home);
    EXPECT_EQ(back->outScene(), level);
    director()->pushScene(back);
    step();
    EXPECT_EQ(log, (Log{"home:enter"}));
    EXPECT_EQ(home->position(), Vec2(0, static_cast<float>(frameHeight())));
    step(18);  // the transition ends; its exit pops two
    EXPECT_EQ(director()->runningScene(), home);
    EXPECT_EQ(stack(), (std::vector<Scene*>{home}));
    EXPECT_EQ(log, (Log{"home:enter", "level:exit", "home:didFinish", "level:cleanup", "level:deleted"}));
    EXPECT_TRUE(home->isRunning());
    EXPECT_EQ(home->position(), Vec2(0, 0));

    step(30);  // 0.5 s after home came back on stage the pending action fires
    EXPECT_EQ(reopened, 1);
    eng::EventDispatcher::instance()->touchBegan(Vec2(5, 5));
    eng::EventDispatcher::instance()->touchEnded(Vec2(5, 5));
    EXPECT_EQ(homeTouches, 1);
    // No second enter/exit pair on home, and home was never cleaned up.
    EXPECT_EQ(count(log, "home:enter"), 1u);
    EXPECT_EQ(count(log, "home:exit"), 0u);
    EXPECT_EQ(count(log, "home:cleanup"), 0u);
}

TEST_F(Transitions, IncomingSceneAlreadyRunningIsNotEnteredAgain) {
    auto* level = Recorder::create("level", &log);
    director()->pushScene(level);
    step();
    log.clear();
    // A transition towards the running scene itself has no outgoing scene.
    auto* t = eng::SlideInFromTop::create(0.1f, level);
    EXPECT_EQ(t->outScene(), nullptr);
    director()->replaceScene(t);
    step(8);
    EXPECT_EQ(director()->runningScene(), level);
    EXPECT_EQ(count(log, "level:enter"), 0u);
    EXPECT_EQ(count(log, "level:didFinish"), 1u);
    EXPECT_EQ(eng::TransitionScene::create(0.3f, nullptr), nullptr);
}

}  // namespace

namespace {

TEST_F(Transitions, TransitionReplacedBeforeItsEndTakesBothScenesOffTheStage) {
    auto* level = Recorder::create("level", &log);
    director()->pushScene(eng::SlideInFromBottom::create(0.3f, level));
    step(5);
    auto* other = Recorder::create("other", &log);
    director()->replaceScene(other);
    step(30);
    EXPECT_EQ(director()->runningScene(), other);
    EXPECT_EQ(count(log, "level:exit"), 1u);
    EXPECT_EQ(count(log, "home:exit"), 1u);
    EXPECT_EQ(count(log, "level:didFinish"), 0u);
    EXPECT_EQ(stack(), (std::vector<Scene*>{home, other}));
}

}  // namespace
