#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace eng {
class EventDispatcher;
class EventListenerCustom;
}  // namespace eng

// The custom-event listeners of one view, each on the dispatcher it was added to, all removed when
// the list goes (with the view that holds it). Main thread only.
class ListenerList {
  public:
    ListenerList() = default;
    ~ListenerList();
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    // `handler` gets the event's data.
    void add(eng::EventDispatcher& dispatcher, const char* name, std::function<void(void* data)> handler);
    size_t size() const { return listeners_.size(); }

  private:
    std::vector<std::pair<eng::EventDispatcher*, eng::EventListenerCustom*>> listeners_;
};
