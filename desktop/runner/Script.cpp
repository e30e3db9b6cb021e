/*
 * Turns a JSON array into ScriptStep values and plays them, one call to run per step, as touches
 * on the engine's event dispatcher. parseScript checks shapes and ranges up front, so run can
 * divide by step.moves without a test of its own. Coordinates pass through touchPoint, while a tap
 * on a name goes through targetPoint, which looks the node up only when the step runs. Frames
 * advance solely through the stepFrame_ callback, from inside steps that carry a frame count.
 */
#include "desktop/runner/Script.h"

#include "desktop/runner/LevelPoints.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "play/view/GameView.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace runner {

namespace {

using rapidjson::Value;

// Expects a flat array of exactly 2 × count numbers, x before y. The whole array is checked before
// the first write, so `out` is untouched on failure, and the 1e7 limit keeps the casts to float in
// range.
bool readPoints(const Value& v, int count, eng::Vec2* out) {
    if (!v.IsArray() || v.Size() != static_cast<rapidjson::SizeType>(2 * count)) return false;
    for (const Value& item : v.GetArray()) {
        if (!item.IsNumber() || !std::isfinite(item.GetDouble()) || std::fabs(item.GetDouble()) > 1e7) return false;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = eng::Vec2(static_cast<float>(v[2 * i].GetDouble()), static_cast<float>(v[2 * i + 1].GetDouble()));
    }
    return true;
}

// A missing key succeeds and leaves `out` at the caller's default, so a stroke without "moves"
// keeps 8. A present value must be an integer from `low` to 1000000; 3.0 is refused because
// RapidJSON stores it as a double.
bool readCount(const Value& object, const char* key, int low, int& out) {
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return true;
    if (!it->value.IsInt() || it->value.GetInt() < low || it->value.GetInt() > 1000000) return false;
    out = it->value.GetInt();
    return true;
}

}  // namespace

// Steps are appended as they pass, so after a failure `steps` still holds those before the faulty
// one. The step number in `error` counts from 0.
bool parseScript(const Value& script, std::vector<ScriptStep>& steps, std::string& error) {
    if (!script.IsArray()) {
        error = "the script is not an array of steps";
        return false;
    }
    struct Action {
        const char* key;
        ScriptStep::Kind kind;
        int points;  // numbers expected: 2 × points; 0 for the others
    };
    static const Action actions[] = {
        {"stroke", ScriptStep::Kind::Stroke, 2}, {"throw", ScriptStep::Kind::Throw, 1},
        {"down", ScriptStep::Kind::Down, 1},     {"move", ScriptStep::Kind::Move, 1},
        {"up", ScriptStep::Kind::Up, 1},         {"tap", ScriptStep::Kind::Tap, 1},
        {"cancel", ScriptStep::Kind::Cancel, 0}, {"png", ScriptStep::Kind::Png, 0},
    };
    for (rapidjson::SizeType i = 0; i < script.Size(); ++i) {
        const Value& item = script[i];
        auto fail = [&](const std::string& why) {
            error = "step " + std::to_string(i) + ": " + why;
            return false;
        };
        if (!item.IsObject()) return fail("not an object");
        ScriptStep step;
        const Action* action = nullptr;
        // Walks the whole table even after a match, to catch a step with two actions. "frames" is
        // not in the table because it is also an option of stroke and throw; it counts as the
        // action only when no other is found.
        for (const Action& a : actions) {
            if (!item.HasMember(a.key)) continue;
            if (action) return fail(std::string("both \"") + action->key + "\" and \"" + a.key + "\"");
            action = &a;
        }
        std::set<std::string> allowed{"view"};
        if (!action) {
            if (!item.HasMember("frames")) return fail("no action");
            step.kind = ScriptStep::Kind::Frames;
            allowed.insert("frames");
        } else {
            step.kind = action->kind;
            allowed.insert(action->key);
            const Value& v = item[action->key];
            eng::Vec2 points[2];
            // A non-empty target is what later tells run to look up a node; in this form the
            // points stay at their defaults.
            if (step.kind == ScriptStep::Kind::Tap && v.IsString()) {
                if (v.GetStringLength() == 0) return fail("\"tap\" takes 2 numbers or a button's name");
                step.target = v.GetString();
            } else if (step.kind == ScriptStep::Kind::Tap && !readPoints(v, 1, points)) {
                return fail("\"tap\" takes 2 numbers or a button's name");
            } else if (action->points > 0 && step.kind != ScriptStep::Kind::Tap && !readPoints(v, action->points, points))
                return fail(std::string("\"") + action->key + "\" takes " + std::to_string(2 * action->points) +
                            " numbers");
            step.a = points[0];
            step.b = points[1];
            // The type test comes first because RapidJSON's getters require a value of the
            // matching type.
            if (step.kind == ScriptStep::Kind::Cancel && !(v.IsBool() && v.GetBool()))
                return fail("\"cancel\" takes true");
            if (step.kind == ScriptStep::Kind::Png) {
                if (!v.IsString() || v.GetStringLength() == 0) return fail("\"png\" takes a file name");
                step.file = v.GetString();
            }
            if (step.kind == ScriptStep::Kind::Stroke || step.kind == ScriptStep::Kind::Throw) allowed.insert("frames");
            if (step.kind == ScriptStep::Kind::Stroke) allowed.insert("moves");
        }
        // Runs once the action has settled the allowed keys: {"tap": [1, 2], "frames": 3} fails
        // here on "frames", while the same key passes with "throw".
        for (auto m = item.MemberBegin(); m != item.MemberEnd(); ++m) {
            if (!allowed.count(m->name.GetString())) return fail(std::string("unknown key \"") + m->name.GetString() + "\"");
        }
        if (!readCount(item, "frames", 0, step.frames)) return fail("\"frames\" takes a whole number from 0");
        // The lower bound of 1 keeps the divisions by step.moves in run away from zero.
        if (!readCount(item, "moves", 1, step.moves)) return fail("\"moves\" takes a whole number from 1");
        if (auto view = item.FindMember("view"); view != item.MemberEnd()) {
            if (!view->value.IsBool()) return fail("\"view\" takes true or false");
            step.viewPoints = view->value.GetBool();
        }
        steps.push_back(step);
    }
    return true;
}

