#pragma once

#include "desktop/runner/Script.h"
#include "engine/base/Types.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "play/view/GameViewDelegate.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GameView;

namespace eng {
class AudioBackend;
class LogCapture;
}  // namespace eng

namespace runner {

class HeadlessEngine;
class PlayerRecords;
class SilentSounds;

// How a level is set up for a run. The defaults are the level scene's: the power-up button shown,
// the skip button hidden, allowance 3 and unlimited restarts.
struct LevelRunSettings {
    int width = 320;
    int height = 568;
    int par = 0;
    int allowance = 3;
    int resets = -1;
    uint32_t seed = 1;  // of the engine's shared random engine
    bool powerUp = true;
    bool skip = false;
    bool bloodOff = false;
    // A level descriptor of that world and position, as the level scene gives the view.
    bool hasWorld = false;
    int world = 0;
    int index = 0;
    int stars = -1;
    bool next = false;
    // The page's theme, as the level scene shows the level (with a world); off, the first theme.
    bool pageTheme = false;
    // Drawing every frame, as the engine does; off, the view's frame loop runs without the render pass.
    bool draw = false;
    // The headless engine (its GL context, shaders and loaded pictures) kept for the next run of
    // the same size, as the level tools' thousands of trials need; off, each run is a fresh launch.
    bool reuseEngine = false;
};

// What the player's strokes and throws changed, from the view's state: two runs at the same frame
// with equal signatures were changed alike.
struct EffectSignature {
    int ropes = 0;                  // ropes still in the world
    int bodies = 0;                 // level bodies (pieces and characters' parts left out)
    std::map<int, int> pieces;      // bodies by element index
    int triggered = 0;              // bodies triggered (bombs set off, breakables hit)
    int hitsLeft = 0;               // hits left of bodies that take several
    std::vector<int> killed;        // element indexes of the killed characters
    int flipped = 0;                // switches flipped

    bool operator==(const EffectSignature& o) const;
    bool operator!=(const EffectSignature& o) const { return !(*this == o); }
    // The kinds of change from `before` to this: "rope", "split", "removed", "trigger", "hit",
    // "kill", "switch" (empty: nothing changed).
    std::vector<std::string> changesFrom(const EffectSignature& before) const;
};

// A character of the level and its fate so far.
struct VictimState {
    int index = 0;
    std::string kind;  // "enemy", "hostage" or "heroBody"
    bool armed = false;
    bool killed = false;
    eng::Vec2 torso;   // level points
    eng::Vec2 head;
};

// One programmatic run of a level over the real play view, headless: steps of the runner's script
// played as touches, frames stepped one at a time, the outcome read as the delegate hears it.
// Needs the engine's file roots set (`RunFolders`); one run at a time in a process (the engine
// serves the last one made; a run made while another lives logs so).
class LevelRun {
  public:
    struct Hooks {
        GameViewDelegate* listener = nullptr;          // also told every delegate call
        std::unique_ptr<eng::AudioBackend> sounds;     // none: every sound plays silently
        std::function<void()> beforeFrame;             // around each engine frame
        std::function<void()> afterFrame;
        std::function<void(const std::string&)> png;   // a script's png step
    };

    LevelRun(const rapidjson::Value& level, const LevelRunSettings& settings);
    LevelRun(const rapidjson::Value& level, const LevelRunSettings& settings, Hooks hooks);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool ok() const { return view_ != nullptr; }

    void run(const ScriptStep& step);
    void run(const std::vector<ScriptStep>& steps);
    void stepFrames(int n);
    // Steps until `done` answers true after a frame, at most `limit` frames; whether it did.
    bool stepUntil(int limit, const std::function<bool()>& done);

    int frames() const { return frames_; }
    GameView& view() const { return *view_; }

    // The outcome as the delegate heard it.
    int completeCount() const { return completeCount_; }
    int completeFrame() const { return completeFrame_; }  // −1: not won
    int needsResetCount() const { return needsResetCount_; }
    int needsResetFrame() const { return needsResetFrame_; }
    int strokesUsed() const;
    int shotCount() const;
    int killCount() const;
    int starCount() const;
    bool throwingLevel() const;
    std::vector<VictimState> victims() const;
    // A hostage or the hero's own body killed.
    bool protectedVictimLost() const;
    EffectSignature effects() const;
    // Whether every body of the level is slower than `speed` (level points a frame), the bodies of
    // the elements in `except` left out.
    bool atRest(float speed, const std::vector<int>& except) const;
    // Level points (y up) of view points and back.
    eng::Vec2 toLevel(eng::Vec2 viewPoint) const;

    // Log lines written since the run began (the level's own, the reader's among them).
    std::vector<std::string> logLines() const;

  private:
    class Delegate;

    void frame();

    LevelRunSettings settings_;
    Hooks hooks_;
    std::unique_ptr<eng::LogCapture> log_;
    HeadlessEngine* engine_ = nullptr;  // owned unless kept for the next run
    std::unique_ptr<HeadlessEngine> ownEngine_;
    std::unique_ptr<Delegate> delegate_;
    std::unique_ptr<ScriptPlayer> player_;
    std::unique_ptr<PlayerRecords> records_;  // destroyed after the view
    WorldDescriptor world_;
    LevelDescriptor levelDescriptor_, nextDescriptor_;
    GameView* view_ = nullptr;  // retained
    SilentSounds* silentSounds_ = nullptr;  // owned by the audio engine; none with `Hooks::sounds`
    int frames_ = 0;
    int completeCount_ = 0, completeFrame_ = -1, needsResetCount_ = 0, needsResetFrame_ = -1;
};

}  // namespace runner
