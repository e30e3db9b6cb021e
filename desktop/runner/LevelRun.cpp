#include "desktop/runner/LevelRun.h"

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "desktop/runner/HeadlessEngine.h"
#include "desktop/runner/LevelPoints.h"
#include "desktop/runner/PlayerRecords.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "model/world/WorldManager.h"
#include "play/characters/KillablePart.h"
#include "play/characters/Victim.h"
#include "play/elements/CuttableComposedShape.h"
#include "play/elements/CuttableRope.h"
#include "play/elements/Switch.h"
#include "play/view/GameView.h"
#include "themes/manager/ThemeManager.h"
#include "themes/pictures/ThemePictures.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace runner {

// Every sound name playable and nothing heard: each sound that is not looped ends half a second
// of game time (the run's frames) after its start, as a short sound does in play. Once the run is
// going, a sound allocates nothing.
class SilentSounds : public eng::AudioBackend {
  public:
    SilentSounds() {
        voices_.reserve(2 * eng::AudioEngine::DEFAULT_MAX_INSTANCES);
        ended_.reserve(2 * eng::AudioEngine::DEFAULT_MAX_INSTANCES);
        live() = this;
    }
    ~SilentSounds() override {
        if (live() == this) live() = nullptr;
    }
    // The back end of the process's audio engine, while it is one of these.
    static SilentSounds*& live() {
        static SilentSounds* sounds = nullptr;
        return sounds;
    }

    bool open() override { return true; }
    void close() override { voices_.clear(); }
    bool load(const std::string&) override { return true; }
    bool start(int id, const std::string&, bool loop, float) override {
        voices_.push_back(Voice{id, kFrames, loop, false});
        return true;
    }
    void setVolume(int, float) override {}
    void pause(int id) override {
        if (Voice* v = find(id)) v->paused = true;
    }
    void resume(int id) override {
        if (Voice* v = find(id)) v->paused = false;
    }
    void stop(int id) override {
        auto it = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id; });
        if (it == voices_.end()) return;
        voices_.erase(it);
        reportFinished(id);
    }
    std::string lastError() const override { return std::string(); }

    // One frame of game time.
    void frame() {
        ended_.clear();
        for (Voice& v : voices_) {
            if (!v.loop && !v.paused && --v.framesLeft <= 0) ended_.push_back(v.id);
        }
        if (ended_.empty()) return;
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [](const Voice& v) { return !v.loop && !v.paused && v.framesLeft <= 0; }),
                      voices_.end());
        for (int id : ended_) reportFinished(id);
    }

  private:
    static constexpr int kFrames = 30;
    struct Voice {
        int id;
        int framesLeft;
        bool loop;
        bool paused;
    };
    Voice* find(int id) {
        for (Voice& v : voices_) {
            if (v.id == id) return &v;
        }
        return nullptr;
    }
    std::vector<Voice> voices_;
    std::vector<int> ended_;
};

namespace {

// The player's records, loaded once per process for the runs that show the power-up or skip
// button (the level tools run thousands of trials and copy the database once).
// Runs alive: one engine serves one run at a time, the last one made.
int alive = 0;

// The engine kept between runs that reuse it, and its size.
struct KeptEngine {
    std::unique_ptr<HeadlessEngine> engine;
    int width = 0, height = 0;
    // The pictures loaded so far, held so that the next play view's purge of unused textures
    // does not make it decode them again.
    std::vector<eng::RefPtr<eng::Texture>> pictures;
    void reset() {
        pictures.clear();
        engine.reset();
    }
};
KeptEngine& keptEngine() {
    static KeptEngine* kept = new KeptEngine();  // never destroyed: it may outlive the GL library's exit
    return *kept;
}

}  // namespace

