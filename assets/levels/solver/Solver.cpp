#include "assets/levels/solver/Solver.h"

#include "assets/levels/solver/ButtonRule.h"
#include "assets/levels/solver/Candidates.h"
#include "desktop/runner/LevelRun.h"
#include "play/elements/CuttableRope.h"
#include "play/view/GameView.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

namespace solver {

namespace {

// Bodies slower than this (level points a frame) for this many frames in a row are at rest.
constexpr float kRestSpeed = 0.05f;
constexpr int kRestRun = 10;
// A throw's effect is read this many frames after it (a star crosses the level in fewer).
constexpr int kThrowFlight = 60;
// Samples of the timing over the motion of the elements that move, every so many frames.
constexpr int kTimingStep = 10;
constexpr int kTimingSamples = 12;

std::string key(const runner::EffectSignature& e) {
    std::ostringstream s;
    s << e.ropes << '/' << e.bodies << '/' << e.triggered << '/' << e.hitsLeft << '/' << e.flipped << '|';
    for (const auto& [index, count] : e.pieces) s << index << ':' << count << ',';
    s << '|';
    for (int k : e.killed) s << k << ',';
    return s.str();
}

struct Outcome {
    bool won = false;
    int winFrame = -1;
    int lastMoveFrame = 0;
    int stars = 0;
    runner::EffectSignature after;  // right after the last move (a throw's: after its flight)
    bool changed = true;            // the last move changed something
};

class Search {
  public:
    Search(const rapidjson::Value& level, const SolverOptions& o, Report& r) : level_(level), o_(o), r_(r) {
        // The life row is widest at the search's par: a stroke clear of it is clear at any par.
        if (o_.clearOfButtons) buttons_ = buttonBoxes(level_, o_.world, o_.index, o_.maxMoves);
    }

    bool underButton(const Moves& moves) const {
        for (const Move& m : moves) {
            for (const LevelBox& b : buttons_) {
                if (passesUnder(m, b)) return true;
            }
        }
        return false;
    }

    runner::LevelRunSettings settings(const Screen& s, uint32_t seed, int par) const {
        runner::LevelRunSettings set;
        set.width = s.width;
        set.height = s.height;
        set.seed = seed;
        set.par = par;
        set.hasWorld = o_.world >= 0;
        set.world = std::max(o_.world, 0);
        set.index = o_.index;
        set.reuseEngine = true;
        return set;
    }

    bool budgetLeft() const { return r_.frames < o_.frameBudget; }

    // Plays the moves from the level's start; stops early once the last move changed nothing.
    // `window`: frames after the last move the win may take (the options' `winWithin` when 0).
    Outcome play(const Moves& moves, const Screen& s, uint32_t seed, int par, bool untilWin, int window = 0) {
        if (window <= 0) window = o_.winWithin;
        Outcome out;
        if (moves.empty()) return out;
        Moves prefix(moves.begin(), moves.end() - 1);
        // A throw is compared with the same frames without it (one run at a time: this one first).
        runner::EffectSignature still;
        if (moves.back().isThrow) {
            runner::LevelRun without(level_, settings(s, seed, par));
            without.run(scriptSteps(prefix));
            without.stepFrames(moves.back().wait + kThrowFlight);
            still = without.effects();
            r_.frames += without.frames();
        }
        runner::LevelRun run(level_, settings(s, seed, par));
        ++r_.trials;
        if (!run.ok()) return finish(run, out);
        run.run(scriptSteps(prefix));
        run.stepFrames(moves.back().wait);
        const runner::EffectSignature before = run.effects();
        Move last = moves.back();
        last.wait = 0;
        run.run(scriptSteps({last}));
        out.lastMoveFrame = run.frames();
        if (last.isThrow) {
            run.stepUntil(kThrowFlight, [&] { return run.completeCount() > 0; });
            if (run.completeCount() == 0) {
                run.stepFrames(kThrowFlight - (run.frames() - out.lastMoveFrame));
                out.after = run.effects();
                out.changed = out.after != still;
            } else {
                out.after = run.effects();
            }
        } else {
            out.after = run.effects();
            out.changed = out.after != before;
        }
        if (!out.changed || !untilWin) return finish(run, out);
        run.stepUntil(out.lastMoveFrame + window - run.frames(), [&] {
            return run.completeCount() > 0 || run.needsResetCount() > 0 || run.protectedVictimLost();
        });
        const int used = run.throwingLevel() ? run.shotCount() : run.strokesUsed();
        out.won = run.completeCount() > 0 && !run.protectedVictimLost() && used == static_cast<int>(moves.size()) &&
                  run.completeFrame() - out.lastMoveFrame <= window;
        out.winFrame = run.completeFrame();
        out.stars = out.won ? run.starCount() : 0;
        return finish(run, out);
    }

