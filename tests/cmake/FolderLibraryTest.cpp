/*
 * Writes a small CMake project into a temporary folder, runs the real CMake on it and checks the
 * exit status and messages of game_folder_library. A test first names the order in which folders
 * are added, then writes each folder, then calls configure(), which leaves CMake's text in output
 * for the checks. The order matters because a folder can depend on those added before it. SetUp
 * and TearDown give each test its own directory tree and remove it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// A project of folders made by game_folder_library, configured by CMake as the game's is.
class FolderLibraries : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so the string must be writable and root is taken
        // from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "folders-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    void write(const std::string& relative, const std::string& text) {
        fs::create_directories((root / "src" / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // CMake starts.
        std::ofstream(root / "src" / relative) << text;
    }
    // A project whose folders come in `order`; each folder's CMakeLists is given.
    void project(const std::string& order) {
        write("CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\nproject(Folders LANGUAGES CXX)\n"
                                "include(\"" GAME_TARGETS_FILE "\")\n"
                                "foreach(folder IN ITEMS " + order + ")\n"
                                "  add_subdirectory(${folder})\nendforeach()\n");
    }
    void folder(const std::string& name, const std::string& deps, bool withSource = true) {
        // An empty deps leaves DEPS as the last word with no values, which is how a folder without
        // dependencies is written.
        write(name + "/CMakeLists.txt", "game_folder_library(NAME " + name +
                                            " DIR \"${CMAKE_CURRENT_SOURCE_DIR}\" DEPS " + deps + ")\n");
        if (withSource) write(name + "/" + name + ".cpp", "int " + name + "_value() { return 1; }\n");
    }
    // Configures; answers CMake's exit status and fills `output`.
    int configure() {
        // The pipe carries standard output alone, so 2>&1 is needed to catch CMake's errors as
        // well. The quotes keep paths with blanks in one piece.
        const std::string command = std::string("\"") + GAME_CMAKE_COMMAND + "\" -S \"" + (root / "src").string() +
                                    "\" -B \"" + (root / "build").string() + "\" 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
        const int status = pclose(pipe);
        // CMake wraps its messages: one space for every run of blanks and line ends.
        std::string flat;
        // Leading blanks are dropped and each later run becomes one space, so "upper\n  needs"
        // turns into "upper needs" and a search works wherever CMake broke the line.
        for (char c : output) {
            const bool blank = c == ' ' || c == '\n';
            if (!blank || (!flat.empty() && flat.back() != ' ')) flat += blank ? ' ' : c;
        }
        output = flat;
        // A CMake ended by a signal has no exit status and gives -1, the same answer as a pipe
        // that didn't open.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path root;
    std::string output;
};

TEST_F(FolderLibraries, AFolderListedBeforeItsDependencyStopsTheConfiguration) {
    project("upper lower");
    folder("upper", "game::lower");
    folder("lower", "");
    // Any failure gives a nonzero status, so the two message checks below tie it to the missing
    // dependency.
    EXPECT_NE(configure(), 0) << output;
    EXPECT_NE(output.find("the folder library upper"), std::string::npos) << output;
    EXPECT_NE(output.find("needs game::lower, which is not defined yet"), std::string::npos) << output;
}

TEST_F(FolderLibraries, AFolderWithoutSourcesMayBeNamedAndIsSkippedWithAMessage) {
    project("lower empty upper");
    folder("lower", "");
    // The folder gets its CMakeLists but no .cpp, so upper's second dependency is known by name
    // yet has nothing to build.
    folder("empty", "", false);
    folder("upper", "game::lower game::empty");
    EXPECT_EQ(configure(), 0) << output;
    EXPECT_NE(output.find("empty has no sources yet"), std::string::npos) << output;
    EXPECT_NE(output.find("upper skips game::empty, which has no sources yet"), std::string::npos) << output;
}

}  // namespace