class LevelRun::Delegate : public GameViewDelegate {
  public:
    Delegate(LevelRun& run, GameViewDelegate* listener) : run_(run), listener_(listener) {}
    void gameViewDidLayout(GameView* v) override {
        if (listener_) listener_->gameViewDidLayout(v);
    }
    void gameViewDidSlice(GameView* v) override {
        if (listener_) listener_->gameViewDidSlice(v);
    }
    void gameViewLevelComplete(GameView* v) override {
        if (run_.completeCount_++ == 0) run_.completeFrame_ = run_.frames_ + 1;
        if (listener_) listener_->gameViewLevelComplete(v);
    }
    void gameViewQuit(GameView* v) override {
        if (listener_) listener_->gameViewQuit(v);
    }
    void gameViewReset(GameView* v) override {
        if (listener_) listener_->gameViewReset(v);
    }
    void gameViewDidReset(GameView* v) override {
        if (listener_) listener_->gameViewDidReset(v);
    }
    void gameViewGameOver(GameView* v) override {
        if (listener_) listener_->gameViewGameOver(v);
    }
    void gameViewNeedsReset(GameView* v) override {
        if (run_.needsResetCount_++ == 0) run_.needsResetFrame_ = run_.frames_ + 1;
        if (listener_) listener_->gameViewNeedsReset(v);
    }

  private:
    LevelRun& run_;
    GameViewDelegate* listener_;
};

LevelRun::LevelRun(const rapidjson::Value& level, const LevelRunSettings& settings)
    : LevelRun(level, settings, Hooks()) {}

LevelRun::LevelRun(const rapidjson::Value& level, const LevelRunSettings& s, Hooks hooks)
    : settings_(s), hooks_(std::move(hooks)) {
    log_ = std::make_unique<eng::LogCapture>(true);
    if (alive++ > 0) eng::log("level run: an earlier run is still alive; it is not stepped any more");
    delegate_ = std::make_unique<Delegate>(*this, hooks_.listener);
    eng::SharedRandom::seed(s.seed);
    // Each run logs its own missing pictures, whatever ran before it in the process.
    ThemePictures::forgetReportedNames();
    if (hooks_.sounds) {
        eng::AudioEngine::useBackend(std::move(hooks_.sounds));
    } else if (s.reuseEngine && SilentSounds::live()) {
        // Runs that keep the engine keep its sounds loaded too, as one launch of the game does.
        silentSounds_ = SilentSounds::live();
        eng::AudioEngine::shared().stopAll();
    } else {
        auto silent = std::make_unique<SilentSounds>();
        silentSounds_ = silent.get();
        eng::AudioEngine::useBackend(std::move(silent));
    }
    // Each run is a launch: no burst of screams carried over from a run before it.
    SoundManager::sharedInstance()->remainingScreams.clear();
    SoundManager::sharedInstance()->lastScreamTime = 0.0;
    KeptEngine& kept = keptEngine();
    if (s.reuseEngine && kept.engine && kept.width == s.width && kept.height == s.height) {
        engine_ = kept.engine.get();
    } else {
        kept.reset();
        ownEngine_ = std::make_unique<HeadlessEngine>(s.width, s.height);
        engine_ = ownEngine_.get();
        if (s.reuseEngine && engine_->ok()) {
            kept.engine = std::move(ownEngine_);
            kept.width = s.width;
            kept.height = s.height;
        }
    }
    if (!engine_->ok()) {
        eng::log("level run: no headless GL view");
        return;
    }
    const eng::Size size(static_cast<float>(s.width), static_cast<float>(s.height));
    DeviceInfo::getInstance()->init(size);
    // Each run is a launch on its own screen: a short or tall type measured by an earlier run in
    // the process does not carry over.
    ScreenManager::sharedInstance()->screenType = ScreenManager::ScreenTypeNormal;
    ScreenManager::sharedInstance()->initialize();
    SettingsManager::sharedInstance()->bloodDisabled = s.bloodOff;
    records_ = std::make_unique<PlayerRecords>(s.powerUp || s.skip);

    world_.position = s.world;
    levelDescriptor_.world = &world_;
    levelDescriptor_.position = s.index;
    levelDescriptor_.stars = s.stars;
    levelDescriptor_.par = s.par;
    if (s.next) levelDescriptor_.nextLevel = &nextDescriptor_;

    ForwardRefPtr<GameView> view = GameView::create();
    view_ = view.get();
    view_->retain();
    // The game clock: the throttled sounds of a run do not depend on the machine's speed.
    view_->setSoundClock([this] { return frames_ / 60.0; });
    view_->delegate = delegate_.get();
    view_->showPowerUpButton = s.powerUp;
    view_->updateButtonVisibility();
    view_->resetsLeft = s.resets;
    engine_->scene()->addChild(view_);
    view_->hideSkipButton = !s.skip;
    view_->updateButtonVisibility();
    view_->levelDescriptor = s.hasWorld ? &levelDescriptor_ : nullptr;
    view_->updateButtonVisibility();
    ThemeType theme = 0;
    if (s.pageTheme && s.hasWorld) {
        // The page of the level's position: the world's pages as the player's records hold them.
        WorldManager* manager = WorldManager::existingInstance();
        const WorldDescriptor* recorded = manager ? manager->worldAtIndex(s.world) : nullptr;
        world_.levelsPerPage = recorded ? recorded->levelsPerPage : 0;
        if (!recorded) eng::log("level run: no player records: the page's theme is the first page's");
        theme = levelDescriptor_.findThemeType();
    }
    view_->setCurrentTheme(ThemeManager::sharedInstance()->themeForType(theme));
    view_->par = s.par;
    view_->allowance = s.allowance;
    view_->layout();
    view_->loadLevel(level);
    player_ = std::make_unique<ScriptPlayer>(
        *view_, [this] { frame(); },
        [this](const std::string& file) {
            if (hooks_.png) hooks_.png(file);
        });
}