    bool wins(const Moves& moves, const Screen& s, uint32_t seed = 1, int window = 0) {
        return play(moves, s, seed, static_cast<int>(moves.size()), true, window).won;
    }

    // Not won and nothing lost without input; at rest early with no kill and no body leaving.
    bool gates() {
        runner::LevelRun idle(level_, settings(o_.acceptScreens.front(), o_.seeds[0], 1));
        if (!idle.ok()) return reject("the level cannot be played");
        const runner::EffectSignature start = idle.effects();
        const std::set<int> moving(o_.moving.begin(), o_.moving.end());
        int restingSince = -1;
        while (idle.frames() < o_.restWithin + kRestRun) {
            idle.stepFrames(1);
            const runner::EffectSignature now = idle.effects();
            if (idle.completeCount() > 0) return rejectAfter(idle, "won without input");
            if (!now.killed.empty()) return rejectAfter(idle, "a character dies without input");
            for (const auto& [index, count] : start.pieces) {
                auto it = now.pieces.find(index);
                if (!moving.count(index) && (it == now.pieces.end() || it->second < count))
                    return rejectAfter(idle, "a body leaves without input");
            }
            if (idle.atRest(kRestSpeed, o_.moving)) {
                if (restingSince < 0) restingSince = idle.frames();
                if (idle.frames() - restingSince + 1 >= kRestRun) break;
            } else {
                restingSince = -1;
            }
        }
        if (restingSince < 0 || restingSince > o_.restWithin || idle.frames() - restingSince + 1 < kRestRun)
            return rejectAfter(idle, "not at rest within " + std::to_string(o_.restWithin) + " frames");
        r_.restFrames = restingSince;
        idle.stepUntil(o_.idleFrames - idle.frames(),
                       [&] { return idle.completeCount() > 0 || idle.protectedVictimLost(); });
        if (idle.completeCount() > 0) return rejectAfter(idle, "won without input");
        if (idle.protectedVictimLost()) return rejectAfter(idle, "a hostage or the hero's body dies without input");
        r_.frames += idle.frames();
        return true;
    }

    // Wins at every screen and seed, every near variant wins, and enough of the wide ones.
    bool robust(const Moves& moves, int window = 0) {
        const Screen& first = o_.acceptScreens.front();
        const std::vector<Moves> near = variants(moves, o_.nearDistance, o_.nearWaits);
        std::vector<std::string> won;
        // The cheapest and likeliest failures first.
        int nearWon = 0;
        for (const Screen& s : o_.nearScreens) {
            for (const Moves& v : near) {
                if (!wins(v, s, 1, window)) {
                    r_.nearShare = static_cast<double>(nearWon) / static_cast<double>(near.size() * o_.nearScreens.size());
                    return false;
                }
                ++nearWon;
            }
        }
        r_.nearShare = 1.0;
        for (const Screen& s : o_.acceptScreens) {
            if (!wins(moves, s, 1, window)) return false;
            won.push_back(std::to_string(s.width) + "x" + std::to_string(s.height));
        }
        if (!wins(moves, first, o_.seeds[1], window)) return false;
        r_.wideShare = 1.0;
        if (o_.wideVariants) {
            const std::vector<Moves> wide = variants(moves, o_.wideDistance, o_.wideWaits);
            const size_t needed = static_cast<size_t>(std::ceil(o_.wideShare * static_cast<double>(wide.size())));
            size_t wideWon = 0, tried = 0;
            for (const Moves& v : wide) {
                ++tried;
                if (wins(v, first, 1, window)) ++wideWon;
                if (wideWon + (wide.size() - tried) < needed) {
                    r_.wideShare = static_cast<double>(wideWon) / static_cast<double>(wide.size());
                    return false;
                }
            }
            r_.wideShare = wide.empty() ? 1.0 : static_cast<double>(wideWon) / static_cast<double>(wide.size());
        }
        r_.screensWon = won;
        return true;
    }

    // Every sequence of `length` moves, depth first; true once one wins robustly.
    bool deepen(int length) {
        std::vector<std::set<std::string>> seen(static_cast<size_t>(length));
        return next({}, length, seen);
    }

