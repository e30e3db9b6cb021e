// What the porting bridge hears when a level starts in the play view.
#include "PlayBridgeFixture.h"

#include "engine/core/Scene.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "play/view/GameView.h"

#include <rapidjson/document.h>

namespace {

using porting_test::bridgeCall;
using porting_test::Calls;

// Hosts a play view in the running scene so that loading and resetting a level can be checked
// against the logged bridge calls.
class LevelStart : public play_bridge_test::PlayBridge {
  protected:
    void SetUp() override {
        PlayBridge::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it is tested again here
        // before a view is made.
        if (IsSkipped()) return;
        view = GameView::create();
        session_->scene()->addChild(view.get());
        // Drops what creating the view logged, so the first case counts only its own calls.
        standin::takeCallLog();
    }
    void TearDown() override {
        // TearDown also runs after a skip, when no view was made.
        if (view) view->removeFromParent();
        view.reset();
        PlayBridge::TearDown();
    }
    ForwardRefPtr<GameView> view;
};

TEST_F(LevelStart, TheLevelNumberGoesToTheBridgeAtEveryStartAndRestart) {
    WorldDescriptor classic, stars;
    classic.position = 0;
    stars.position = 1;
    LevelDescriptor level;
    struct Case {
        WorldDescriptor* world;
        int index;
        // The numbers fit world position times 1000 plus index plus 1: 1 * 1000 + 0 + 1 is 1001,
        // and 0 * 1000 + 2 + 1 is 3. Without a level it is 0.
        const char* number;
    } cases[] = {{nullptr, 0, "0"}, {&classic, 0, "1"}, {&classic, 2, "3"}, {&stars, 0, "1001"}};
    rapidjson::Document empty;
    empty.SetObject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        level.world = c.world;
        level.position = c.index;
        view->levelDescriptor = c.world ? &level : nullptr;
        view->loadLevel(empty);
        view->doreset();
        Calls starts;
        for (const std::string& call : standin::takeCallLog()) {
            if (call.find(".startLevel(") != std::string::npos) starts.push_back(call);
            if (call.find("self_Start") != std::string::npos)
                EXPECT_NE(call.find(std::string("\"level\"=String \"") + c.number + "\""), std::string::npos) << call;
        }
        const std::string start = bridgeCall("startLevel", std::string("\"") + c.number + "\"");
        // One start comes from loadLevel and one from doreset, so a missing or a doubled report
        // fails.
        EXPECT_EQ(starts, (Calls{start, start}));
    }
}

}  // namespace
