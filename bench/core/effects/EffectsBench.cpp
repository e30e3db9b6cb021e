// One play frame of effects: 500 running particles and 10 burning trails, headless. Reports the
// time per frame (mean, p50, p95) and, through the counting operator new of the bench support,
// the allocations per frame once the pools are warm, split between particles and fires.
#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/Samples.h"

#include "core/effects/FireAnimation.h"
#include "core/effects/FireAnimationManager.h"
#include "core/effects/ParticleAnimation.h"
#include "core/effects/ParticleManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Scene.h"
#include "engine/testkit/EngineFixture.h"

namespace {

// Drives one repeatable effects scene frame by frame and charges time and heap allocations to its
// parts. EffectsScene builds both managers on a headless session's scene. A benchmark frame then
// runs updateParticles, updateFires and either a session step or a pool drain, in that order. The
// two updates share one angle, which updateFires alone advances. Both benchmarks run 120 untimed
// frames first, so that filling the scene is left out of the figures, and both destroy the scene
// while its session is still alive.
constexpr int kParticles = 500;
constexpr int kFires = 10;

// A spark: jumps up and sideways, falls, spins, lives 40 to 80 frames.
class Spark : public ParticleAnimation {
  public:
    void initializeJump() override {
        gravity = 0.2f;
        verticalSpeed = 2.0f + 4.0f * randomPercent();
        minimumVerticalSpeed = -6.0f;
        horizontalSpeed = 3.0f * (randomPercent() - 0.5f);
    }
    // The step is negative, so the percentage counts down. A random draw of 0.5 gives -1/60, which
    // uses up one whole unit in 60 steps.
    void initializePercent() override { percentStep = -1.0f / (40.0f + 40.0f * randomPercent()); }
    void initializeRotation() override { rotationSpeed = 10.0f * randomPercent(); }
    float initializeScale() override { return 0.5f + 0.5f * randomPercent(); }
};

class SparkMaker : public ParticleManagerDelegate {
  public:
    ForwardRefPtr<ParticleAnimation> createAnimation(ParticleManager*) override {
        return eng::createAutoreleased<Spark>();
    }
};

struct EffectsScene {
    explicit EffectsScene(eng::testkit::HeadlessSession& session) {
        // Seeded before the first spark exists, so each scene built here starts from the same
        // random sequence and runs can be compared.
        eng::SharedRandom::seed(1);
        // The manager is handed the address of a member, so the scene must stay where it was
        // built. maker is declared before particles and therefore outlives it.
        particles.delegate = &maker;
        particles.createParticleBufferWithSize(10, session.scene());
        // Asks for 550 animations up front, 50 more than the running set, so that refilling during
        // measurement has spares to draw on.
        for (int i = 0; i < kParticles + 50; ++i) particles.createAvailableAnimation();
        fires.setOpenGLView(session.scene());
        fires.createFireBufferAndTextureWithRadius(100);
        fires.fireType = 1;
        for (int i = 0; i < kFires; ++i) {
            auto animation = std::make_unique<FireAnimation>();
            animation->removeWhenEmpty = false;
            animation->firstColor = {1, 0.6f, 0, 1};
            animation->secondColor = {0.3f, 0.3f, 0.3f, 1};
            animation->gradient.initWithStartColorStruct({1, 1, 0.4f, 1}, {1, 0.1f, 0, 1}, 20);
            // The manager takes ownership of the animation. Only the handle stays here, and
            // updateFires uses it on every later frame, which is why removeWhenEmpty is switched
            // off above.
            trails.push_back(fires.addFireAnimation(std::move(animation)));
        }
    }