LevelRun::~LevelRun() {
    --alive;
    if (view_) {
        view_->setSoundClock(nullptr);
        view_->removeFromParent();
        view_->delegate = nullptr;
        view_->release();
        view_ = nullptr;
    }
    player_.reset();
    records_.reset();
    if (!ownEngine_ && engine_) keptEngine().pictures = eng::Director::instance()->textureCache()->textures();
    eng::AutoreleasePool::current().drain();
    ownEngine_.reset();
    engine_ = nullptr;
    if (settings_.reuseEngine && silentSounds_ && SilentSounds::live() == silentSounds_)
        eng::AudioEngine::shared().stopAll();
    else
        eng::AudioEngine::end();
}

void LevelRun::frame() {
    if (hooks_.beforeFrame) hooks_.beforeFrame();
    if (settings_.draw)
        engine_->step();
    else
        engine_->stepWithoutDrawing();
    ++frames_;
    // Only while the process's engine still plays through this run's own silent back end.
    if (silentSounds_ && SilentSounds::live() == silentSounds_) silentSounds_->frame();
    if (hooks_.afterFrame) hooks_.afterFrame();
}

void LevelRun::run(const ScriptStep& step) {
    if (player_) player_->run(step);
}

void LevelRun::run(const std::vector<ScriptStep>& steps) {
    for (const ScriptStep& step : steps) run(step);
}

void LevelRun::stepFrames(int n) {
    if (!view_) return;
    for (int i = 0; i < n; ++i) frame();
}

bool LevelRun::stepUntil(int limit, const std::function<bool()>& done) {
    if (!view_) return false;
    for (int i = 0; i < limit; ++i) {
        frame();
        if (done()) return true;
    }
    return false;
}

int LevelRun::strokesUsed() const { return view_ ? view_->strokesUsed : 0; }
int LevelRun::shotCount() const { return view_ ? view_->shotCount : 0; }
int LevelRun::killCount() const { return view_ ? view_->killCount : 0; }
int LevelRun::starCount() const { return view_ ? view_->starCount() : 0; }
bool LevelRun::throwingLevel() const { return view_ && view_->gunMode; }

