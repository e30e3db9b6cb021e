#pragma once

#include "engine/event/EventDispatcher.h"

#include <string>

// Where the progression records post their custom events ("did_update_coin_count_notification",
// "did_unlock_content_locked_notification", ...): the engine's dispatcher, which the screens listen
// on, unless a test points it at a dispatcher of its own.
// Main thread only; events are delivered before `post` returns.
class ModelEvents {
  public:
    static eng::EventDispatcher& dispatcher();
    // Not owned; null goes back to the engine's dispatcher.
    static void setDispatcher(eng::EventDispatcher* dispatcher);
    static void post(const std::string& name, void* data = nullptr);
};
