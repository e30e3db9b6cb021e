// A laid-out play view for the level's outcome, its buttons, lives and restarts: a theme of plain
// colours, a delegate that writes each call into the log (so that its place among the porting
// bridge's lines shows), and a recording audio back end that knows the sounds these rules play.
#pragma once

#include "LevelViewFixture.h"

#include "core/input/InteractionsManager.h"
#include "engine/base/Log.h"

#include <string>
#include <vector>

namespace outcome_test {

using namespace level_test;

class LoggingDelegate : public GameViewDelegate {
  public:
    void gameViewLevelComplete(GameView*) override { note(Call::LevelComplete); }
    void gameViewQuit(GameView*) override { note(Call::Quit); }
    void gameViewReset(GameView*) override { note(Call::Reset); }
    void gameViewDidReset(GameView*) override { note(Call::DidReset); }
    void gameViewGameOver(GameView*) override { note(Call::GameOver); }
    void gameViewNeedsReset(GameView*) override { note(Call::NeedsReset); }

    int count(Call call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == nameOf(call);
        return n;
    }
    std::vector<std::string> calls;

  private:
    void note(Call call) {
        calls.push_back(nameOf(call));
        eng::log("delegate %s", nameOf(call));
    }
};

// The sounds of the outcome, the restart and the removal queue.
inline const char* const kOutcomeSounds[] = {"quobrint-gameover-1.ogg",  "restart.ogg", "Poum-2.ogg",
                                             "varlesk-blockbreak-3.ogg", "bomb.ogg",    "blood-01.ogg"};

template <int Width, int Height>
class OutcomeViewOf : public LevelViewOf<Width, Height> {
  protected:
    using Base = LevelViewOf<Width, Height>;
    using Base::view;

    void SetUp() override {
        Base::SetUp();
        auto backend = std::make_unique<eng::RecordingAudioBackend>();
        audio = backend.get();
        for (const char* file : kOutcomeSounds) audio->addSound(file, 0.1f);
        eng::AudioEngine::useBackend(std::move(backend));
        InteractionsManager::sharedInstance()->ignoreCount = 0;
        theme = markedTheme();
        theme->menuTextColor = Color4F(1, 1, 1, 1);
        theme->iconColor = Color4F(1, 1, 1, 1);
        theme->buttonColor = Color4F(0, 0, 1, 1);
        theme->highlightColor = Color4F(1, 1, 0, 1);
        view->delegate = &delegate;
        beforeStart();
        Base::start(theme.get());
    }
    // Runs before the theme and the layout: a test's own pictures go in here.
    virtual void beforeStart() {}
    void TearDown() override {
        view->delegate = nullptr;
        Base::TearDown();
        InteractionsManager::sharedInstance()->ignoreCount = 0;
    }

    // How often a sound was started.
    int played(const std::string& file) const {
        int n = 0;
        for (const std::string& call : audio->calls())
            n += call.rfind("start ", 0) == 0 && call.find(file) != std::string::npos;
        return n;
    }
    // The position among the log lines of the first line holding `fragment`, or -1.
    int lineOf(const std::string& fragment) {
        const std::vector<std::string> lines = this->logs().lines();
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(fragment) != std::string::npos) return static_cast<int>(i);
        }
        return -1;
    }
    int blocks() const { return InteractionsManager::sharedInstance()->ignoreCount; }

    LoggingDelegate delegate;
    eng::RecordingAudioBackend* audio = nullptr;
    std::unique_ptr<Theme> theme;
};

using OutcomeView = OutcomeViewOf<440, 570>;

// Level documents: a fixed floor and, optionally, a box above it.
inline std::string floorOnly() {
    return R"({"poly": [{"t": 0, "ce": [0, 250], "p": [[-220, -20, 220, -20, 220, 20, -220, 20]], "f": true,
               "v": [0, 0], "i": 0}]})";
}
inline std::string floorAndBox() {
    return R"({"poly": [{"t": 0, "ce": [0, 250], "p": [[-220, -20, 220, -20, 220, 20, -220, 20]], "f": true,
                "v": [0, 0], "i": 0},
               {"t": 0, "ce": [0, 200], "p": [[-20, -20, 20, -20, 20, 20, -20, 20]],
                "tp": {"p": [-20, -20, 20, -20, 20, 20, -20, 20]}, "v": [0, 0], "i": 1}]})";
}

}  // namespace outcome_test
