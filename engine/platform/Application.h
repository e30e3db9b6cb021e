#pragma once

#include <string>

namespace eng {

// The process's application object. The game subclasses it and overrides the hooks; the engine
// calls them (virtual slots in this order: destructor, launch, background, foreground, GL context
// attributes; the became-active hook is the game's own and never called by the engine).
// One instance at a time; it registers itself on construction.
class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets up the first scene (creating the GL view if the director has none). False ends the run.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    // Called before the first view is made: set GLView::setGLContextAttrs here.
    virtual void initGLContextAttrs() {}
    virtual void applicationDidBecomeActive() {}

    static Application* instance();

    // The game's version, set by the build.
    std::string version() const;
    // Logs and records the link (Device::openUrl); the desktop program also hands web addresses to
    // the system browser.
    virtual bool openURL(const std::string& url);

    // Context hook, launch, then the director's loop until it ends. Answers the exit status.
    int run();
    // For hosts and tests that drive the loop themselves: the context hook and the launch.
    bool launch();
    // The window went to the background / came back (the view or a test reports it).
    void enterBackground();
    void enterForeground();
};

}  // namespace eng
