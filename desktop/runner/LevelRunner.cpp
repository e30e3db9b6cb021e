/*
 * Plays one level, from a level file or a pack entry, and returns the report text or a status with
 * an error line. runLevel reads and checks its input files before it sets up the engine, then ties
 * one recorder to the delegate, the sounds and the frame hooks, lets LevelRun play the script and
 * the remaining frames, and hands the events to writeOutput. The hooks refer to locals of
 * runLevel, so the run lives in an inner block that ends before they do. runMain adds option
 * parsing and sends the report to stdout or a file.
 */
#include "desktop/runner/LevelRunner.h"

#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "core/resources/ResourceSearchPaths.h"
#include "core/settings/SettingsManager.h"
#include "core/sound/SoundManager.h"
#include "core/utils/ApplicationUtils.h"
#include "desktop/runner/EventRecorder.h"
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "desktop/runner/RunnerOutput.h"
#include "desktop/runner/Script.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/SharedRandom.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screenshot.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/LevelPackReader.h"
#include "model/levels/LevelSizeBound.h"
#include "model/levels/WorldDescriptor.h"
#include "model/world/WorldManager.h"
#include "play/powerup/PowerUpView.h"
#include "play/view/GameView.h"
#include "themes/manager/ThemeManager.h"
#include "themes/pictures/ThemePictures.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace runner {

namespace {

// The stock of both golden power-ups now.
PowerUpStock::Count stockNow() {
    return {PowerUpView::stockOf(PowerUpTypeGoldenKatana), PowerUpView::stockOf(PowerUpTypeGoldenShuriken)};
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    // The test is on the file stream, so an empty file counts as read: inserting nothing sets the
    // fail bit on the string stream only.
    return static_cast<bool>(in) || in.eof();
}

// Words its two failures apart, unreadable and not parsing, the second with the parser's fault
// text. `what` only names the kind of file in the message.
bool parseJsonFile(const std::string& path, const char* what, rapidjson::Document& doc, std::string& error) {
    std::string text;
    if (!readFile(path, text)) {
        error = std::string("level_runner: the ") + what + " file " + path + " cannot be read";
        return false;
    }
    std::string fault;
    doc = ApplicationUtils::documentFromJsonString(text, &fault);
    if (doc.HasParseError()) {
        error = std::string("level_runner: the ") + what + " file " + path + " does not parse: " + fault;
        return false;
    }
    return true;
}

}  // namespace