std::vector<VictimState> LevelRun::victims() const {
    std::vector<VictimState> out;
    if (!view_) return out;
    for (const Victim* v : view_->victims) {
        VictimState state;
        state.index = v->elementIndex;
        state.kind = view_->heroBody.get() == v ? "heroBody" : v->hostage ? "hostage" : "enemy";
        state.armed = !v->isCuttable;
        state.killed = v->killed;
        for (const KillablePart* part : v->parts) {
            if (part->isBody) state.torso = toLevel(part->position);
            if (part->isHead) state.head = toLevel(part->position);
        }
        out.push_back(state);
    }
    return out;
}

bool LevelRun::protectedVictimLost() const {
    for (const VictimState& v : victims()) {
        if (v.killed && v.kind != "enemy") return true;
    }
    return false;
}

EffectSignature LevelRun::effects() const {
    EffectSignature e;
    if (!view_) return e;
    e.ropes = static_cast<int>(view_->ropes.size());
    if (view_->world) {
        for (Shapes::Shape* shape : view_->world->shapes) {
            if (dynamic_cast<KillablePart*>(shape)) continue;
            auto* body = dynamic_cast<CuttableComposedShape*>(shape);
            if (!body) continue;
            ++e.bodies;
            ++e.pieces[body->elementIndex];
            if (body->isTriggered) ++e.triggered;
            e.hitsLeft += body->remainingHits;
        }
    }
    for (const Victim* v : view_->victims) {
        if (v->killed) e.killed.push_back(v->elementIndex);
    }
    std::sort(e.killed.begin(), e.killed.end());
    for (const Switch* s : view_->switches) e.flipped += s->isFlipped ? 1 : 0;
    return e;
}

bool EffectSignature::operator==(const EffectSignature& o) const {
    return ropes == o.ropes && bodies == o.bodies && pieces == o.pieces && triggered == o.triggered &&
           hitsLeft == o.hitsLeft && killed == o.killed && flipped == o.flipped;
}

std::vector<std::string> EffectSignature::changesFrom(const EffectSignature& before) const {
    std::vector<std::string> kinds;
    if (ropes < before.ropes) kinds.push_back("rope");
    bool split = false, removed = false;
    for (const auto& [index, count] : pieces) {
        auto it = before.pieces.find(index);
        if (count > (it == before.pieces.end() ? 0 : it->second)) split = true;
    }
    for (const auto& [index, count] : before.pieces) {
        auto it = pieces.find(index);
        if ((it == pieces.end() ? 0 : it->second) < count) removed = true;
    }
    if (bodies > before.bodies) split = true;
    if (split) kinds.push_back("split");
    if (removed) kinds.push_back("removed");
    if (triggered > before.triggered) kinds.push_back("trigger");
    if (hitsLeft < before.hitsLeft) kinds.push_back("hit");
    if (killed.size() > before.killed.size()) kinds.push_back("kill");
    if (flipped > before.flipped) kinds.push_back("switch");
    return kinds;
}

bool LevelRun::atRest(float speed, const std::vector<int>& except) const {
    if (!view_ || !view_->world) return true;
    const std::set<int> skip(except.begin(), except.end());
    // Level points a frame in Box2D's metres a second.
    const float limit = speed * 60.0f * GameView::finalScale / view_->world->ratio;
    for (Shapes::Shape* shape : view_->world->shapes) {
        if (!shape->body || shape->body->GetType() != b2_dynamicBody) continue;
        int index = -1;
        if (auto* part = dynamic_cast<KillablePart*>(shape)) {
            if (part->ownerVictim) index = part->ownerVictim->elementIndex;
        } else if (auto* element = dynamic_cast<CuttableCompatible*>(shape)) {
            index = element->elementIndex;
        } else {
            continue;  // the screen's outline, stars in flight
        }
        if (skip.count(index)) continue;
        if (shape->body->GetLinearVelocity().Length() > limit) return false;
    }
    return true;
}

eng::Vec2 LevelRun::toLevel(eng::Vec2 viewPoint) const { return view_ ? viewToLevel(*view_, viewPoint) : viewPoint; }

std::vector<std::string> LevelRun::logLines() const { return log_->lines(); }

}  // namespace runner
