// What the porting bridge hears from the play view's outcome and buttons: the failed level when
// the reset bar comes up, and the channel that places the help button.
#include "PlayBridgeFixture.h"

#include "engine/core/Scene.h"
#include "model/levels/LevelDescriptor.h"
#include "model/levels/WorldDescriptor.h"
#include "play/view/GameView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"

#include <rapidjson/document.h>

namespace {

using porting_test::bridgeCall;
using porting_test::Calls;

class OutcomeReport : public play_bridge_test::PlayBridge {
  protected:
    void TearDown() override {
        for (auto& view : views) view->removeFromParent();
        views.clear();
        PlayBridge::TearDown();
    }
    GameView* makeView() {
        ForwardRefPtr<GameView> view = GameView::create();
        session_->scene()->addChild(view.get());
        view->layout();
        views.push_back(view);
        return view.get();
    }
    std::vector<ForwardRefPtr<GameView>> views;
};

TEST_F(OutcomeReport, TheResetBarReportsTheFailedLevelByItsNumber) {
    GameView* view = makeView();
    WorldDescriptor classic;
    classic.position = 0;
    LevelDescriptor level;
    level.world = &classic;
    level.position = 11;
    view->levelDescriptor = &level;
    rapidjson::Document fixedOnly;
    fixedOnly.Parse(R"({"poly": [{"t": 0, "ce": [0, 250], "p": [[-220, -20, 220, -20, 220, 20, -220, 20]],
                        "f": true, "v": [0, 0], "i": 0}]})");
    standin::takeCallLog();
    // No stroke limit and nothing that moves: lost at the world build.
    view->loadLevel(fixedOnly);
    ASSERT_TRUE(view->resetBarShown);
    Calls fails;
    for (const std::string& call : standin::takeCallLog()) {
        if (call.find(".failLevel(") != std::string::npos) fails.push_back(call);
    }
    EXPECT_EQ(fails, Calls{bridgeCall("failLevel", "\"12\", \"0\"")});
    view->levelDescriptor = nullptr;
}

TEST_F(OutcomeReport, TheHelpButtonSitsFiftyPointsHigherOnTheXiaomiChannel) {
    const float usual = makeView()->helpButton->position().y;
    standin::answer("getChannel", std::string("xiaomi"));
    const float xiaomi = makeView()->helpButton->position().y;
    standin::answer("getChannel", std::nullopt);
    EXPECT_FLOAT_EQ(xiaomi - usual, 50.0f);
}

}  // namespace
