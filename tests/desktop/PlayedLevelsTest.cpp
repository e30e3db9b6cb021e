// The desktop program end to end, as a player runs it: `slicer --headless` at 540 x 960 on the
// build's resource folder, driven by an input script, its outcome read from the progress database
// it leaves in its writable folder. A level is played with the solution recorded in its pack,
// turned into window pixels as the level view maps level points at this screen size. Each run
// saves its screenshots (the list before the tap, the result panel) to the test output.
#include "desktop/runner/LevelPoints.h"
#include "desktop/runner/LevelRun.h"
#include "desktop/runner/RunFolders.h"
#include "desktop/runner/Script.h"
#include "engine/base/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/testkit/ResourceRoot.h"
#include "model/levels/LevelPackReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Point {
    float x, y;
};

// Window pixels at 540 x 960 (origin top-left), read off the program's screenshots (as the list
// button under each world's tile below): the first level's cell on a list as it opens, the last
// level's cell once the list has run on to its end, and the button of the throwing tutorial's
// popup.
constexpr Point kFirstCell = {112, 365};
constexpr Point kLastCell = {427, 282};
constexpr Point kTutorialButton = {270, 472};

struct World {
    int position;
    int levels;
    int levelsPerPage;
    // The list button under the world's tile on the home screen.
    Point listButton;
    // How many of its first levels the prepared progress gives one star each (the others 0).
    int starredLevels;
};

// A row in the progress opens its level and the next, even with 0 stars. The classic world's stay
// at 0, so that no first daily gift (due from six classic stars) covers the home screen; the
// throwing-star world has the 80 its lock asks for (each star shown on the list costs its frames).
constexpr World kClassic = {0, 420, 20, {270, 488}, 0};
constexpr World kThrowing = {1, 192, 16, {270, 808}, 80};

// Launch to the home screen, and a list's slide-in, well within these.
constexpr int kHomeFrame = 100;
constexpr int kListOpen = 60;
// A list cell starts its level when the touch ends, one frame after the tap's down; the level
// scene's world takes its first step the frame after that: the runner's frame 0.
constexpr int kFirstStepAfterTap = 2;
// The level scene slides in for 0.3 s, during which touches are ignored (a throw 10 frames in is
// lost): no move comes sooner.
constexpr int kFirstInputAfterStep = 20;
// A new player's first run opens level 1 by itself behind the chapter introduction; by this
// frame the introduction has gone and the tutorial finger shows.
constexpr int kFirstRunMove = 600;
// A level opening its world's page shows the introduction, then the throwing tutorial's popup,
// well within this many frames of the tap; the level goes on once its button is tapped.
constexpr int kTutorialAfterTap = 420;
constexpr int kAfterTutorial = 60;
// From the last move to the run's end and its screenshot of the result panel: the win, and its
// stars stored, come within 300 frames of the last move (the replay holds every level to that);
// the panel is up some 120 frames after the win.
constexpr int kToResultPanel = 360;

// The input script: commands at frame numbers.
class InputScript {
  public:
    void touch(int frame, const char* kind, Point p) {
        text_ << frame << ' ' << kind << ' ' << p.x << ' ' << p.y << '\n';
        last_ = std::max(last_, frame);
    }
    void tap(int frame, Point p) {
        text_ << frame << " tap " << p.x << ' ' << p.y << '\n';
        last_ = std::max(last_, frame + 1);
    }
    void screenshot(int frame, const std::string& path) {
        text_ << frame << " screenshot " << path << '\n';
        last_ = std::max(last_, frame);
    }
    // Fast drags up a list of `pages` pages, each let go in full flight: it runs on and stops at
    // its end. A fling carries it over three pages and more; it gets one for every two.
    int scrollToEnd(int frame, int pages) {
        for (int fling = 0; fling < pages / 2 + 2; ++fling, frame += 20) {
            touch(frame, "down", {270, 850});
            for (int k = 1; k <= 4; ++k) touch(frame + k, "move", {270, 850 - 150.0f * k});
            touch(frame + 5, "up", {270, 250});
        }
        return frame + 90;
    }
    std::string text() const { return text_.str(); }
    int lastFrame() const { return last_; }

  private:
    std::ostringstream text_;
    int last_ = 0;
};

// A level as its pack holds it in the resource folder.
struct PackLevel {
    rapidjson::Document pack;
    LevelPackReader::Entry entry;
    std::vector<runner::ScriptStep> solution;
};

