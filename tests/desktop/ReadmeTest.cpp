// The README against the programs it describes: every script it names is in the scripts folder,
// every option it names is one the program's help lists, and its `slicer --show` names are the
// program's own components, so that the README cannot drift from the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// What a program prints on both of its outputs.
std::string said(const std::string& command) {
    std::string text;
    FILE* program = ::popen((command + " 2>&1").c_str(), "r");
    if (!program) return text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, program)) > 0;) text.append(buffer, n);
    ::pclose(program);
    return text;
}

// The README's code spans (`...`), in order.
std::vector<std::string> spans(const std::string& text) {
    std::vector<std::string> found;
    const std::regex span("`([^`\n]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

std::set<std::string> options(const std::string& text) {
    std::set<std::string> found;
    const std::regex option("(^|[^A-Za-z0-9-])(--[a-z][a-z0-9-]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option); it != std::sregex_iterator(); ++it)
        found.insert((*it)[2]);
    return found;
}

class Readme : public ::testing::Test {
  protected:
    const std::string readme = readAll(GAME_README);
    const std::string slicerHelp = said(std::string(SLICER_PATH) + " --help");
    const std::string runnerHelp = said(std::string(LEVEL_RUNNER_PATH) + " --help");
    const std::string generatorHelp = said(std::string(LEVEL_GENERATOR_PATH) + " --help");
    const std::string solverHelp = said(std::string(LEVEL_SOLVER_PATH) + " --help");
};

TEST_F(Readme, EveryScriptItNamesIsInTheScriptsFolder) {
    ASSERT_FALSE(readme.empty());
    std::set<std::string> named;
    const std::regex script("scripts/([A-Za-z0-9_.-]+\\.sh)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), script); it != std::sregex_iterator(); ++it)
        named.insert((*it)[1]);
    EXPECT_TRUE(named.count("test.sh"));
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_SCRIPTS_DIR))
        present.insert(entry.path().filename().string());
    for (const std::string& name : named) EXPECT_TRUE(present.count(name)) << "scripts/" << name;
}

// A span that names a program is checked against that program's help; a span of options alone
// (`--writable DIR`) against the help of any of them.
TEST_F(Readme, EveryOptionItNamesIsInItsProgramsHelp) {
    ASSERT_NE(slicerHelp.find("--headless"), std::string::npos) << slicerHelp;
    ASSERT_NE(runnerHelp.find("--level"), std::string::npos) << runnerHelp;
    ASSERT_NE(generatorHelp.find("--page"), std::string::npos) << generatorHelp;
    ASSERT_NE(solverHelp.find("--candidates"), std::string::npos) << solverHelp;
    const std::set<std::string> slicer = options(slicerHelp), runner = options(runnerHelp),
                                generator = options(generatorHelp), solver = options(solverHelp);
    int checked = 0;
    for (const std::string& span : spans(readme)) {
        const bool isRunner = span.find("level_runner") != std::string::npos;
        const bool isGenerator = span.find("level_generator") != std::string::npos;
        const bool isSolver = span.find("level_solver") != std::string::npos;
        const bool isSlicer = span.find("slicer") != std::string::npos || span.find("scripts/play.sh") != std::string::npos;
        for (const std::string& option : options(span)) {
            SCOPED_TRACE("`" + span + "`");
            ++checked;
            if (isRunner) {
                EXPECT_TRUE(runner.count(option)) << option << " is not in level_runner --help";
            } else if (isGenerator) {
                EXPECT_TRUE(generator.count(option)) << option << " is not in level_generator's usage";
            } else if (isSolver) {
                EXPECT_TRUE(solver.count(option)) << option << " is not in level_solver's usage";
            } else if (isSlicer) {
                EXPECT_TRUE(slicer.count(option)) << option << " is not in slicer --help";
            } else {
                EXPECT_TRUE(slicer.count(option) || runner.count(option) || generator.count(option) ||
                            solver.count(option))
                    << option << " is in no program's help";
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The README lists the names `slicer --show NAME` takes: exactly the program's components.
TEST_F(Readme, ItsShowNamesAreTheProgramsComponents) {
    // An unknown name lists the components, one "  name: what it shows" a line.
    const std::string listing = said(std::string(SLICER_PATH) + " --show no-such-component");
    std::set<std::string> components;
    const std::regex line("\n  ([a-z0-9]+): ");
    for (auto it = std::sregex_iterator(listing.begin(), listing.end(), line); it != std::sregex_iterator(); ++it)
        components.insert((*it)[1]);
    ASSERT_FALSE(components.empty()) << listing;

    const size_t start = readme.find("`slicer --show NAME`");
    ASSERT_NE(start, std::string::npos);
    const size_t open = readme.find("(`", start), close = readme.find(')', open);
    ASSERT_NE(close, std::string::npos);
    std::set<std::string> listed;
    for (const std::string& span : spans(readme.substr(open, close - open))) listed.insert(span);
    EXPECT_EQ(listed, components) << "the names after `slicer --show NAME` in the README";

    // And every concrete `slicer --show X` it names elsewhere.
    const std::regex shown("slicer --show ([a-z0-9]+)");
    for (auto it = std::sregex_iterator(readme.begin(), readme.end(), shown); it != std::sregex_iterator(); ++it)
        EXPECT_TRUE(components.count((*it)[1])) << (*it)[0];
}

}  // namespace
