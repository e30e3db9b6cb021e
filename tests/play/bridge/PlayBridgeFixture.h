// The services' porting fixture (an embedded JVM with the Java stand-ins) set up for a play view:
// the recording audio back end and the screen metrics of its headless view.
#pragma once

#include "core/metrics/ScreenManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "tests/services/porting/PortingFixture.h"

namespace play_bridge_test {

class PlayBridge : public porting_test::Porting {
  protected:
    void SetUp() override {
        Porting::SetUp();
        if (IsSkipped()) return;
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        ScreenManager::sharedInstance()->initialize();
    }
    void TearDown() override {
        Porting::TearDown();
        eng::AudioEngine::end();
    }
};

}  // namespace play_bridge_test
