/*
 * Parses small input scripts and checks which events fall on which frame, and what a faulty script
 * reports. Each good line is a frame number and a command; parse() sorts them by frame, and
 * eventsAt() gives back one frame's events in text order. Events are compared through
 * eng::describe().
 */
#include "engine/platform/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Plain strings make a failed comparison readable and check kind, coordinates and order in one go.
std::vector<std::string> describeAll(const std::vector<eng::DesktopEvent>& events) {
    std::vector<std::string> text;
    for (const auto& e : events) text.push_back(eng::describe(e));
    return text;
}

TEST(InputScript, CommandsLandOnTheirFramesInTextOrder) {
    eng::InputScript script;
    std::string error;
    // The lines need not be in order of frame: 10 comes before 3 here. Blank lines and everything
    // after # are skipped.
    ASSERT_TRUE(
        script.parse("# a tap, a drag and the back key\n"
                     "10 tap 100 200\n"
                     "3 down 1.5 2\n"
                     "3 move 4 5   # same frame, after the down\n"
                     "4 up 4 5\n"
                     "11 key back\n"
                     "11 key 42\n"
                     "\n"
                     "12 background\n"
                     "13 foreground\n"
                     "20 screenshot out/home.png\n"
                     "20 screenshot\n"
                     "21 cancel\n"
                     "30 quit\n",
                     error))
        << error;
    EXPECT_EQ(describeAll(script.eventsAt(3)), (std::vector<std::string>{"began 1.5 2", "moved 4 5"}));
    EXPECT_EQ(describeAll(script.eventsAt(4)), std::vector<std::string>{"ended 4 5"});
    EXPECT_EQ(describeAll(script.eventsAt(10)), std::vector<std::string>{"began 100 200"});
    // The tap written for frame 10 lifts on 11, ahead of the keys because its line stands earlier.
    // Each key command gives a press and a release; "back" becomes code 6, while a number is used
    // as it is.
    EXPECT_EQ(describeAll(script.eventsAt(11)),
              (std::vector<std::string>{"ended 100 200", "key-pressed 6", "key-released 6", "key-pressed 42",
                                        "key-released 42"}));
    EXPECT_EQ(describeAll(script.eventsAt(12)), std::vector<std::string>{"background"});
    EXPECT_EQ(describeAll(script.eventsAt(13)), std::vector<std::string>{"foreground"});
    EXPECT_EQ(describeAll(script.eventsAt(20)),
              (std::vector<std::string>{"screenshot out/home.png", "screenshot"}));
    // The command takes no position, so the event carries 0 0.
    EXPECT_EQ(describeAll(script.eventsAt(21)), std::vector<std::string>{"cancelled 0 0"});
    EXPECT_EQ(describeAll(script.eventsAt(30)), std::vector<std::string>{"quit"});
    EXPECT_TRUE(script.eventsAt(0).empty());
    EXPECT_EQ(script.lastFrame(), 30);
}

TEST(InputScript, BadLinesAreReportedWithTheirNumber) {
    const std::pair<std::string, std::string> cases[] = {
        {"1 tap 1\n", "line 1: tap needs x and y"},
        {"\n-1 down 1 1\n", "line 2: bad frame number \"-1\""},
        {"x down 1 1\n", "line 1: bad frame number \"x\""},
        {"1 jump\n", "line 1: unknown command \"jump\""},
        {"1\n", "line 1: missing command"},
        {"1 down 1 nan\n", "line 1: down needs x and y"},
        {"1 key\n", "line 1: key needs a name or code"},
        {"1 key enter\n", "line 1: bad key \"enter\""},
        {"1 quit now\n", "line 1: unexpected \"now\""},
    };
    for (const auto& [text, expected] : cases) {
        eng::InputScript script;
        std::string error;
        // Loads one good step first, so that the failed parse below has something it could wrongly
        // destroy.
        ASSERT_TRUE(script.parse("0 down 1 1\n", error));
        EXPECT_FALSE(script.parse(text, error)) << text;
        EXPECT_EQ(error, expected);
        // A bad script changes nothing: the earlier one stays whole.
        EXPECT_EQ(script.steps().size(), 1u);
    }
}

TEST(InputScript, MissingFileIsAnError) {
    eng::InputScript script;
    std::string error;
    EXPECT_FALSE(script.load("/nonexistent/script.txt", error));
    EXPECT_EQ(error, "cannot read /nonexistent/script.txt");
}

}  // namespace
