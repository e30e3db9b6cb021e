#pragma once

#include <functional>

namespace eng {
class EventDispatcher;
class EventListenerCustom;
}  // namespace eng
class LevelDescriptor;

// The two level notifications a level page or card listens to, on the model's events: a level
// stored ("did_update_level_notification") and a new last level played
// ("did_update_last_level_notification"). `mark` runs when the changed level, or the last level
// played or the one before it, is one the view `holds`. Removed when the holder goes.
class LevelNotifications {
  public:
    using Holds = std::function<bool(const LevelDescriptor* level)>;

    LevelNotifications() = default;
    ~LevelNotifications();
    LevelNotifications(const LevelNotifications&) = delete;
    LevelNotifications& operator=(const LevelNotifications&) = delete;

    // Once; the functions must stay callable as long as this object lives.
    void listen(Holds holds, std::function<void()> mark);

    // Registered on `dispatcher`, or null.
    eng::EventListenerCustom* levelListener = nullptr;
    eng::EventListenerCustom* lastLevelListener = nullptr;

  private:
    eng::EventDispatcher* dispatcher_ = nullptr;
};
