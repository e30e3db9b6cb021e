#pragma once

#include "engine/base/Types.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

class GameView;

namespace runner {

// One step of a run's script (see the usage text).
struct ScriptStep {
    enum class Kind { Frames, Stroke, Throw, Down, Move, Up, Cancel, Tap, Png };
    Kind kind = Kind::Frames;
    int frames = 0;
    int moves = 8;
    eng::Vec2 a;  // the point, or a stroke's first point
    eng::Vec2 b;  // a stroke's second point
    bool viewPoints = false;
    std::string file;
    // A tap on a named node instead of a point: names from the scene down, joined by "."
    // ("powerUpStore.use"), tapped at the middle of the node as it is laid out when the step runs.
    std::string target;
};

// The steps of a script document; false with the step and the fault in `error`.
bool parseScript(const rapidjson::Value& script, std::vector<ScriptStep>& steps, std::string& error);

// Plays steps on a view as touches through the engine's touch injection.
class ScriptPlayer {
  public:
    ScriptPlayer(GameView& view, std::function<void()> stepFrame, std::function<void(const std::string&)> savePng)
        : view_(view), stepFrame_(std::move(stepFrame)), savePng_(std::move(savePng)) {}

    void run(const ScriptStep& step);
    void stepFrames(int n);

  private:
    eng::Vec2 touchPoint(const ScriptStep& step, eng::Vec2 p) const;
    // The touch point of a tap's named node; false, with one log line, when no shown node has
    // that name.
    bool targetPoint(const std::string& target, eng::Vec2& point) const;

    GameView& view_;
    std::function<void()> stepFrame_;
    std::function<void(const std::string&)> savePng_;
};

}  // namespace runner