    bool complete() const { return complete_; }
    // A search found the fewest moves only with a stroke or throw under a button.
    bool wonUnderButton() const { return wonUnderButton_; }

    // Cut-all with the level's par: every cuttable rope cut, then every living enemy slashed or
    // thrown at, `cutAllGap` frames apart, until the level is won or par + 3 moves are used; then
    // the level is waited out.
    void cutAll(int par) {
        runner::LevelRun run(level_, settings(o_.acceptScreens.front(), o_.seeds[0], par));
        if (!run.ok()) {
            finish(run, Outcome());
            return;
        }
        run.stepFrames(std::max(r_.restFrames, 0));
        int ropes = 0;
        for (const CuttableRope* rope : run.view().ropes) ropes += rope->isCuttable ? 1 : 0;
        auto ended = [&] { return run.completeCount() > 0 || run.needsResetCount() > 0 || run.protectedVictimLost(); };
        int ropesCut = 0;
        while (r_.cutAllMoves < par + 3 && !ended()) {
            Move m;
            const bool cutting = ropesCut < ropes;
            if (!nextCutAllMove(run, cutting, m)) break;
            run.run(scriptSteps({m}));
            ++r_.cutAllMoves;
            ropesCut += cutting ? 1 : 0;
            run.stepUntil(o_.cutAllGap, ended);
        }
        run.stepUntil(o_.waitOut, ended);
        r_.cutAllWon = run.completeCount() > 0 && !run.protectedVictimLost();
        r_.cutAllThreeStars = r_.cutAllWon && run.starCount() == 3;
        finish(run, Outcome());
    }

    // Each plain move alone at the first frame of rest, with the level's par, the level waited out.
    void plainTries(int par) {
        Moves plain;
        {
            runner::LevelRun probe(level_, settings(o_.acceptScreens.front(), o_.seeds[0], par));
            probe.stepFrames(std::max(r_.restFrames, 0));
            plain = plainMoves(probe);
            r_.frames += probe.frames();
        }
        r_.plainTries = static_cast<int>(plain.size());
        for (Move m : plain) {
            m.wait = std::max(r_.restFrames, 0);
            const Outcome out = play({m}, o_.acceptScreens.front(), o_.seeds[0], par, true, o_.waitOut);
            if (out.won && out.stars == 3) ++r_.plainThreeStarWins;
        }
    }

    bool reject(const std::string& why) {
        r_.rejection = why;
        return false;
    }

  private:
    bool rejectAfter(runner::LevelRun& run, const std::string& why) {
        r_.frames += run.frames();
        return reject(why);
    }

    Outcome finish(runner::LevelRun& run, Outcome out) {
        r_.frames += run.frames();
        return out;
    }

    bool next(const Moves& prefix, int length, std::vector<std::set<std::string>>& seen) {
        const Screen& first = o_.acceptScreens.front();
        const int searchPar = o_.maxMoves;
        // The wait before the next move: the start's rest, or the rest after the last move.
        int wait = 0;
        {
            runner::LevelRun base(level_, settings(first, o_.seeds[0], searchPar));
            base.run(scriptSteps(prefix));
            if (prefix.empty()) {
                wait = r_.restFrames;
                base.stepFrames(wait);
            } else {
                int still = 0;
                while (wait < o_.restWithin && still < kRestRun) {
                    base.stepFrames(1);
                    ++wait;
                    still = base.atRest(kRestSpeed, o_.moving) ? still + 1 : 0;
                }
            }
            r_.frames += base.frames();
            if (base.completeCount() > 0 || base.needsResetCount() > 0 || base.protectedVictimLost()) return false;
        }
        const bool lastMove = static_cast<int>(prefix.size()) + 1 == length;
        std::vector<int> waits = {wait};
        if (!o_.moving.empty()) {
            for (int k = 1; k < kTimingSamples; ++k) waits.push_back(wait + k * kTimingStep);
        }
        for (int w : waits) {
            // The candidates as the level stands then; this run ends before the trials start (one
            // run at a time in a process).
            // The player's plain moves come first and are waited out: a slow win by one of them
            // is still the fewest moves.
            Moves candidates;
            size_t plainCount = 0;
            {
                runner::LevelRun base(level_, settings(first, o_.seeds[0], searchPar));
                base.run(scriptSteps(prefix));
                base.stepFrames(w);
                if (o_.playerTries) candidates = plainMoves(base);
                plainCount = candidates.size();
                const Moves more = candidateMoves(base);
                candidates.insert(candidates.end(), more.begin(), more.end());
                r_.frames += base.frames();
            }
            for (size_t k = 0; k < candidates.size(); ++k) {
                Move m = candidates[k];
                const bool under = underButton({m});
                const int window = k < plainCount ? std::max(o_.winWithin, o_.waitOut) : o_.winWithin;
                if (!budgetLeft()) {
                    complete_ = false;
                    return false;
                }
                m.wait = w;
                Moves trial = prefix;
                trial.push_back(m);
                const Outcome out = play(trial, first, o_.seeds[0], lastMove ? length : searchPar, lastMove, window);
                if (!out.changed) continue;
                if (lastMove) {
                    if (out.won && robust(trial, window)) {
                        // The fewest moves, but a stroke under a button: one of the same count
                        // that stays clear is looked for.
                        if (underButton(trial)) {
                            wonUnderButton_ = true;
                            continue;
                        }
                        r_.solution = trial;
                        return true;
                    }
                    if (out.won) ++r_.fragileWins;
                    continue;
                }
                // Orders and strokes with the same effect are one; a move under a button leaves its
                // effect to a clear move that has it too.
                const std::string effect = key(out.after);
                if (seen[prefix.size()].count(effect)) continue;
                if (!under) seen[prefix.size()].insert(effect);
                if (next(trial, length, seen)) return true;
            }
        }
        return false;
    }

