/*
 * Translates moves to and from the runner's scripts and makes slightly changed copies of them. A
 * move carries the wait before it, while a script holds waits as steps of their own, so writing
 * splits them and reading adds them up again. The steps played in a search and the script document
 * recorded from it are built separately and must keep the same stroke settings, or a recorded
 * solution would replay differently.
 */
#include "assets/levels/solver/Moves.h"

#include <cmath>

namespace solver {

namespace {

using rapidjson::Value;

Value numbers(std::initializer_list<float> list, rapidjson::Document::AllocatorType& a) {
    Value v(rapidjson::kArrayType);
    // Two decimals are enough for a level point and keep the documents short.
    for (float f : list) v.PushBack(std::round(static_cast<double>(f) * 100.0) / 100.0, a);
    return v;
}

}  // namespace

// A move with a wait of 30 becomes two steps, one with no wait a single step.
std::vector<runner::ScriptStep> scriptSteps(const Moves& moves) {
    std::vector<runner::ScriptStep> steps;
    for (const Move& m : moves) {
        if (m.wait > 0) {
            runner::ScriptStep wait;
            wait.kind = runner::ScriptStep::Kind::Frames;
            wait.frames = m.wait;
            steps.push_back(wait);
        }
        runner::ScriptStep step;
        step.kind = m.isThrow ? runner::ScriptStep::Kind::Throw : runner::ScriptStep::Kind::Stroke;
        step.a = m.a;
        step.b = m.b;
        step.frames = 0;
        step.moves = 8;
        steps.push_back(step);
    }
    return steps;
}

// PushBack and AddMember take over the values given to them, so `wait` and `step` are built anew
// each time. The result uses the allocator's memory and must not outlive it.
Value scriptDocument(const Moves& moves, int tail, rapidjson::Document::AllocatorType& a) {
    Value script(rapidjson::kArrayType);
    for (const Move& m : moves) {
        if (m.wait > 0) {
            Value wait(rapidjson::kObjectType);
            wait.AddMember("frames", m.wait, a);
            script.PushBack(wait, a);
        }
        Value step(rapidjson::kObjectType);
        if (m.isThrow) {
            step.AddMember("throw", numbers({m.a.x, m.a.y}, a), a);
        } else {
            step.AddMember("stroke", numbers({m.a.x, m.a.y, m.b.x, m.b.y}, a), a);
            step.AddMember("moves", 8, a);
        }
        step.AddMember("frames", 0, a);
        script.PushBack(step, a);
    }
    if (tail > 0) {
        Value wait(rapidjson::kObjectType);
        wait.AddMember("frames", tail, a);
        script.PushBack(wait, a);
    }
    return script;
}

// A script that cannot be parsed leaves `moves` as it was; a step refused later leaves the moves
// read up to there.
bool movesFromScript(const Value& script, Moves& moves, std::string& error) {
    std::vector<runner::ScriptStep> steps;
    if (!runner::parseScript(script, steps, error)) return false;
    moves.clear();
    int wait = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const runner::ScriptStep& s = steps[i];
        if (s.viewPoints) {
            error = "step " + std::to_string(i) + " is in view points";
            return false;
        }
        if (s.kind == runner::ScriptStep::Kind::Frames) {
            // Waits in a row add up: 10 and 20 before a stroke give it a wait of 30. Waits after
            // the last move are dropped, which is where a document's tail goes.
            wait += s.frames;
            continue;
        }
        if (s.kind != runner::ScriptStep::Kind::Stroke && s.kind != runner::ScriptStep::Kind::Throw) {
            error = "step " + std::to_string(i) + " is neither a wait, a stroke nor a throw";
            return false;
        }
        Move m;
        m.isThrow = s.kind == runner::ScriptStep::Kind::Throw;
        m.a = s.a;
        m.b = s.b;
        m.wait = wait;
        // The frames a stroke or throw takes come before the next step.
        wait = s.frames;
        moves.push_back(m);
    }
    return true;
}

std::vector<Moves> variants(const Moves& moves, float distance, const std::vector<int>& waitChanges) {
    std::vector<Moves> out;
    // Keeps the diagonal shifts as long as the straight ones: a distance of 10 gives 7.07 on each
    // axis.
    const float d = distance / std::sqrt(2.0f);
    const eng::Vec2 directions[8] = {{distance, 0}, {d, d},   {0, distance}, {-d, d},
                                     {-distance, 0}, {-d, -d}, {0, -distance}, {d, -d}};
    for (size_t i = 0; i < moves.size(); ++i) {
        for (const eng::Vec2& step : directions) {
            // `end` 0 shifts both ends, 1 only a, 2 only b. A stroke thus gives 24 shifted copies,
            // a throw 8.
            const int ends = moves[i].isThrow ? 1 : 3;
            for (int end = 0; end < ends; ++end) {
                Moves v = moves;
                if (end != 2) v[i].a = v[i].a + step;
                if (end != 1 && !moves[i].isThrow) v[i].b = v[i].b + step;
                out.push_back(v);
            }
        }
        for (int f : waitChanges) {
            // A change that would take the wait below 0 is left out, not cut to 0: a wait of 5 has
            // no variant for -10. The number of variants therefore depends on the moves.
            if (moves[i].wait + f < 0) continue;
            Moves v = moves;
            v[i].wait += f;
            out.push_back(v);
        }
    }
    return out;
}

}  // namespace solver
