#include "desktop/runner/LevelRunner.h"

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "desktop/runner/EventRecorder.h"
#include "desktop/runner/HeadlessEngine.h"
#include "desktop/runner/RunnerOutput.h"
#include "desktop/runner/Script.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Screenshot.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/powerup/PowerUpView.h"
#include "play/view/GameView.h"
#include "themes/manager/ThemeManager.h"
#include "themes/pictures/ThemePictures.h"

#include <rapidjson/error/en.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace runner {

namespace {

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return static_cast<bool>(in) || in.eof();
}

bool parseJsonFile(const std::string& path, const char* what, rapidjson::Document& doc, std::string& error) {
    std::string text;
    if (!readFile(path, text)) {
        error = std::string("level_runner: the ") + what + " file " + path + " cannot be read";
        return false;
    }
    doc = ApplicationUtils::documentFromJsonString(text);
    if (doc.HasParseError()) {
        error = std::string("level_runner: the ") + what + " file " + path +
                " does not parse: " + rapidjson::GetParseError_En(doc.GetParseError()) + " (offset " +
                std::to_string(doc.GetErrorOffset()) + ")";
        return false;
    }
    return true;
}

// The engine's file roots for the run, put back as they were afterwards.
class FileRoots {
  public:
    FileRoots(const RunnerOptions& o, std::string& error) : files_(eng::Files::shared()) {
        savedRoot_ = files_.resourceRoot();
        savedPaths_ = files_.searchPaths();
        savedWritable_ = files_.writablePath();
        std::error_code ec;
        if (o.writable.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "level_runner-XXXXXX").string();
            if (!mkdtemp(pattern.data())) {
                error = "level_runner: no temporary folder could be made";
                return;
            }
            temporary_ = pattern;
            writable_ = pattern + "/";
        } else {
            writable_ = o.writable;
            std::filesystem::create_directories(writable_, ec);
        }
        files_.setWritablePath(writable_);
        if (o.resources.empty()) {
            // No resource folder at all: an empty one stands as the root.
            const std::string none = files_.writablePath() + "no-resources/";
            std::filesystem::create_directories(none, ec);
            files_.setResourceRoot(none);
            files_.setSearchPaths({});
        } else {
            files_.setResourceRoot(o.resources);
            files_.setSearchPaths({});
            appendResourceSearchPaths(files_);
        }
        ok_ = true;
    }
    ~FileRoots() {
        files_.setResourceRoot(savedRoot_);
        files_.setSearchPaths(savedPaths_);
        files_.setWritablePath(savedWritable_);
        if (!temporary_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(temporary_, ec);
        }
    }
    bool ok() const { return ok_; }

  private:
    eng::Files& files_;
    std::string savedRoot_, savedWritable_, temporary_, writable_;
    std::vector<std::string> savedPaths_;
    bool ok_ = false;
};

// The player's records for a run that shows the power-up or skip button: the launch load on the
// run's writable folder (its "database.sqlite" and "settings.sqlite"), so that a fresh folder is a
// new player. A world manager its caller already shares serves the run as it is (a tool running
// many trials loads one for all of them). Put back as it was afterwards.
class PlayerRecords {
  public:
    explicit PlayerRecords(bool wanted) {
        if (!wanted || WorldManager::existingInstance()) return;
        const std::string folder = eng::Files::shared().writablePath();
        settings_ = std::make_unique<eng::SettingsStore>(folder + "settings.sqlite");
        manager_ = std::make_unique<WorldManager>();
        manager_->settingsStore = settings_.get();
        WorldManager::setSharedInstance(manager_.get());
        manager_->loadDescriptors();
    }
    ~PlayerRecords() {
        if (!manager_) return;
        WorldManager::setSharedInstance(nullptr);
        manager_->deleteRecords();
        manager_.reset();
    }
    PlayerRecords(const PlayerRecords&) = delete;
    PlayerRecords& operator=(const PlayerRecords&) = delete;

  private:
    std::unique_ptr<eng::SettingsStore> settings_;
    std::unique_ptr<WorldManager> manager_;
};

// The stock of both golden power-ups now.
PowerUpStock::Count stockNow() {
    return {PowerUpView::stockOf(PowerUpTypeGoldenKatana), PowerUpView::stockOf(PowerUpTypeGoldenShuriken)};
}

}  // namespace

