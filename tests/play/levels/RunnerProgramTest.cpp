// The level_runner program itself: its output for the running example is the golden's, its
// --help documents every option, and its exit statuses are 0, 2 and 3.
#include "GoldenLevels.h"
#include "engine/testkit/ResourceRoot.h"
#include "tests/model/levels/LevelOfSize.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

// POSIX leaves it to the program to declare this variable. It is handed to posix_spawn so that the
// child inherits the test's environment.
extern char** environ;

namespace {

using namespace golden;

struct ProgramRun {
    // Stays -1 if the program could not be started or did not exit normally, for instance when a
    // signal ended it. No expected exit status equals -1, so such a run fails the comparison.
    int status = -1;
    std::string out, err;
};

// Reads in binary mode, so the comparison with a golden is byte for byte. A file that cannot be
// opened reads as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunnerProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes running at the same time out of each
        // other's files.
        folder_ = std::filesystem::temp_directory_path() / ("level-runner-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string file(const std::string& name) const { return (folder_ / name).string(); }

    // Runs the program with its standard output and error in files of the test's folder; in the
    // working folder given, else the test's.
    ProgramRun run(const std::vector<std::string>& args, const std::string& workingFolder = "") {
        const std::string out = file("out.txt"), err = file("err.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // File actions are carried out in the child in the order they were added, so the working
        // folder changes before the output files are opened. The test process itself stays where
        // it is.
        if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
        // O_TRUNC matters because a test may call run several times with the same two files: a
        // short output must not keep the tail of a longer one before it.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // By convention the first argument is the program's own path, so the caller's arguments
        // start at the second place.
        std::vector<std::string> all = {GAME_LEVEL_RUNNER};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // These pointers lead into the strings held by the vector above, which therefore must not
        // change or go away until the spawn is done. The null pointer added after the loop marks
        // the end of the list.
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ProgramRun result;
        // posix_spawn returns 0 on success and an error number otherwise. After a failure there is
        // no child to wait for, and the status keeps its -1.
        if (posix_spawn(&pid, GAME_LEVEL_RUNNER, &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            // Waiting comes before the files are read, so both outputs are complete by then; it
            // also clears away the finished child.
            waitpid(pid, &status, 0);
            result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        result.out = readText(out);
        result.err = readText(err);
        return result;
    }

    std::filesystem::path folder_;
};

TEST_F(RunnerProgram, PrintsTheRunningExampleAsItsGoldenSays) {
    const GoldenLevel& example = goldenLevels().front();
    // The test takes the first golden by position, so this stops it with a clear message if the
    // list is ever reordered.
    ASSERT_STREQ(example.name, "running_example");
    ProgramRun r = run(commandLine(example));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, readText(path("running_example.expected.json")));
    EXPECT_EQ(r.err, "");

    // --out writes the same document to a file.
    std::vector<std::string> args = commandLine(example);
    args.insert(args.end(), {"--out", file("result.json")});
    r = run(args);
    EXPECT_EQ(r.status, 0);
    // With --out the document goes to the file instead of standard output, not to both.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readText(file("result.json")), readText(path("running_example.expected.json")));
}

// The words are looked for anywhere in the help text. Those with quotes are JSON keys, so
// "\"png\"" asks for the script's key and is not met by the --png option alone.
TEST_F(RunnerProgram, HelpDocumentsEveryOptionTheScriptAndTheOutput) {
    ProgramRun r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    for (const char* word :
         {"--level", "--pack", "--entry", "--par", "--allowance", "--resets", "--size", "--world", "--index",
          "--stars", "--next", "--page-theme", "--blood-off", "--power-up", "--skip", "--seed", "--script", "--frames", "--png",
          "--elements", "--out", "--writable", "--resources", "\"stroke\"", "\"throw\"", "\"down\"", "\"move\"",
          "\"up\"", "\"cancel\"", "\"tap\"", "\"png\"", "\"view\"", "\"input\"", "\"events\"", "\"state\"",
          "\"bodies\"", "\"ropes\"", "\"pins\"", "\"victims\"", "Exit status"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

TEST_F(RunnerProgram, ExitStatusesTellBadArgumentsFromBadFiles) {
    // Each stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before any run. This one is cut off in the middle of an array and cannot parse.
    std::ofstream(file("broken.json")) << "{\"poly\": [";
    // Valid JSON, but "jump" is no step the script knows, so the refusal comes from reading the
    // steps and not from the parser.
    std::ofstream(file("script.json")) << "[{\"jump\": [0, 0]}]";
    std::ofstream(file("pack.json")) << "{\"cs\": 3}";
    // The error offset expected below follows from this text. The opening {"v": and its space fill
    // offsets 0 to 5, and the object is nesting level 1. The first bracket, at offset 6, is level
    // 2, so the bracket that reaches level 513, one over the limit of 512, is at offset 517.
    std::ofstream(file("deep.json")) << "{\"v\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
    const std::string level = path("running_example.json");
    const std::string pack = path("pack_entry.json");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;  // on standard error
    } cases[] = {
        {{}, 2, "give either --level FILE or --pack FILE --entry N"},
        {{"--level", level, "--frames", "x"}, 2, "--frames takes a whole number"},
        {{"--level", level, "--size", "320"}, 2, "--size takes WIDTHxHEIGHT"},
        {{"--level", level, "--bogus"}, 2, "unknown argument \"--bogus\""},
        {{"--pack", pack}, 2, "--pack needs --entry N"},
        {{"--level", level, "--index", "2"}, 2, "give --world P too"},
        {{"--level", file("missing.json")}, 3, "cannot be read"},
        {{"--level", file("broken.json")}, 3, "does not parse"},
        {{"--pack", pack, "--entry", "2"}, 3, "entry 2: \"tr\" is not a 32-bit integer"},
        {{"--pack", pack, "--entry", "9"}, 3, "entry 9: no such entry"},
        {{"--pack", file("broken.json"), "--entry", "0"}, 3, "does not parse"},
        {{"--pack", file("pack.json"), "--entry", "0"}, 3, "has no \"cs\" array"},
        {{"--level", level, "--script", file("script.json")}, 3, "step 0: no action"},
        {{"--level", file("deep.json")}, 3, "does not parse: nested deeper than 512 arrays or objects (offset 517)"},
        {{"--level", level, "--png", "0:/missing/folder/x.png"}, 3,
         "the picture /missing/folder/x.png cannot be written"},
        {{"--level", level, "--resources", "/nonexistent"}, 3, "the resource folder /nonexistent does not exist"},
        {{"--level", level, "--resources", level}, 3, "the resource folder " + level + " does not exist"},
        {{"--level", level}, 0, ""},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        // Failures inside the loop print this argument list, which tells the cases apart.
        SCOPED_TRACE(line);
        ProgramRun r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        // An empty text is found in any string, so the last case, the successful run, puts no
        // demand on standard error here.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Bad arguments also bring the usage text. A bad file does not call for it: the next check
        // allows exactly one line there.
        if (c.status == 2) EXPECT_NE(r.err.find("usage: level_runner"), std::string::npos);
        if (c.status == 3) EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // A failed run must leave standard output empty, so a reader of the output never gets half
        // a document.
        if (c.status != 0) EXPECT_EQ(r.out, "");
    }
}

// A level one over a size bound is refused whole, as a bad file: from --level and from a pack's
// entry alike, one line naming the file, no run. One right at the polygon bounds still runs.
TEST_F(RunnerProgram, ALevelOverASizeBoundIsRefusedWhole) {
    for (const auto& c : level_size::kOverBounds) {
        SCOPED_TRACE(c.label);
        const std::string level = level_size::levelOfSize(c.elements, c.polygons, c.vertices);
        std::ofstream(file("large.json")) << level;
        // The same level wrapped as the only entry of a pack, so that entry 0 must be refused for
        // the same reason as the plain file.
        std::ofstream(file("large-pack.json")) << R"({"cs": [{"tr": 1, "j": )" << level << "}]}";
        const std::vector<std::vector<std::string>> commands = {
            {"--level", file("large.json")}, {"--pack", file("large-pack.json"), "--entry", "0"}};
        for (const std::vector<std::string>& args : commands) {
            ProgramRun r = run(args);
            EXPECT_EQ(r.status, 3);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            // In both commands the second argument is the file name, so this one check covers
            // --level and --pack.
            EXPECT_NE(r.err.find(args[1]), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        }
    }
    std::ofstream(file("at-bound.json"))
        << level_size::levelOfSize(1, LevelSizeBound::kMaxPolygons, LevelSizeBound::kMaxPolygonVertices);
    ProgramRun r = run({"--level", file("at-bound.json"), "--frames", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    // Exit status 0 alone would not show that the level was played; the frame count in the output
    // does.
    EXPECT_NE(r.out.find("\"frames\": 2"), std::string::npos) << r.out;
}

// A writable folder named relative to the working folder: the level won with the golden katana
// stores the spent power-up in that folder (the resource database copied in), and the next run
// there starts with the stock the first left.
TEST_F(RunnerProgram, ARelativeWritableFolderStoresTheRunAndTheNextRunReadsIt) {
    // The test plays from its own resource folder, so the only database the program is pointed to
    // is a copy and the game's original stays untouched.
    std::filesystem::create_directories(folder_ / "res");
    std::filesystem::copy_file(eng::testkit::gameResourceFolder() + "database.sqlite",
                               folder_ / "res/database.sqlite");
    const GoldenLevel& katana =
        *std::find_if(goldenLevels().begin(), goldenLevels().end(),
                      [](const GoldenLevel& g) { return std::string(g.name) == "power_up_katana"; });
    std::vector<std::string> args = commandLine(katana);
    // The resource folder is given by its full path, but "w" is relative, so it must resolve
    // against the working folder passed to run below.
    args.insert(args.end(), {"--resources", file("res"), "--writable", "w"});
    // Finds the block opened by the given key, then the first "goldenKatana" after it. The 16 is
    // the length of that key with its quotes, colon and space (12 + 4), so atoi starts at the
    // number and stops at the first character that is no digit. If either text is missing the
    // result is -1, which no check expects.
    auto katanas = [](const std::string& out, const char* when) {
        const size_t at = out.find(std::string("\"") + when + "\": {");
        const size_t count = out.find("\"goldenKatana\": ", at);
        return at == std::string::npos || count == std::string::npos ? -1
                                                                     : std::atoi(out.c_str() + count + 16);
    };
    ProgramRun first = run(args, folder_.string());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out.find("cannot write"), std::string::npos);
    EXPECT_EQ(first.out.find("not saved"), std::string::npos);
    EXPECT_NE(first.out.find("\"levelDone\": true"), std::string::npos);
    EXPECT_EQ(katanas(first.out, "atStart"), 1);
    // One katana at the start and none at the end: winning this level spends exactly one.
    EXPECT_EQ(katanas(first.out, "atEnd"), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "w/database.sqlite"));
    // A nested w/w would mean that the relative name had been applied twice, the second time from
    // inside the folder.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "w/w"));

    // Same arguments and same working folder, so the only difference is what the first run left in
    // w. Had that not been read, the count at the start would be 1 again.
    ProgramRun again = run(args, folder_.string());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(katanas(again.out, "atStart"), 0);
}

}  // namespace