// Entry `position % levelsPerPage` of pack "world<w>-<page>"; fails naming the pack when it is
// missing or the entry has no recorded solution.
void readLevel(const World& world, int position, PackLevel& out) {
    const std::string name =
        "world" + std::to_string(world.position) + "-" + std::to_string(position / world.levelsPerPage);
    const std::string file = eng::testkit::gameResourceFolder() + LevelPackReader::pathForPack(name);
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in) << "the pack " << LevelPackReader::pathForPack(name) << " of level " << position
                    << " of world " << world.position << " is not in the resource folder "
                    << eng::testkit::gameResourceFolder();
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    eng::LogCapture quiet;
    out.pack = LevelPackReader::parsePack(text, file);
    const rapidjson::Value* cs = LevelPackReader::entries(out.pack);
    ASSERT_TRUE(cs && static_cast<int>(cs->Size()) == world.levelsPerPage) << file << " is not a whole page";
    out.entry = LevelPackReader::readEntry(*cs, position % world.levelsPerPage);
    ASSERT_TRUE(out.entry.fault.empty()) << file << ": " << out.entry.fault;
    ASSERT_TRUE(out.entry.extra && out.entry.extra->IsObject() && out.entry.extra->HasMember("solution"))
        << file << ": level " << position << " has no recorded solution";
    std::string why;
    ASSERT_TRUE(runner::parseScript((*out.entry.extra)["solution"], out.solution, why)) << why;
}