    // Tops the running set back up to 500 and then draws. If 8 sparks have gone since the last
    // frame, 8 are started, all at the same point, because angle does not change inside the loop.
    // The loop ends only because addAnimation makes the running set grow.
    void updateParticles() {
        while (particles.animations.size() < kParticles) {
            ForwardRefPtr<ParticleAnimation> p = particles.getAnimationOfColor({1, 0.2f, 0.2f, 1});
            p->startPosition = {240.0f + 100.0f * std::cos(angle), 160.0f + 60.0f * std::sin(angle)};
            p->speedFactor = 1;
            p->scaleFactor = 1;
            particles.addAnimation(p);
        }
        particles.draw();
    }
    void updateFires() {
        for (int i = 0; i < kFires; ++i) {
            // 0.628 is about a tenth of a full turn, so the ten trails are spread evenly round the
            // ellipse. Trail 5 is 3.14 radians ahead of trail 0, on the opposite side.
            float a = angle + static_cast<float>(i) * 0.628f;
            trails[static_cast<size_t>(i)].createFire(
                20, {240.0f + 150.0f * std::cos(a), 160.0f + 100.0f * std::sin(a)});
        }
        fires.draw();
        // Moved once per frame, after both effects have used it. At 0.02 radians a frame, a full
        // round takes about 314 frames.
        angle += 0.02f;
    }

    SparkMaker maker;
    ParticleManager particles;
    FireAnimationManager fires;
    std::vector<FireAnimationHandle> trails;
    float angle = 0;
};

// Arg 1: with the engine's frame (visit and render); 0: the effects' own update and draw only.
void BM_EffectsFrame(benchmark::State& state) {
    const bool render = state.range(0) != 0;
    eng::testkit::HeadlessSession session(480, 320);
    if (!session.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    auto effects = std::make_unique<EffectsScene>(session);
    // Warm up: fill the running set and let the trails reach their steady length.
    for (int i = 0; i < 120; ++i) {
        effects->updateParticles();
        effects->updateFires();
        session.step(1);
    }
    uint64_t particleAllocations = 0, fireAllocations = 0, frameAllocations = 0;
    benchkit::Samples samples(render ? "ms" : "us");
    for (auto _ : state) {
        // Declared outside the timed lambda, so the sums below can be updated after the clock has
        // stopped.
        uint64_t start = 0, afterParticles = 0, afterFires = 0, end = 0;
        samples.time(state, [&] {
            start = benchkit::allocationCount();
            effects->updateParticles();
            afterParticles = benchkit::allocationCount();
            effects->updateFires();
            afterFires = benchkit::allocationCount();
            if (render) {
                session.step(1);
            } else {
                // Without a session step the frame must empty the pool itself, or the autoreleased
                // sparks would pile up from one iteration to the next.
                eng::AutoreleasePool::current().drain();
            }
            end = benchkit::allocationCount();
        });
        particleAllocations += afterParticles - start;
        fireAllocations += afterFires - afterParticles;
        // The total also covers the step or drain, so it can exceed particles and fires together.
        frameAllocations += end - start;
    }
    samples.report(state);
    const double frames = static_cast<double>(state.iterations());
    state.counters["particle_allocs_per_frame"] = static_cast<double>(particleAllocations) / frames;
    state.counters["fire_allocs_per_frame"] = static_cast<double>(fireAllocations) / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(frameAllocations) / frames;
    size_t elements = 0;
    for (const auto& a : effects->fires.animations) elements += a->elements.size();
    state.counters["fire_elements"] = static_cast<double>(elements);
    state.counters["particles"] = static_cast<double>(effects->particles.animations.size());
    // The scene is destroyed before the session it was built on, and one more frame then runs
    // without it.
    effects.reset();
    session.step(1);
}
BENCHMARK(BM_EffectsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The engine's own share: the same warm scene rendered frame after frame, the effects left alone.
void BM_EngineFrameOfTheSameSprites(benchmark::State& state) {
    eng::testkit::HeadlessSession session(480, 320);
    if (!session.ok()) {
        state.SkipWithError("no headless GL view");
        return;
    }
    auto effects = std::make_unique<EffectsScene>(session);
    for (int i = 0; i < 120; ++i) {
        effects->updateParticles();
        effects->updateFires();
        session.step(1);
    }
    benchkit::Samples samples("ms");
    uint64_t allocations = 0;
    // Neither update is called here, so no new sparks or fire are added and the count belongs to
    // the session step alone.
    for (auto _ : state)
        samples.time(state, [&] { allocations += benchkit::allocationsDuring([&] { session.step(1); }); });
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    samples.report(state);
    effects.reset();
    session.step(1);
}
BENCHMARK(BM_EngineFrameOfTheSameSprites)->Unit(benchmark::kMicrosecond);

}  // namespace
