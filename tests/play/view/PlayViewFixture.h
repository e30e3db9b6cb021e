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

class PlayView : public eng::testkit::EngineFixture {
  protected:
    PlayView() : EngineFixture(320, 568) {}

    void SetUp() override {
        EngineFixture::SetUp();
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        tempDir();  // the writable folder (settings store) is the test's own
        eng::Files::shared().setSearchPaths({});
        DeviceInfo::getInstance()->init(eng::Size(320, 568));
        ScreenManager::sharedInstance()->initialize();
        GameView::finalScale = 1.0f;
        view = GameView::create();
        ASSERT_TRUE(view);
        scene()->addChild(view.get());
    }
    void TearDown() override {
        view->removeFromParent();
        view.reset();
        EngineFixture::TearDown();
        eng::AudioEngine::end();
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
