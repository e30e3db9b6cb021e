// Solutions as scripts, and the variants a robust solution must survive.
#include "assets/levels/solver/Moves.h"

#include <rapidjson/writer.h>
#include <rapidjson/stringbuffer.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

solver::Moves twoMoves() {
    solver::Move stroke;
    stroke.a = eng::Vec2(-40, 100);
    stroke.b = eng::Vec2(40.5f, 100);
    stroke.wait = 30;
    solver::Move again = stroke;
    again.wait = 0;
    return {stroke, again};
}

TEST(SolverMoves, AScriptInTheRunnersFormatReadsBackAsTheSameMoves) {
    rapidjson::Document doc;
    const solver::Moves moves = twoMoves();
    rapidjson::Value script = solver::scriptDocument(moves, 45, doc.GetAllocator());
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    script.Accept(writer);
    // Waits as frames, strokes of 8 moves in 0 frames, a wait of 0 left out, the tail at the end.
    EXPECT_STREQ(text.GetString(),
                 "[{\"frames\":30},{\"stroke\":[-40.0,100.0,40.5,100.0],\"moves\":8,\"frames\":0},"
                 "{\"stroke\":[-40.0,100.0,40.5,100.0],\"moves\":8,\"frames\":0},{\"frames\":45}]");
    solver::Moves back;
    std::string error;
    ASSERT_TRUE(solver::movesFromScript(script, back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].wait, 30);
    EXPECT_EQ(back[1].wait, 0);
    EXPECT_FLOAT_EQ(back[1].b.x, 40.5f);
    EXPECT_EQ(solver::scriptSteps(back).size(), 3u);  // the tail is not a move's wait
}

TEST(SolverMoves, ScriptsWithOtherStepsAreRefused) {
    rapidjson::Document doc;
    doc.Parse(R"([{"tap": [0, 0]}])");
    solver::Moves moves;
    std::string error;
    EXPECT_FALSE(solver::movesFromScript(doc, moves, error));
    EXPECT_NE(error.find("step 0"), std::string::npos);
    doc.Parse(R"([{"throw": [10, 10], "view": true}])");
    EXPECT_FALSE(solver::movesFromScript(doc, moves, error));
}

TEST(SolverMoves, EachVariantChangesOneThing) {
    const solver::Moves moves = twoMoves();
    const std::vector<solver::Moves> near = solver::variants(moves, 3.0f, {-2, -1, 1, 2});
    // Per stroke: 8 directions × (both ends, the first, the second) and four waits; the second
    // stroke's wait of 0 cannot be shortened.
    EXPECT_EQ(near.size(), 2u * 24u + 4u + 2u);
    for (const solver::Moves& v : near) {
        int changes = 0;
        for (size_t i = 0; i < moves.size(); ++i) {
            const float da = (v[i].a - moves[i].a).length();
            const float db = (v[i].b - moves[i].b).length();
            EXPECT_TRUE(da < 1e-4f || std::fabs(da - 3.0f) < 1e-4f);
            EXPECT_TRUE(db < 1e-4f || std::fabs(db - 3.0f) < 1e-4f);
            changes += (da > 1e-4f || db > 1e-4f) + (v[i].wait != moves[i].wait);
            EXPECT_GE(v[i].wait, 0);
        }
        EXPECT_EQ(changes, 1);
    }
    solver::Move shot;
    shot.isThrow = true;
    shot.a = eng::Vec2(10, 10);
    shot.wait = 5;
    EXPECT_EQ(solver::variants({shot}, 10.0f, {-6, 6}).size(), 8u + 1u);  // 5 − 6 is below 0
}

}  // namespace
