// Golden runs: a seeded flip run with taps every 30 frames and a seeded flappy run with a flap every
// 25 frames until its game over, traced at chosen frames. Each run is played twice and must give
// the same text, which must equal the reviewed golden in goldens/ (a changed trace is written to the
// test output folder; regenerating a golden is a reviewed change). The first frames are checked by
// hand against the rules.
#include "minigames/flappy/FlappyGameView.h"
#include "minigames/flip/FlipBullet.h"
#include "minigames/flip/FlipGameView.h"
#include "minigames/nophysics/NoPhysicsGameViewDelegate.h"
#include "tests/minigames/arcade/ArcadeFixture.h"
#include "tests/minigames/arcade/RunTrace.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using arcade_test::Arcade;
using Owner = arcade_test::RecordingOwner;
using arcade_test::rounded;

std::string readGolden(const std::string& name) {
    const char* source = std::getenv("GAME_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/minigames/arcade/goldens/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class Golden : public Arcade {
  protected:
    // A new view of the game on the screen, seeded, in the first theme, its first run prepared.
    template <typename View>
    View* startRun(uint32_t seed, Owner& owner) {
        eng::SharedRandom::seed(seed);
        View* view = View::create();
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        view->delegate = &owner;
        scene()->addChild(view);
        view->setTheme(levelTheme(0));
        view->newGame();
        return view;
    }
    // The flip run: seed 7, taps at frames 10, 40, 70 ... for 600 frames, traced every 50 frames
    // and the frame after each of the first two taps.
    std::string flipRun(std::vector<std::string>* early = nullptr) {
        Owner owner;
        FlipGameView* view = startRun<FlipGameView>(7, owner);
        if (!view) return "";
        std::string trace;
        for (int frame = 1; frame <= 600; ++frame) {
            if (frame >= 10 && (frame - 10) % 30 == 0) tapScreen();
            step();
            const std::string line = arcade_test::flipTraceLine(frame, *view);
            if (frame % 50 == 0 || frame == 11 || frame == 41) trace += line + "\n";
            if (early && frame >= 9 && frame <= 12) early->push_back(line);
        }
        view->delegate = nullptr;
        view->removeFromParent();
        return trace;
    }
    // The flappy run: seed 3, a flap every 25 frames until the game over (at most 2000 frames),
    // traced every 25 frames and at the game over.
    std::string flappyRun(std::vector<std::string>* early = nullptr) {
        Owner owner;
        FlappyGameView* view = startRun<FlappyGameView>(3, owner);
        if (!view) return "";
        std::string trace;
        for (int frame = 1; frame <= 2000 && owner.gameOvers == 0; ++frame) {
            if (frame % 25 == 0) tapScreen();
            step();
            const std::string line = arcade_test::flappyTraceLine(frame, *view);
            if (frame % 25 == 0 || owner.gameOvers > 0) trace += line + "\n";
            if (early && frame >= 24 && frame <= 27) early->push_back(line);
        }
        EXPECT_EQ(owner.gameOvers, 1);
        view->delegate = nullptr;
        view->removeFromParent();
        return trace;
    }
    void expectGolden(const std::string& name, const std::string& actual) {
        const std::string golden = readGolden(name);
        if (golden != actual) {
            std::ofstream(eng::testkit::outputFolder() + "/" + name) << actual;
            ADD_FAILURE() << name << " differs from the golden; this run's trace is in the test output folder:\n"
                          << actual;
        }
    }
};

TEST_F(Golden, TheFlipRunRepeatsAndMatchesItsGolden) {
    std::vector<std::string> early;
    const std::string first = flipRun(&early);
    const std::string second = flipRun();
    EXPECT_EQ(first, second);
    expectGolden("flip_seed7.txt", first);

    // By hand (u = 5.4, hero at (540, 768) waiting): frame 9 at rest; the tap before frame 10 sets
    // vy = 12 sin(π/2) and the spin -π/20; frame 10 moves by vy - 0.3 = 11.7 units (y + 63.18) and
    // turns by -π/20 × 0.99; frame 11 by 11.4 units (61.56) and -π/20 × 0.99² more.
    ASSERT_EQ(early.size(), 4u);
    EXPECT_EQ(early[0].substr(0, early[0].find(" |")), "9: 540.00 768.00 0.00 0.00 0.00");
    const std::string y10 = rounded(768.0f + 11.7f * 5.4f), y11 = rounded(768.0f + 11.7f * 5.4f + 11.4f * 5.4f);
    const float a10 = -static_cast<float>(M_PI) / 20 * 0.99f;
    const float a11 = a10 - static_cast<float>(M_PI) / 20 * 0.99f * 0.99f;
    EXPECT_NE(early[1].find(" " + y10 + " "), std::string::npos) << early[1];
    EXPECT_NE(early[1].find(" 11.70 " + rounded(a10) + " | 9 "), std::string::npos) << early[1];
    EXPECT_NE(early[2].find(" " + y11 + " "), std::string::npos) << early[2];
    EXPECT_NE(early[2].find(" 11.40 " + rounded(a11) + " | 9 "), std::string::npos) << early[2];
}

TEST_F(Golden, TheFlappyRunRepeatsAndMatchesItsGolden) {
    std::vector<std::string> early;
    const std::string first = flappyRun(&early);
    const std::string second = flappyRun();
    EXPECT_EQ(first, second);
    expectGolden("flappy_seed3.txt", first);

    // By hand (U = 1080, u = 5.4): waiting at x = 540 until the flap before frame 25, which sets vy
    // = 6.2; frame 25 moves by vy - 0.5 = 5.7 units up (30.78) and 1.8 units right (9.72) with the
    // nose up at 3π/20; frame 26 by 5.2 units (28.08) and 9.72 more.
    ASSERT_EQ(early.size(), 4u);
    EXPECT_EQ(early[0].substr(0, early[0].find(" |")).substr(0, 10), "24: 540.00");
    EXPECT_EQ(early[1].rfind("25: " + rounded(540.0f + 9.72f) + " ", 0), 0u) << early[1];
    EXPECT_NE(early[1].find(" 5.70 " + rounded(3 * static_cast<float>(M_PI) / 20) + " |"), std::string::npos)
        << early[1];
    EXPECT_NE(early[2].find(" 5.20 "), std::string::npos) << early[2];
}

}  // namespace
