// One frame of a mini game's own work, `gameLogic` then `drawGame` (CPU, without the engine's
// rendering), over 10,000 frames of scripted play on a 1080 × 1920 headless view: the flip hero
// climbing with a shot every 10 frames (its bullets topped up), the flappy bullet flying through
// the gaps (it flaps whenever it sinks to just above the lower pipe of the gap ahead). Only frames
// in play are timed: a run that ends (a hit, a game over) is replaced at once by a new one, started
// with a tap, outside the timing. Counters: p50, p95 and max in microseconds a frame, the frames
// timed, the restarts, and for flappy the pairs passed.

#include <benchmark/benchmark.h>

#include "core/localization/LocalizationManager.h"
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"
#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flappy/FlappyPipe.h"
#include "minigames/flip/FlipGameView.h"
#include "support/Samples.h"
#include "themes/manager/ThemeManager.h"

#include <memory>

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kFrames = 10000;

// The engine, the metrics, a silent audio back end and the strings, for one benchmark.
struct Stage {
    Stage() : session(kWidth, kHeight) {
        if (!session.ok()) return;
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        eng::AudioEngine::useBackend(std::make_unique<eng::RecordingAudioBackend>());
        if (!LocalizationManager::_instance) LocalizationManager::_instance = new LocalizationManager("en", "");
    }
    ~Stage() { eng::AudioEngine::end(); }
    eng::testkit::HeadlessSession session;
};

template <typename View>
View* startView(Stage& stage) {
    View* view = View::create();
    if (!view) return nullptr;
    stage.session.scene()->addChild(view);
    view->pauseDisplayStack();
    view->setTheme(ThemeManager::sharedInstance()->themeForType(0));
    view->newGame();
    return view;
}

// The view on the stage with the shared random engine seeded, or null with the benchmark skipped.
template <typename View>
View* startOrSkip(benchmark::State& state, Stage& stage, const char* missing) {
    if (!stage.session.ok()) {
        state.SkipWithError("no headless GL view");
        return nullptr;
    }
    eng::SharedRandom::seed(11);
    View* view = startView<View>(stage);
    if (!view) state.SkipWithError(missing);
    return view;
}

// One timed frame of the game's own work; autoreleased objects are let go now and then.
template <typename View>
void timedFrame(benchmark::State& state, benchkit::Samples& samples, View* view, int frame) {
    samples.time(state, [view] {
        view->gameLogic();
        view->drawGame();
    });
    if (frame % 600 == 0) eng::AutoreleasePool::current().drain();
}

// The timed figures and the frames timed.
void report(benchmark::State& state, benchkit::Samples& samples, int frames, int restarts) {
    samples.report(state);
    state.counters["max_us"] = samples.at(1.0);
    state.counters["frames"] = frames;
    state.counters["restarts"] = restarts;
}

void flipFrames(benchmark::State& state) {
    eng::LogCapture quiet;
    Stage stage;
    FlipGameView* view = startOrSkip<FlipGameView>(state, stage, "no flip view");
    if (!view) return;
    benchkit::Samples samples("us");
    int frames = 0, restarts = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            if (view->gameOverFlag) {
                view->newGame();
                ++restarts;
            }
            if (frame % 10 == 0 || view->waiting) {
                view->resetLives(10);
                view->hero.angle = 0.0f;
                view->updateShootAngle();
                view->onTouchBegan(nullptr);
            }
            timedFrame(state, samples, view, frame);
            ++frames;
        }
    }
    report(state, samples, frames, restarts);
    view->removeFromParent();
}

void flappyFrames(benchmark::State& state) {
    eng::LogCapture quiet;
    Stage stage;
    FlappyGameView* view = startOrSkip<FlappyGameView>(state, stage, "no flappy view");
    if (!view) return;
    benchkit::Samples samples("us");
    int frames = 0, restarts = 0, passed = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < kFrames; ++frame) {
            if (view->hit || view->gameOverFlag) {
                passed += view->score;
                view->newGame();
                ++restarts;
            }
            // The gap ahead: that of the first pair the bullet has not wholly passed. A flap rises
            // about 35 units, half the gap: flapping 6 units above its lower pipe keeps the bullet
            // in the gap, and flapping again before it falls fast lets it climb to a higher one.
            const float r = view->hitRadius;
            float gapFloor = view->fieldBottom + view->fieldHeight * 0.5f;
            for (const FlappyPipe* pipe : view->pipes) {
                if (pipe->lower && pipe->rightX > view->bulletX - r) {
                    gapFloor = pipe->edgeY;
                    break;
                }
            }
            if (view->waiting || (view->bulletY - r < gapFloor + 6.0f * view->unit && view->vy <= 1.0f))
                view->onTouchBegan(nullptr);
            timedFrame(state, samples, view, frame);
            ++frames;
        }
    }
    passed += view->score;
    report(state, samples, frames, restarts);
    state.counters["pairs_passed"] = passed;
    view->removeFromParent();
}

}  // namespace

BENCHMARK(flipFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(flappyFrames)->Iterations(1)->Unit(benchmark::kMillisecond);