RunResult runLevel(const RunnerOptions& o) {
    RunResult result;
    rapidjson::Document levelFile;
    const rapidjson::Value* level = nullptr;
    int par = o.par;
    if (!o.level.empty()) {
        if (!parseJsonFile(o.level, "level", levelFile, result.error)) {
            result.status = kStatusInput;
            return result;
        }
        level = &levelFile;
    } else {
        std::string text;
        if (!readFile(o.pack, text)) {
            result.status = kStatusInput;
            result.error = "level_runner: the pack file " + o.pack + " cannot be read";
            return result;
        }
        eng::LogCapture packLog;  // the reader's own line names the fault
        levelFile = LevelPackReader::parsePack(text, o.pack);
        const rapidjson::Value* cs = LevelPackReader::entries(levelFile);
        if (!cs) {
            result.status = kStatusInput;
            result.error = "level_runner: " + (packLog.lines().empty() ? "the pack file " + o.pack + " has no entries"
                                                                       : packLog.lines().front());
            return result;
        }
        LevelPackReader::Entry entry = LevelPackReader::readEntry(*cs, o.entry);
        if (!entry.fault.empty()) {
            result.status = kStatusInput;
            result.error = "level_runner: " + LevelPackReader::faultLine(o.pack, o.entry, entry.fault);
            return result;
        }
        level = entry.level;
        if (!o.hasPar) par = entry.par;
    }
    std::vector<ScriptStep> steps;
    if (!o.script.empty()) {
        rapidjson::Document script;
        if (!parseJsonFile(o.script, "script", script, result.error)) {
            result.status = kStatusInput;
            return result;
        }
        std::string why;
        if (!parseScript(script, steps, why)) {
            result.status = kStatusInput;
            result.error = "level_runner: the script " + o.script + ": " + why;
            return result;
        }
    }

    FileRoots roots(o, result.error);
    if (!roots.ok()) {
        result.status = kStatusInput;
        return result;
    }
    EventRecorder recorder;
    recorder.nameFolder(eng::Files::shared().writablePath(), "<writable>/");
    recorder.nameFolder(eng::Files::shared().resourceRoot(), "<resources>/");
    RecordingDelegate delegate(recorder);
    eng::SharedRandom::seed(o.seed);
    // Each run logs its own missing pictures, whatever ran before it in the process.
    ThemePictures::forgetReportedNames();
    eng::AudioEngine::useBackend(std::make_unique<RecordingSounds>(recorder));
    // Each run is a launch: no burst of screams carried over from a run before it.
    SoundManager::sharedInstance()->remainingScreams.clear();
    SoundManager::sharedInstance()->lastScreamTime = 0.0;
    {
        HeadlessEngine engine(o.width, o.height);
        if (!engine.ok()) {
            eng::AudioEngine::end();
            result.status = kStatusInput;
            result.error = "level_runner: no headless GL view";
            return result;
        }
        const eng::Size size(static_cast<float>(o.width), static_cast<float>(o.height));
        DeviceInfo::getInstance()->init(size);
        // Each run is a launch on its own screen: a short or tall type measured by an earlier run
        // in the process does not carry over.
        ScreenManager::sharedInstance()->screenType = ScreenManager::ScreenTypeNormal;
        ScreenManager::sharedInstance()->initialize();
        SettingsManager::sharedInstance()->bloodDisabled = o.bloodOff;
        PlayerRecords records(o.powerUp || o.skip);

        WorldDescriptor world;
        world.position = o.world;
        LevelDescriptor levelDescriptor, nextDescriptor;
        levelDescriptor.world = &world;
        levelDescriptor.position = o.index;
        levelDescriptor.stars = o.stars;
        levelDescriptor.par = par;
        if (o.next) levelDescriptor.nextLevel = &nextDescriptor;

        int frames = 0;
        ForwardRefPtr<GameView> view = GameView::create();
        // The game clock: the throttled sounds of a run do not depend on the machine's speed.
        view->setSoundClock([&frames] { return frames / 60.0; });
        view->delegate = &delegate;
        view->showPowerUpButton = o.powerUp;
        view->updateButtonVisibility();
        view->resetsLeft = o.resets;
        engine.scene()->addChild(view.get());
        view->hideSkipButton = !o.skip;
        view->updateButtonVisibility();
        view->levelDescriptor = o.hasWorld ? &levelDescriptor : nullptr;
        view->updateButtonVisibility();
        view->setCurrentTheme(ThemeManager::sharedInstance()->themeForType(0));
        view->par = par;
        view->allowance = o.allowance;
        view->layout();
        view->loadLevel(*level);

        auto savePng = [&](const std::string& file) {
            recorder.collectLog();
            eng::saveScreenshot(*eng::Director::instance()->view(), file);
            recorder.collectLog();
        };
        auto picturesDue = [&] {
            for (const auto& [frame, file] : o.pngs) {
                if (frame == frames) savePng(file);
            }
        };
        auto stepFrame = [&] {
            recorder.collectLog();
            engine.step();
            // What the frame logged belongs to it, as its delegate calls and sounds do.
            recorder.collectLog();
            ++frames;
            recorder.frame = frames;
            picturesDue();
        };
        picturesDue();
        PowerUpStock stock;
        stock.atStart = stockNow();
        ScriptPlayer player(*view, stepFrame, savePng);
        for (const ScriptStep& step : steps) player.run(step);
        player.stepFrames(o.frames);
        recorder.collectLog();

        stock.atEnd = stockNow();
        result.output = writeOutput(o, frames, recorder.events, *view, stock);
        view->setSoundClock(nullptr);
        view->removeFromParent();
        view->delegate = nullptr;
    }
    eng::AudioEngine::end();
    return result;
}

int runMain(int argc, const char* const* argv) {
    RunnerOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "level_runner: %s\n\n%s", error.c_str(), usageText());
        return kStatusArguments;
    }
    if (options.help) {
        std::fputs(usageText(), stdout);
        return kStatusRun;
    }
    RunResult result = runLevel(options);
    if (result.status != kStatusRun) {
        std::fprintf(stderr, "%s\n", result.error.c_str());
        return result.status;
    }
    if (options.out.empty()) {
        std::fwrite(result.output.data(), 1, result.output.size(), stdout);
    } else {
        std::ofstream out(options.out, std::ios::binary);
        out << result.output;
        if (!out) {
            std::fprintf(stderr, "level_runner: %s cannot be written\n", options.out.c_str());
            return kStatusInput;
        }
    }
    return kStatusRun;
}

}  // namespace runner