// Appends the recorded solution: its first step waits from the level's first world step at
// `firstStep`, its first move coming no sooner than `firstMove`; strokes and throws as touches in
// window pixels, placed as the level view at this screen size places level points. Answers the
// frame of the last touch.
int playSolution(InputScript& script, const World& world, int position, const PackLevel& level, int firstStep,
                 int firstMove) {
    std::vector<std::pair<Point, Point>> moves;  // a stroke's ends, or a throw's point twice
    {
        runner::RunFolders folders(eng::testkit::gameResourceFolder(), "");
        EXPECT_TRUE(folders.ok()) << folders.error();
        runner::LevelRunSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.par = level.entry.par;
        settings.hasWorld = true;
        settings.world = world.position;
        settings.index = position;
        runner::LevelRun run(*level.entry.level, settings);
        EXPECT_TRUE(run.ok());
        if (!run.ok()) return 0;
        for (const runner::ScriptStep& step : level.solution) {
            auto window = [&run, &step](eng::Vec2 p) {
                const GameView& view = run.view();
                const eng::Vec2 engine =
                    runner::viewToTouch(view, step.viewPoints ? p : runner::levelToView(view, p));
                return Point{engine.x, kHeight - engine.y};  // the window is the design size
            };
            moves.push_back({window(step.a), window(step.b)});
        }
    }
    int frame = firstStep;
    bool moved = false;
    for (size_t i = 0; i < level.solution.size(); ++i) {
        const runner::ScriptStep& step = level.solution[i];
        using Kind = runner::ScriptStep::Kind;
        if (step.kind == Kind::Frames) {
            frame += step.frames;
            continue;
        }
        if (!moved) frame = std::max(frame, firstMove);
        moved = true;
        const auto [a, b] = moves[i];
        if (step.kind == Kind::Throw) {
            script.touch(frame, "down", a);
            frame += step.frames;
            script.touch(frame, "up", a);
        } else if (step.kind == Kind::Stroke) {
            // As the runner plays it: a move at each of `moves` points, the frames spread over them.
            script.touch(frame, "down", a);
            int stepped = 0;
            for (int k = 1; k <= step.moves; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(step.moves);
                script.touch(frame, "move",
                             k == step.moves ? b : Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
                const int due = step.frames * k / step.moves;
                frame += due - stepped;
                stepped = due;
            }
            script.touch(frame, "up", b);
        } else {
            ADD_FAILURE() << "a recorded solution holds only waits, strokes and throws";
        }
    }
    EXPECT_TRUE(moved) << "the solution has no stroke or throw";
    return frame;
}

// A temporary writable folder for one run, removed afterwards.
class WritableFolder {
  public:
    WritableFolder() {
        std::string pattern = (fs::temp_directory_path() / "played-levels-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern + "/";
    }
    ~WritableFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    WritableFolder(const WritableFolder&) = delete;
    WritableFolder& operator=(const WritableFolder&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// Runs `slicer --headless` with the arguments in the working folder `workingFolder`, with
// `environment` added to the test's own; its output goes to `log`. Answers its exit status (−1 when
// it did not run or end).
int spawnSlicer(const std::string& workingFolder, std::vector<std::string> args,
                const std::vector<std::string>& environment, const std::string& log) {
    args.insert(args.begin(), {SLICER_PATH, "--headless"});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables(environment);
    for (char** v = environ; *v; ++v) variables.push_back(*v);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, SLICER_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program on the folder with the script until its last command; its output goes to
// `log`. Answers its exit status (−1 when it did not run or end).
int runSlicer(const std::string& folder, const InputScript& script, const std::string& log) {
    const std::string scriptFile = folder + "script.txt";
    std::ofstream(scriptFile) << script.text();
    return spawnSlicer(
        folder,
        {"--writable", folder, "--input", scriptFile, "--frames", std::to_string(script.lastFrame() + 1)}, {},
        log);
}

// How many lines of the program's output hold the text.
int linesWith(const std::string& log, const std::string& text) {
    std::ifstream in(log);
    int count = 0;
    for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
    return count;
}

// The program's lines about levels and packs (a missing pack, a level not started), for a
// failure's message.
std::string levelLines(const std::string& log) {
    std::ifstream in(log);
    std::string lines;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Level pack", 0) == 0 || line.rfind("GameScene:", 0) == 0 ||
            line.rfind("LevelLauncher:", 0) == 0)
            lines += "\n  " + line;
    }
    return lines.empty() ? "" : "\nthe program logged:" + lines;
}

// One integer a query answers on the database, −1 when it answers none.
int number(const std::string& database, const std::string& sql) {
    sqlite3* db = nullptr;
    int value = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_type(statement, 0) != SQLITE_NULL)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return value;
}

std::string levelRow(const World& world, int position) {
    return "world = " + std::to_string(world.position) + " AND position = " + std::to_string(position);
}

// The progress of a player who has opened every level of both worlds and the throwing-star world,
// and has seen the popup that says it is open: the shipped database copied into the folder with a
// row for each level, and the popup's once-only key in the folder's settings.
void prepareProgress(const std::string& folder) {
    fs::copy_file(eng::testkit::gameResourceFolder() + "database.sqlite", folder + "database.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder + "database.sqlite").c_str(), &db), SQLITE_OK);
    std::string sql = "BEGIN; INSERT INTO Worlds (position, unlocked) VALUES (1, 1);";
    for (const World& world : {kClassic, kThrowing}) {
        for (int position = 0; position < world.levels; ++position)
            sql += "INSERT INTO Levels (world, position, stars, skipped) VALUES (" +
                   std::to_string(world.position) + ", " + std::to_string(position) + ", " +
                   (position < world.starredLevels ? "1" : "0") + ", 0);";
    }
    sql += "COMMIT;";
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    eng::SettingsStore(folder + "settings.sqlite").setBool("SHURIKEN_POPUP", true);
}

// A file of the run (a screenshot, its script) kept in the test output.
void keep(const std::string& from, const std::string& name) {
    std::error_code ec;
    fs::copy_file(from, eng::testkit::outputFolder() + name, fs::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << "no file " << from;
}

// A new player: the first run opens level 1 by itself, with the tutorial finger; its recorded
// solution wins it and the result panel shows its three stars, stored for the level.
TEST(PlayedLevels, TheFirstRunOpensLevelOneAndItsSolutionWinsItWithThreeStars) {
    PackLevel level;
    ASSERT_NO_FATAL_FAILURE(readLevel(kClassic, 0, level));
    WritableFolder folder;
    ASSERT_FALSE(folder.path().empty());
    InputScript script;
    const int last = playSolution(script, kClassic, 0, level, 0, kFirstRunMove);
    script.screenshot(last + kToResultPanel, folder.path() + "result.png");
    const std::string log = folder.path() + "program.txt";
    const int status = runSlicer(folder.path(), script, log);
    keep(folder.path() + "script.txt", "played_first_run_script.txt");
    keep(folder.path() + "result.png", "played_first_run_result.png");
    ASSERT_EQ(status, 0) << levelLines(log);
    EXPECT_EQ(
        number(folder.path() + "database.sqlite", "SELECT stars FROM Levels WHERE " + levelRow(kClassic, 0)),
        3)
        << levelLines(log);
    EXPECT_EQ(number(folder.path() + "database.sqlite", "SELECT COUNT(*) FROM Levels WHERE stars > 0"), 1);
}

// A writable folder named relative to the working folder, by the option or by the environment:
// the first run's win is stored in that folder, and the next run reads it back (the player is no
// longer new, so no level opens by itself; a level scene logs its view's creation).
TEST(PlayedLevels, ARelativeWritableFolderStoresTheWinAndTheNextRunReadsIt) {
    PackLevel level;
    ASSERT_NO_FATAL_FAILURE(readLevel(kClassic, 0, level));
    WritableFolder folder;
    ASSERT_FALSE(folder.path().empty());
    fs::create_directories(folder.path() + "w");
    InputScript script;
    const int last = playSolution(script, kClassic, 0, level, 0, kFirstRunMove);
    script.screenshot(last + kToResultPanel, "w/result.png");
    std::ofstream(folder.path() + "script.txt") << script.text();
    const std::string levelView = "test---------ingame";
    const std::string log = folder.path() + "first.txt";
    ASSERT_EQ(spawnSlicer(folder.path(),
                          {"--writable", "w", "--input", "script.txt", "--frames",
                           std::to_string(script.lastFrame() + 1)},
                          {}, log),
              0)
        << levelLines(log);
    EXPECT_EQ(linesWith(log, "cannot write"), 0);
    EXPECT_EQ(linesWith(log, "not saved"), 0);
    EXPECT_EQ(linesWith(log, levelView), 1);
    EXPECT_EQ(number(folder.path() + "w/database.sqlite",
                     "SELECT stars FROM Levels WHERE " + levelRow(kClassic, 0)),
              3);
    EXPECT_TRUE(fs::exists(folder.path() + "w/result.png"));
    EXPECT_FALSE(fs::exists(folder.path() + "w/w"));

    const std::string again = folder.path() + "again.txt";
    ASSERT_EQ(spawnSlicer(folder.path(), {"--frames", std::to_string(kFirstRunMove)}, {"GAME_WRITABLE_DIR=w"},
                          again),
              0);
    EXPECT_EQ(linesWith(again, "Progress database"), 0);
    EXPECT_EQ(linesWith(again, levelView), 0) << "the second run opened level 1 as for a new player";
    EXPECT_EQ(number(folder.path() + "w/database.sqlite",
                     "SELECT stars FROM Levels WHERE " + levelRow(kClassic, 0)),
              3);
}

struct ListedLevel {
    const char* name;
    World world;
    int position;
    // Its cell: on the list as it opens, or once it has run on to its end.
    bool atEnd;
    Point cell;
    // It opens its world's page with the throwing tutorial, whose popup's button lets it go on.
    bool tutorial;
};

void PrintTo(const ListedLevel& c, std::ostream* os) {
    *os << c.name;
}

class ListedLevels : public ::testing::TestWithParam<ListedLevel> {};

// On a player's progress with every level open, the level is opened from its world's tile and
// list; its recorded solution wins it with three stars, stored for that level and no other.
TEST_P(ListedLevels, OpenedFromItsTileAndListItsSolutionWinsItWithThreeStars) {
    const ListedLevel& c = GetParam();
    PackLevel level;
    ASSERT_NO_FATAL_FAILURE(readLevel(c.world, c.position, level));
    WritableFolder folder;
    ASSERT_FALSE(folder.path().empty());
    ASSERT_NO_FATAL_FAILURE(prepareProgress(folder.path()));

    InputScript script;
    script.tap(kHomeFrame, c.world.listButton);
    int frame = kHomeFrame + kListOpen;
    if (c.atEnd) frame = script.scrollToEnd(frame, c.world.levels / c.world.levelsPerPage);
    script.screenshot(frame - 1, folder.path() + "list.png");
    script.tap(frame, c.cell);
    const int firstStep = frame + kFirstStepAfterTap;
    int firstMove = firstStep + kFirstInputAfterStep;
    if (c.tutorial) {
        script.tap(frame + kTutorialAfterTap, kTutorialButton);
        firstMove = frame + kTutorialAfterTap + kAfterTutorial;
    }
    const int last = playSolution(script, c.world, c.position, level, firstStep, firstMove);
    script.screenshot(last + kToResultPanel, folder.path() + "result.png");

    const std::string log = folder.path() + "program.txt";
    const int status = runSlicer(folder.path(), script, log);
    keep(folder.path() + "script.txt", std::string("played_") + c.name + "_script.txt");
    keep(folder.path() + "list.png", std::string("played_") + c.name + "_list.png");
    keep(folder.path() + "result.png", std::string("played_") + c.name + "_result.png");
    ASSERT_EQ(status, 0) << levelLines(log);
    const std::string database = folder.path() + "database.sqlite";
    EXPECT_EQ(number(database, "SELECT stars FROM Levels WHERE " + levelRow(c.world, c.position)), 3)
        << levelLines(log);
    // The tap opened this level: every other one keeps its prepared stars.
    EXPECT_EQ(number(database, "SELECT COUNT(*) FROM Levels WHERE NOT (" + levelRow(c.world, c.position) +
                                   ") AND stars <> (position < CASE world WHEN 0 THEN " +
                                   std::to_string(kClassic.starredLevels) + " ELSE " +
                                   std::to_string(kThrowing.starredLevels) + " END)"),
              0);
}

INSTANTIATE_TEST_SUITE_P(
    PlayedLevels, ListedLevels,
    ::testing::Values(ListedLevel{"throwing_first", kThrowing, 0, false, kFirstCell, true},
                      ListedLevel{"classic_last", kClassic, kClassic.levels - 1, true, kLastCell, false},
                      ListedLevel{"throwing_last", kThrowing, kThrowing.levels - 1, true, kLastCell, false}),
    [](const ::testing::TestParamInfo<ListedLevel>& info) { return std::string(info.param.name); });

}  // namespace
