#pragma once

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/Log.h"
#include "play/view/GameViewDelegate.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace runner {

// One thing that happened during a run, with the frames stepped before it.
struct RunEvent {
    int frame = 0;
    std::string kind;  // "delegate", "bridge", "sound" or "log"
    std::string text;
};

// Everything a run reports, in the order it happened: log lines (the porting bridge's among
// them), delegate calls and started sounds. The frame is set by whoever steps the frames.
class EventRecorder {
  public:
    EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Takes the log lines written since the last call.
    void collectLog();
    // Writes `folder` as `name` in every event text from now on, so that the run's own folders
    // (a fresh temporary one by default) do not change the output.
    void nameFolder(const std::string& folder, const std::string& name);
    void add(const std::string& kind, const std::string& text);

    int frame = 0;
    std::vector<RunEvent> events;

  private:
    std::string named(std::string text) const;

    eng::LogCapture log_{true};
    std::vector<std::pair<std::string, std::string>> folders_;
};

// A GameViewDelegate that records every call it gets.
class RecordingDelegate : public GameViewDelegate {
  public:
    explicit RecordingDelegate(EventRecorder& recorder) : recorder_(recorder) {}
    void gameViewDidLayout(GameView*) override { record(Call::DidLayout); }
    void gameViewDidSlice(GameView*) override { record(Call::DidSlice); }
    void gameViewLevelComplete(GameView*) override { record(Call::LevelComplete); }
    void gameViewQuit(GameView*) override { record(Call::Quit); }
    void gameViewReset(GameView*) override { record(Call::Reset); }
    void gameViewDidReset(GameView*) override { record(Call::DidReset); }
    void gameViewGameOver(GameView*) override { record(Call::GameOver); }
    void gameViewNeedsReset(GameView*) override { record(Call::NeedsReset); }

  private:
    void record(Call call) { recorder_.add("delegate", nameOf(call)); }
    EventRecorder& recorder_;
};

// The recording audio back end with every sound name playable (no sound files are shipped);
// each started sound is recorded.
class RecordingSounds : public eng::RecordingAudioBackend {
  public:
    explicit RecordingSounds(EventRecorder& recorder) : recorder_(recorder) {}
    bool load(const std::string& path) override;
    bool start(int id, const std::string& path, bool loop, float volume) override;

  private:
    EventRecorder& recorder_;
};

}  // namespace runner
