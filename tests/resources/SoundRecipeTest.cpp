// The effects' recipes are repeatable: made again, through the build's own recipe runner, a file
// comes out byte for byte as before and as the build made it.
#include "ResourceTestKit.h"

#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

extern char** environ;

namespace {

struct Recipe {
    int line = 0;
    std::string name;
    std::vector<std::string> effects;
};

// The table as the build reads it: a line is a name and sox's effects, split on blanks; blank
// lines and lines starting with "#" are skipped.
std::vector<Recipe> readRecipes(const std::string& path) {
    std::vector<Recipe> recipes;
    std::stringstream lines(resource_kit::readFile(path));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::stringstream words(line);
        Recipe recipe;
        recipe.line = number;
        if (!(words >> recipe.name) || recipe.name[0] == '#') continue;
        for (std::string word; words >> word;) recipe.effects.push_back(word);
        recipes.push_back(recipe);
    }
    return recipes;
}

// Runs the program with the arguments (no shell); its exit status, or -1.
int run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

std::string make(const Recipe& recipe, const std::string& output) {
    std::vector<std::string> arguments = {GAME_CMAKE_COMMAND, "-DSOX=" GAME_SOX, "-DOUTPUT=" + output, "-P",
                                          GAME_SOUND_MAKE_EFFECT, "--"};
    arguments.insert(arguments.end(), recipe.effects.begin(), recipe.effects.end());
    EXPECT_EQ(run(arguments), 0) << "line " << recipe.line << ": " << recipe.name;
    return resource_kit::readFile(output);
}

TEST(SoundRecipes, TenFilesMadeTwiceComeOutAsTheBuildMadeThem) {
    const std::vector<Recipe> recipes = readRecipes(GAME_SOUND_EFFECTS);
    ASSERT_GE(recipes.size(), 10u);
    resource_kit::TempFolder folder;
    // Ten spread over the table (noise, tones, chords, screams).
    for (size_t i = 0; i < 10; ++i) {
        const Recipe& recipe = recipes[i * recipes.size() / 10];
        SCOPED_TRACE(recipe.name);
        const std::string first = make(recipe, folder.path() + "first.ogg");
        const std::string second = make(recipe, folder.path() + "second.ogg");
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << "two runs differ";
        EXPECT_TRUE(first == resource_kit::readFile(resource_kit::gameFolder() + "sound/" + recipe.name))
            << "differs from the build's file";
    }
}

}  // namespace
