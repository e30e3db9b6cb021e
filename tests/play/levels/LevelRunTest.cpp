// A programmatic level run: the outcome as the delegate hears it, the victims, and the effect
// signature by which the level tools tell a stroke that changed something from one that did not.
#include "GoldenLevels.h"

#include "desktop/runner/LevelRun.h"
#include "desktop/runner/PlayerRecords.h"
#include "desktop/runner/RunFolders.h"
#include "model/levels/PageThemes.h"
#include "play/view/GameView.h"
#include "themes/manager/ThemeManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SettingsStore.h"
#include "model/world/WorldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

rapidjson::Document levelDocument(const std::string& name) {
    std::ifstream in(golden::path(name + ".json"), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(s.str().c_str());
    return doc;
}

runner::ScriptStep stroke(float x0, float y0, float x1, float y1) {
    runner::ScriptStep step;
    step.kind = runner::ScriptStep::Kind::Stroke;
    step.a = eng::Vec2(x0, y0);
    step.b = eng::Vec2(x1, y1);
    step.frames = 0;
    return step;
}

bool has(const std::vector<std::string>& kinds, const std::string& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

TEST(LevelRun, TheStrokeCutsTheRopeTheCrateKillsTheEnemyAndTheLevelIsWonOnce) {
    runner::RunFolders folders("", "");
    ASSERT_TRUE(folders.ok());
    const rapidjson::Document level = levelDocument("hostage_win");
    runner::LevelRunSettings settings;
    settings.par = 1;
    runner::EffectSignature before;
    {
        runner::LevelRun run(level, settings);
        ASSERT_TRUE(run.ok());
        run.stepFrames(10);
        before = run.effects();
        EXPECT_EQ(before.ropes, 1);
        EXPECT_TRUE(before.killed.empty());
        // A stroke that misses everything changes nothing and is not counted.
        run.run(stroke(150, -200, 200, -200));
        EXPECT_EQ(run.effects(), before);
        EXPECT_EQ(run.strokesUsed(), 0);
    }

    // One across the rope cuts it at once; the crate falls on the enemy.
    runner::LevelRun second(level, settings);
    second.stepFrames(10);
    second.run(stroke(-60, 100, 60, 100));
    EXPECT_EQ(second.effects().changesFrom(before), std::vector<std::string>{"rope"});
    second.stepUntil(400, [&] { return second.completeCount() > 0; });
    EXPECT_EQ(second.completeCount(), 1);
    EXPECT_GT(second.completeFrame(), 10);
    EXPECT_EQ(second.completeFrame(), second.frames());
    second.stepFrames(30);
    EXPECT_EQ(second.completeCount(), 1);
    EXPECT_EQ(second.needsResetCount(), 0);
    EXPECT_TRUE(has(second.effects().changesFrom(before), "kill"));
    EXPECT_EQ(second.strokesUsed(), 1);
    EXPECT_EQ(second.starCount(), 3);
    EXPECT_FALSE(second.protectedVictimLost());
    const std::vector<runner::VictimState> victims = second.victims();
    ASSERT_EQ(victims.size(), 2u);
    for (const runner::VictimState& v : victims) {
        EXPECT_EQ(v.killed, v.kind == "enemy") << v.index;
        EXPECT_FALSE(v.armed);
    }
}

// The run's silent sounds end half a second of game time after they start, so a long run never
// fills the audio engine's slots; a run that keeps the engine keeps its loaded sounds too.
TEST(LevelRun, SilentSoundsEndAfterHalfASecondOfFrames) {
    runner::RunFolders folders("", "");
    ASSERT_TRUE(folders.ok());
    const rapidjson::Document level = levelDocument("hostage_win");
    runner::LevelRunSettings settings;
    settings.reuseEngine = true;
    for (int run = 0; run < 2; ++run) {
        runner::LevelRun levelRun(level, settings);
        ASSERT_TRUE(levelRun.ok());
        eng::AudioEngine& audio = eng::AudioEngine::shared();
        const size_t loadedBefore = audio.loadedCount();
        const int id = audio.play2d("silent-test.ogg");
        ASSERT_NE(id, eng::AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(audio.loadedCount(), run == 0 ? loadedBefore + 1 : loadedBefore) << "run " << run;
        levelRun.stepFrames(29);
        EXPECT_EQ(audio.state(id), eng::AudioEngine::State::Playing) << "run " << run;
        levelRun.stepFrames(2);  // the 30th frame ends it; the next frame's queue frees its slot
        EXPECT_EQ(audio.state(id), eng::AudioEngine::State::None) << "run " << run;
        for (int i = 0; i < 3 * eng::AudioEngine::DEFAULT_MAX_INSTANCES; ++i) {
            EXPECT_NE(audio.play2d("silent-test.ogg"), eng::AudioEngine::INVALID_AUDIO_ID) << "sound " << i;
            levelRun.stepFrames(2);
        }
    }
}

TEST(LevelRun, TheHostageFallingOutIsALossTheDelegateHears) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = levelDocument("hostage_falls_out");
    runner::LevelRunSettings settings;
    settings.par = 3;
    runner::LevelRun run(level, settings);
    ASSERT_TRUE(run.ok());
    run.stepFrames(5);
    EXPECT_FALSE(run.atRest(0.05f, {}));  // the hostage is falling
    EXPECT_TRUE(run.atRest(0.05f, {2}));  // the enemy stands on the block; the hostage left out
    run.stepFrames(145);
    EXPECT_TRUE(run.protectedVictimLost());
    EXPECT_EQ(run.needsResetCount(), 1);
    EXPECT_EQ(run.completeCount(), 0);
    EXPECT_EQ(run.completeFrame(), -1);
}

// Each run logs the level's own faults. A run that shows the power-up button loads a player of its
// own (the same lines each time), unless its caller shares a world manager, which then serves the
// run as it is and nothing is loaded again.
TEST(LevelRun, EachRunLogsTheLevelsLinesAndASharedWorldManagerServesEveryRun) {
    runner::RunFolders folders("", "");
    const rapidjson::Document level = levelDocument("malformed_level");
    auto readerLines = [](const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines) {
            if (l.rfind("Level document", 0) == 0 || l.rfind("GameView: element", 0) == 0) out.push_back(l);
        }
        return out;
    };
    auto databaseLines = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("Progress database", 0) == 0; });
    };
    ASSERT_EQ(WorldManager::existingInstance(), nullptr);
    std::vector<std::string> firstLines;
    {
        runner::LevelRun first(level, runner::LevelRunSettings());
        first.stepFrames(5);
        firstLines = first.logLines();
    }
    EXPECT_EQ(readerLines(firstLines).size(), 7u);  // five skipped items, a character and a pin left out
    EXPECT_GT(databaseLines(firstLines), 0);        // no resource folder: the database cannot be made
    EXPECT_EQ(WorldManager::existingInstance(), nullptr);
    {
        runner::LevelRun second(level, runner::LevelRunSettings());
        second.stepFrames(5);
        EXPECT_EQ(readerLines(second.logLines()), readerLines(firstLines));
        EXPECT_GT(databaseLines(second.logLines()), 0);  // a player of its own again
    }

    eng::SettingsStore settings(eng::Files::shared().writablePath() + "settings.sqlite");
    WorldManager shared;
    shared.settingsStore = &settings;
    WorldManager::setSharedInstance(&shared);
    shared.loadDescriptors();
    {
        runner::LevelRun third(level, runner::LevelRunSettings());
        third.stepFrames(5);
        EXPECT_EQ(readerLines(third.logLines()), readerLines(firstLines));
        EXPECT_EQ(databaseLines(third.logLines()), 0);
        EXPECT_EQ(WorldManager::existingInstance(), &shared);
    }
    EXPECT_EQ(WorldManager::existingInstance(), &shared);
    WorldManager::setSharedInstance(nullptr);
    shared.deleteRecords();
}

// A run of a level of a world shows it in the first theme, or with `pageTheme` in its page's, as
// the level scene does.
TEST(LevelRun, APageThemeRunShowsTheLevelInItsPagesTheme) {
    runner::RunFolders folders("", "");
    runner::PlayerRecords records(true);  // the worlds' pages
    const rapidjson::Document level = levelDocument("running_example");
    for (const auto& [world, page] : {std::pair<int, int>{0, 15}, {1, 7}}) {
        runner::LevelRunSettings settings;
        settings.hasWorld = true;
        settings.world = world;
        settings.index = page * (world == 0 ? 20 : 16) + 3;
        const Theme* first = ThemeManager::sharedInstance()->themeForType(0);
        const Theme* own = ThemeManager::sharedInstance()->themeForType(PageThemes::themeForWorldPage(world, page));
        ASSERT_NE(first, own) << "world " << world << " page " << page << " has the first theme";
        {
            runner::LevelRun run(level, settings);
            EXPECT_EQ(run.view().theme, first);
        }
        settings.pageTheme = true;
        runner::LevelRun run(level, settings);
        EXPECT_EQ(run.view().theme, own) << "world " << world << " page " << page;
    }
}

}  // namespace
