#pragma once

#include "engine/event/EventDispatcher.h"

#include <string>

// Where the progression records post their custom events ("did_update_coin_count_notification",
// "did_unlock_content_locked_notification", ...). The application points it at the dispatcher its
// screens listen on; until then the records post on a process-wide dispatcher of their own.
// Main thread only; events are delivered before `post` returns.
class ModelEvents {
  public:
    static eng::EventDispatcher& dispatcher();
    // Not owned; null goes back to the process-wide dispatcher.
    static void setDispatcher(eng::EventDispatcher* dispatcher);
    static void post(const std::string& name, void* data = nullptr);
};
