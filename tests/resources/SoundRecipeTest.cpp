// The recipes' tools: the effects are repeatable (made again through the build's own recipe
// runner, a file comes out byte for byte as before and as the build made it), and make_music folds
// what rings past the loop's end onto its start.
#include "ResourceTestKit.h"
#include "SoundAnalysis.h"

#include "Process.h"

#include <gtest/gtest.h>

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

std::string make(const Recipe& recipe, const std::string& output) {
    std::vector<std::string> arguments = {
        GAME_CMAKE_COMMAND, "-DSOX=" GAME_SOX, "-DOUTPUT=" + output, "-P", GAME_SOUND_MAKE_EFFECT, "--"};
    arguments.insert(arguments.end(), recipe.effects.begin(), recipe.effects.end());
    std::string error;
    EXPECT_TRUE(music::runProgram(arguments, error))
        << "line " << recipe.line << ": " << recipe.name << ": " << error;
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

// One bar of two beats at 60 a minute: silence, then a tone in the second beat whose echo rings on
// for a second, past the loop's end.
std::string echoScore(const char* overhang) {
    return std::string("tempo 60\nbeats 2\nbars 1\noverhang ") + overhang +
           "\nvoice a 0.8 0 synth {length} sine {pitch} fade q 0.005 {length} 0.01\n"
           "mix echo 0.8 1 600 0.7\nbar 1 a r 1 A4 1\n";
}

TEST(SoundRecipes, MakeMusicFoldsWhatRingsPastTheEndOntoTheStart) {
    resource_kit::TempFolder folder;
    struct Case {
        const char* overhang;
        bool echoAtTheStart;
    };
    for (const Case& c : {Case{"1.5", true}, Case{"0", false}}) {
        SCOPED_TRACE(std::string("overhang ") + c.overhang);
        resource_kit::writeFile(folder.path() + "echo.score", echoScore(c.overhang));
        const std::string output = folder.path() + "echo.ogg";
        std::string error;
        ASSERT_TRUE(music::runProgram(
            {GAME_MAKE_MUSIC, GAME_SOX, folder.path() + "echo.score", output, folder.path() + "work"}, error))
            << error;
        const sound_analysis::Sound sound = sound_analysis::decode(output);
        ASSERT_EQ(sound.error, "");
        EXPECT_EQ(sound.channels, 2);
        EXPECT_EQ(sound.frames(), 88200u);  // the loop, whatever rang past it
        // The first beat holds no note: only the echo of the second beat, folded back.
        const double start = sound_analysis::rmsDb(sound, 0.0, 0.9);
        if (c.echoAtTheStart) {
            EXPECT_GT(start, -40.0);
        } else {
            EXPECT_LT(start, -70.0);
        }
        EXPECT_GT(sound_analysis::rmsDb(sound, 1.0, 2.0), -20.0);  // the tone
    }
}

}  // namespace
