// A play view on a headless screen through the level runner's engine, set up as the level scene
// sets it up before it loads a level (device and screen metrics, the first level theme, a par,
// the layout), with its sounds recorded rather than played. For the play benchmarks.
#pragma once

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "desktop/runner/HeadlessEngine.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/Scene.h"
#include "play/view/GameView.h"
#include "themes/manager/ThemeManager.h"

#include <memory>

namespace benchkit {

class HeadlessPlayView {
  public:
    HeadlessPlayView(int width, int height, int par) {
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        engine_ = std::make_unique<runner::HeadlessEngine>(width, height);
        if (!engine_->ok()) return;
        DeviceInfo::getInstance()->init(eng::Size(static_cast<float>(width), static_cast<float>(height)));
        ScreenManager::sharedInstance()->initialize();
        view = GameView::create();
        engine_->scene()->addChild(view.get());
        view->setCurrentTheme(ThemeManager::sharedInstance()->themeForType(0));
        view->par = par;
        view->layout();
    }
    ~HeadlessPlayView() {
        if (view) view->removeFromParent();
        view.reset();
        eng::AudioEngine::end();
    }
    HeadlessPlayView(const HeadlessPlayView&) = delete;
    HeadlessPlayView& operator=(const HeadlessPlayView&) = delete;

    // False without a headless GL view.
    bool ok() const { return static_cast<bool>(view); }

    ForwardRefPtr<GameView> view;

  private:
    std::unique_ptr<runner::HeadlessEngine> engine_;
};

}  // namespace benchkit
