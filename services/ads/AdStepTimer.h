#pragma once

#include <functional>
#include <string>

namespace eng {
class Ref;
}

// The delayed steps of the ad state machines: one keyed one-shot timer of the engine's scheduler per
// step and manager, so arming a step that is still pending replaces it (it runs once per wait) and
// cancelling removes it before it runs. A pending step keeps its manager alive.
namespace ad_step_timer {

// Runs `step` once after `seconds` on the director's scheduler, replacing a pending run of `key`.
void runOnce(eng::Ref* manager, const std::string& key, float seconds, std::function<void()> step);
void cancel(eng::Ref* manager, const std::string& key);
bool isPending(const eng::Ref* manager, const std::string& key);

}  // namespace ad_step_timer