// Level points go to view coordinates first, view points skip that conversion. Callers convert
// anew for each touch, so a level point follows the view as it stands at that moment.
eng::Vec2 ScriptPlayer::touchPoint(const ScriptStep& step, eng::Vec2 p) const {
    return viewToTouch(view_, step.viewPoints ? p : levelToView(view_, p));
}

namespace {

// The first shown node named `name` below `from` (depth first, in child order).
const eng::Node* findShown(const eng::Node* from, const std::string& name) {
    for (const eng::Node* child : from->children()) {
        // A hidden node takes its whole subtree out of the search.
        if (!child->isVisible()) continue;
        if (child->name() == name) return child;
        if (const eng::Node* found = findShown(child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// Each part of the name is searched at any depth below the node found for the part before. There
// is no backtracking: "a.b" fails if the first shown "a" has no shown "b", even when a later "a"
// has one.
bool ScriptPlayer::targetPoint(const std::string& target, eng::Vec2& point) const {
    const eng::Node* node = eng::Director::instance()->runningScene();
    if (!node) node = &view_;
    for (size_t start = 0; node && start <= target.size();) {
        // Without a further dot, find gives npos and min turns it into the end of the string. For
        // "powerUpStore.use" `dot` is 12, then 16, and `start` becomes 17, which ends the loop.
        const size_t dot = std::min(target.find('.', start), target.size());
        node = findShown(node, target.substr(start, dot - start));
        start = dot + 1;
    }
    if (!node) {
        eng::log("level_runner: the script's tap on \"%s\": nothing of that name is shown", target.c_str());
        return false;
    }
    const eng::Size size = node->contentSize();
    point = node->convertToWorldSpace(eng::Vec2(0.5f * size.width, 0.5f * size.height));
    return true;
}

void ScriptPlayer::stepFrames(int n) {
    for (int i = 0; i < n; ++i) stepFrame_();
}

void ScriptPlayer::run(const ScriptStep& step) {
    eng::EventDispatcher* touches = eng::EventDispatcher::instance();
    switch (step.kind) {
        case ScriptStep::Kind::Frames:
            stepFrames(step.frames);
            break;
        case ScriptStep::Kind::Stroke: {
            touches->touchBegan(touchPoint(step, step.a));
            int stepped = 0;
            for (int i = 1; i <= step.moves; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(step.moves);
                // The last move lands exactly on the second point.
                const eng::Vec2 p = i == step.moves ? step.b : step.a + (step.b - step.a) * t;
                touches->touchMoved(touchPoint(step, p));
                // Spreads the frames over the moves by running total, so rounding never loses one:
                // 10 frames over 4 moves give totals 2, 5, 7, 10, that is 2, 3, 2 and 3 frames.
                // The product can reach 10^12, hence long long.
                const int due = static_cast<int>(static_cast<long long>(step.frames) * i / step.moves);
                stepFrames(due - stepped);
                stepped = due;
            }
            touches->touchEnded(touchPoint(step, step.b));
            break;
        }
        // Holds the touch still for step.frames frames; with 0 the press and release follow each
        // other with no frame between.
        case ScriptStep::Kind::Throw:
            touches->touchBegan(touchPoint(step, step.a));
            stepFrames(step.frames);
            touches->touchEnded(touchPoint(step, step.a));
            break;
        case ScriptStep::Kind::Down:
            touches->touchBegan(touchPoint(step, step.a));
            break;
        case ScriptStep::Kind::Move:
            touches->touchMoved(touchPoint(step, step.a));
            break;
        case ScriptStep::Kind::Up:
            touches->touchEnded(touchPoint(step, step.a));
            break;
        case ScriptStep::Kind::Cancel:
            touches->touchCancelled();
            break;
        case ScriptStep::Kind::Tap: {
            eng::Vec2 p = touchPoint(step, step.a);
            // For a named tap the point from step.a is only a placeholder that targetPoint
            // overwrites. If the name is not found, the tap is skipped and the script can go on.
            if (!step.target.empty() && !targetPoint(step.target, p)) break;
            touches->touchBegan(p);
            touches->touchEnded(p);
            break;
        }
        case ScriptStep::Kind::Png:
            savePng_(step.file);
            break;
    }
}

}  // namespace runner
