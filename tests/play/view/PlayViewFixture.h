// A play view on a running 320 × 568 headless scene, set up as the level scene does it.
#pragma once

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/physics/Box2DBodyDescriptor.h"
#include "core/physics/Box2DPolygon.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/testkit/EngineFixture.h"
#include "play/view/GameView.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

namespace play_test {

// The screen a play view needs, as the launch sets it up: the device and screen metrics of a
// 320 × 568 headless frame, no resource folder, the test's own writable folder (settings store)
// and the recording audio back end.
class PlayScreen : public eng::testkit::EngineFixture {
  protected:
    PlayScreen() : EngineFixture(320, 568) {}

    void SetUp() override {
        EngineFixture::SetUp();
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        tempDir();
        eng::Files::shared().setSearchPaths({});
        DeviceInfo::getInstance()->init(eng::Size(320, 568));
        ScreenManager::sharedInstance()->initialize();
        GameView::finalScale = 1.0f;
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::AudioEngine::end();
        GameView::finalScale = 1.0f;
    }
};

// A play view on the running scene.
class PlayView : public PlayScreen {
  protected:
    void SetUp() override {
        PlayScreen::SetUp();
        view = GameView::create();
        ASSERT_TRUE(view);
        scene()->addChild(view.get());
    }
    void TearDown() override {
        view->removeFromParent();
        view.reset();
        PlayScreen::TearDown();
    }

    static rapidjson::Document document(const std::string& json) {
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        return doc;
    }
    void load(const std::string& json) { view->loadLevel(document(json)); }

    // A dynamic box of the body preset's look, in the view's world.
    ForwardRefPtr<Box2DPolygon> addBox(eng::Vec2 at, float side = 20.0f) {
        ForwardRefPtr<Box2DPolygon> box = Box2DPolygon::create();
        box->setAsBoxOfSize(eng::Size(side, side));
        box->position = at;
        box->bodyDescriptor = Box2DBodyDescriptor::dynamicBody();
        box->fixtureDescriptor = view->bodyFixturePreset->copy();
        EXPECT_TRUE(view->world->addShape(box.get()));
        return box;
    }

    ForwardRefPtr<GameView> view;
};

}  // namespace play_test