RunResult runLevel(const RunnerOptions& o) {
    RunResult result;
    rapidjson::Document levelFile;
    // For a level file this points at levelFile itself, so that document must stay alive and
    // unchanged until the run is built.
    const rapidjson::Value* level = nullptr;
    int par = o.par;
    if (!o.level.empty()) {
        if (!parseJsonFile(o.level, "level", levelFile, result.error)) {
            result.status = kStatusInput;
            return result;
        }
        const std::string tooLarge = LevelSizeBound::fault(levelFile);
        if (!tooLarge.empty()) {
            result.status = kStatusInput;
            result.error = "level_runner: the level file " + o.level + " is refused: " + tooLarge;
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
            // The generic text covers an empty capture, so front() is called only when the reader
            // logged something.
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
        // A par given in the options wins over the entry's own.
        if (!o.hasPar) par = entry.par;
    }
    // Stays empty without a script; the run then only steps frames.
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

    // Set up before the recorder, because the nameFolder calls below read the resulting paths from
    // Files, and LevelRun needs the roots as well.
    RunFolders roots(o.resources, o.writable);
    if (!roots.ok()) {
        result.status = kStatusInput;
        result.error = roots.error();
        return result;
    }
    EventRecorder recorder;
    // Replacements run in this order. With /r/w/ as the writable folder inside a resource root
    // /r/, the text /r/w/a becomes <writable>/a; named the other way round it would become
    // <resources>/w/a.
    recorder.nameFolder(eng::Files::shared().writablePath(), "<writable>/");
    recorder.nameFolder(eng::Files::shared().resourceRoot(), "<resources>/");
    RecordingDelegate delegate(recorder);

    LevelRunSettings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.par = par;
    settings.allowance = o.allowance;
    settings.resets = o.resets;
    settings.seed = o.seed;
    settings.powerUp = o.powerUp;
    settings.skip = o.skip;
    settings.bloodOff = o.bloodOff;
    settings.hasWorld = o.hasWorld;
    settings.world = o.world;
    settings.index = o.index;
    settings.stars = o.stars;
    settings.next = o.next;
    settings.pageTheme = o.pageTheme;
    settings.draw = o.draw;

    LevelRun::Hooks hooks;
    hooks.listener = &delegate;
    // The sounds keep a reference to the recorder, which is declared outside the run's block and
    // so is still there when the run's destructor ends the audio engine.
    hooks.sounds = std::make_unique<RecordingSounds>(recorder);
    // The first picture that could not be written fails the run: its listing would name a file
    // that is not there.
    std::string pngFault;
    auto savePng = [&recorder, &pngFault](const std::string& file) {
        recorder.collectLog();
        // The save stands first in the condition so that later pictures are still tried after a
        // failure; only the first fault is kept.
        if (!eng::saveScreenshot(*eng::Director::instance()->view(), file) && pngFault.empty())
            pngFault = "level_runner: the picture " + file + " cannot be written";
        recorder.collectLog();
    };
    // Set once the run exists: the frames counted so far decide which pictures are due.
    std::function<int()> framesSoFar = [] { return 0; };
    // Captures framesSoFar by reference, so the function assigned once the run exists is the one
    // asked here; a copy would keep answering 0. A picture whose frame is never reached is not
    // written.
    auto picturesDue = [&] {
        for (const auto& [frame, file] : o.pngs) {
            if (frame == framesSoFar()) savePng(file);
        }
    };
    hooks.beforeFrame = [&recorder] { recorder.collectLog(); };
    hooks.afterFrame = [&] {
        // What the frame logged belongs to it, as its delegate calls and sounds do.
        recorder.collectLog();
        // Raised only after the drain: what the first frame logs is stored with frame 0, and what
        // comes after it with 1. Pictures follow, so one due at 1 shows the state after the first
        // frame.
        recorder.frame = framesSoFar();
        picturesDue();
    };
    hooks.png = savePng;
    {
        LevelRun run(*level, settings, std::move(hooks));
        if (!run.ok()) {
            result.status = kStatusInput;
            result.error = "level_runner: no headless GL view";
            return result;
        }
        framesSoFar = [&run] { return run.frames(); };
        // Pictures for frame 0 are taken here, before the script, since afterFrame first runs with
        // the count already at 1.
        picturesDue();
        PowerUpStock stock;
        // Read after the run's constructor has set up the player records and before the script can
        // use a power-up.
        stock.atStart = stockNow();
        run.run(steps);
        // o.frames counts from the end of the script: a script of 40 frames and a value of 100
        // make 140. With untilWon it is an upper limit, and a level already won by the script gets
        // no further frames.
        if (!o.untilWon)
            run.stepFrames(o.frames);
        else if (run.completeCount() == 0)
            run.stepUntil(o.frames, [&] { return run.completeCount() > 0; });
        recorder.collectLog();
        if (!pngFault.empty()) {
            result.status = kStatusInput;
            result.error = pngFault;
            return result;
        }
        // Both this and the output need the run alive: its destructor drops the player records and
        // releases the view that writeOutput is given.
        stock.atEnd = stockNow();
        result.output = writeOutput(o, run.frames(), recorder.events, run.view(), stock);
    }
    return result;
}

int runMain(int argc, const char* const* argv) {
    RunnerOptions options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "level_runner: %s\n\n%s", error.c_str(), usageText());
        return kStatusArguments;
    }
    // Reached only when parseOptions accepted the arguments; a rejected command line ends above
    // with the usage on stderr.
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
        // Written by length, so a zero byte in the report would not cut it short.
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
