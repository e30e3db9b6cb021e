#pragma once

#include "engine/base/Ref.h"
#include "engine/platform/Application.h"

// The game's application object: the engine asks it for the GL context, calls its launch callback
// once (which shows the splash; the managers come up behind it) and its background and foreground
// hooks whenever the window leaves or regains the screen. Main thread only.
class GameApplication : public eng::Application, public eng::Ref {
  public:
    // The game's title: the window's, the consent popup's and the rate prompt's.
    static constexpr const char* kTitle = "Slicer";

    GameApplication() = default;
    // Ends the audio engine.
    ~GameApplication() override;

    // A full-screen view titled `kTitle` unless the director has one, "app_loading_show", no
    // statistics, 1/60 s frames, the frame size as design resolution (no border), the resource
    // search paths, the screen metrics, then the first scene (`runFirstScene`). False without a
    // view or a first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then the background step (music stopped, the notification).
    void applicationDidEnterBackground() override;
    // The foreground step (an opening counted, the notification), the frame loop restarted and the
    // music started again from its beginning (none while muted).
    void applicationWillEnterForeground() override;
    // 8 bits a channel and alpha, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    // The became-active step. The engine never calls it on this platform.
    void applicationDidBecomeActive() override;

  protected:
    // The splash, behind which the launch sequence brings the managers up and then goes home. A
    // host that shows something else instead runs the launch sequence itself
    // (`InitializationManager::launch`). False when nothing can be run.
    virtual bool runFirstScene();
};
