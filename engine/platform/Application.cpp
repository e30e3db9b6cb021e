/*
 * Keeps the current application object reachable through a global pointer and drives its start and
 * main loop. run goes through launch, which calls the context hook before the launch hook, and
 * enters the director's loop only if that succeeds; otherwise the exit status is 1.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"

#ifndef GAME_VERSION
#define GAME_VERSION "0.0.0"
#endif

namespace eng {

namespace {
Application* gInstance = nullptr;
}

Application::Application() {
    if (gInstance) log("Application: a second application object replaces the first");
    gInstance = this;
}

Application::~Application() {
    // A replaced object must not unregister its successor when it is destroyed.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::instance() {
    return gInstance;
}

std::string Application::version() const {
    return GAME_VERSION;
}

bool Application::openURL(const std::string& url) {
    // Logged and recorded; the desktop program may start a browser (see Device).
    Device::openUrl(url);
    return true;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

int Application::run() {
    if (!launch()) return 1;
    Director::instance()->mainLoop();
    return 0;
}

void Application::enterBackground() {
    applicationDidEnterBackground();
}

void Application::enterForeground() {
    applicationWillEnterForeground();
}

}  // namespace eng