    const rapidjson::Value& level_;
    const SolverOptions& o_;
    Report& r_;
    std::vector<LevelBox> buttons_;
    bool complete_ = true;
    bool wonUnderButton_ = false;
};

}  // namespace

Report solveLevel(const rapidjson::Value& level, const Moves& intended, const SolverOptions& options) {
    Report r;
    Search search(level, options, r);
    if (!search.gates()) return r;
    const Screen& first = options.acceptScreens.front();
    Moves best;
    if (!intended.empty() && !search.underButton(intended) && search.wins(intended, first)) {
        if (search.robust(intended)) {
            best = intended;
            r.intendedRobust = true;
        } else {
            ++r.fragileWins;
        }
    }
    const int shortest = best.empty() ? options.maxMoves : static_cast<int>(best.size()) - 1;
    bool exhaustive = true, shorter = false;
    for (int length = 1; length <= shortest; ++length) {
        if (search.deepen(length)) {
            best = r.solution;
            shorter = true;
            break;
        }
        // The par is the true fewest moves: a level won in fewer only under a button is not kept.
        if (search.wonUnderButton()) {
            search.reject("its fewest moves pass under a button");
            return r;
        }
        if (!search.complete()) {
            exhaustive = false;
            break;
        }
    }
    r.exhaustive = exhaustive;
    if (best.empty()) {
        // Won, but never robustly: a level won by a lucky frame or pixel is not a puzzle.
        if (r.fragileWins > 0)
            search.reject("fragile: " + std::to_string(r.fragileWins) + " wins, none robust" +
                          (exhaustive ? "" : " within the budget"));
        else
            search.reject(exhaustive ? "no solution" : "no solution within the budget");
        return r;
    }
    // The intended solution's checks again: the search's may be of another.
    if (!shorter && shortest > 0 && !search.robust(best)) {
        search.reject("the solution is not robust");
        return r;
    }
    r.solution = best;
    {
        runner::LevelRun run(level, search.settings(first, options.seeds[0], static_cast<int>(best.size())));
        // Each move's effects: from just before it to just before the next (a throw's come in its
        // flight); the last one's over the flight's frames.
        runner::EffectSignature before;
        for (size_t i = 0; i < best.size(); ++i) {
            run.stepFrames(best[i].wait);
            if (i > 0) r.effects.push_back(run.effects().changesFrom(before));
            before = run.effects();
            Move now = best[i];
            now.wait = 0;
            run.run(scriptSteps({now}));
        }
        r.lastMoveFrame = run.frames();
        run.stepFrames(kThrowFlight);
        r.effects.push_back(run.effects().changesFrom(before));
        run.stepUntil(std::max(options.winWithin, options.waitOut) - kThrowFlight, [&] { return run.completeCount() > 0; });
        r.winFrame = run.completeFrame();
        r.frames += run.frames();
    }
    // The fewest moves win, but later than a level may take to end: the par is theirs, and such a
    // level is not one to keep.
    if (r.winFrame - r.lastMoveFrame > options.winWithin) {
        search.reject("won only slowly: " + std::to_string(r.winFrame - r.lastMoveFrame) + " frames after the last move");
        return r;
    }
    // The naive tries at the first frame of rest.
    {
        Moves naive;
        {
            runner::LevelRun probe(level, search.settings(first, options.seeds[0], 1));
            probe.stepFrames(r.restFrames);
            naive = naiveMoves(probe);
            r.frames += probe.frames();
        }
        int won = 0;
        for (Move m : naive) {
            m.wait = r.restFrames;
            if (search.wins({m}, first)) ++won;
        }
        r.naiveShare = naive.empty() ? 0.0 : static_cast<double>(won) / static_cast<double>(naive.size());
        if (r.naiveShare >= options.naiveCeiling && !naive.empty()) {
            search.reject("too many naive tries win");
            return r;
        }
    }
    if (options.playerTries) {
        search.plainTries(static_cast<int>(best.size()));
        search.cutAll(static_cast<int>(best.size()));
    }
    for (const Screen& s : buttonScreens()) {
        const std::vector<std::string> breaches =
            buttonBreaches(level, best, s, options.world, options.index, static_cast<int>(best.size()));
        r.buttonBreaches.insert(r.buttonBreaches.end(), breaches.begin(), breaches.end());
    }
    r.accepted = true;
    return r;
}

Report playerTries(const rapidjson::Value& level, int par, int restFrames, const SolverOptions& options) {
    Report r;
    r.restFrames = restFrames;
    Search search(level, options, r);
    search.plainTries(par);
    search.cutAll(par);
    return r;
}

void Report::writeTries(rapidjson::Value& checks, rapidjson::Document::AllocatorType& a) const {
    using rapidjson::Value;
    Value plain(rapidjson::kObjectType);
    plain.AddMember("tries", plainTries, a);
    plain.AddMember("threeStarWins", plainThreeStarWins, a);
    checks.AddMember("plain", plain, a);
    Value all(rapidjson::kObjectType);
    all.AddMember("won", cutAllWon, a);
    all.AddMember("threeStars", cutAllThreeStars, a);
    all.AddMember("moves", cutAllMoves, a);
    checks.AddMember("cutAll", all, a);
}

void Report::write(rapidjson::Value& d, rapidjson::Document::AllocatorType& a) const {
    using rapidjson::Value;
    if (accepted) {
        // The throw's flight counts in the frames after the last move.
        d.AddMember("solution", scriptDocument(solution, std::max(0, winFrame - lastMoveFrame), a), a);
        d.AddMember("winFrame", winFrame, a);
    }
    Value checks(rapidjson::kObjectType);
    checks.AddMember("accepted", accepted, a);
    if (!accepted) {
        checks.AddMember("rejection", Value(rejection.c_str(), a), a);
        checks.AddMember("fragileWins", fragileWins, a);
    }
    Value screens(rapidjson::kArrayType);
    for (const std::string& s : screensWon) screens.PushBack(Value(s.c_str(), a), a);
    checks.AddMember("screens", screens, a);
    auto share = [](double v) { return std::round(v * 1000.0) / 1000.0; };
    checks.AddMember("near", share(nearShare), a);
    checks.AddMember("wide", share(wideShare), a);
    checks.AddMember("shorterSearched", Value(exhaustive ? "exhaustive" : "within the budget", a), a);
    checks.AddMember("intendedRobust", intendedRobust, a);
    checks.AddMember("naive", share(naiveShare), a);
    checks.AddMember("restFrames", restFrames, a);
    if (accepted) {
        writeTries(checks, a);
        Value buttons(rapidjson::kObjectType);
        Value sizes(rapidjson::kArrayType);
        for (const Screen& s : buttonScreens())
            sizes.PushBack(Value((std::to_string(s.width) + "x" + std::to_string(s.height)).c_str(), a), a);
        buttons.AddMember("screens", sizes, a);
        Value breaches(rapidjson::kArrayType);
        for (const std::string& b : buttonBreaches) breaches.PushBack(Value(b.c_str(), a), a);
        buttons.AddMember("breaches", breaches, a);
        checks.AddMember("buttons", buttons, a);
    }
    Value kinds(rapidjson::kArrayType);
    for (const std::vector<std::string>& move : effects) {
        Value k(rapidjson::kArrayType);
        for (const std::string& e : move) k.PushBack(Value(e.c_str(), a), a);
        kinds.PushBack(k, a);
    }
    checks.AddMember("effects", kinds, a);
    checks.AddMember("frames", static_cast<int64_t>(frames), a);
    checks.AddMember("trials", trials, a);
    d.AddMember("checks", checks, a);
}

}  // namespace solver
