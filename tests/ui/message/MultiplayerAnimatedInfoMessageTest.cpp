/*
 * Drives a message banner through its whole life on a small screen, frame by frame, and checks
 * geometry, colours and the hide notification. Each test calls show(), which builds the band with
 * its stripe and label at once, then advances time with step() at 60 frames a second and reads the
 * nodes or the rendered pixels. The listener stores what it saw during the callback, so the end of
 * the life can be checked from its records after the message has left the scene.
 */
#include "core/metrics/DeviceInfo.h"
#include "core/metrics/ScreenManager.h"
#include "engine/core/ColorLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLView.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"
#include "themes/level/Theme.h"
#include "ui/message/MultiplayerAnimatedInfoMessage.h"
#include "ui/views/BackgroundColorView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Listener : public MultiplayerAnimatedInfoMessageListener {
  public:
    void infoMessageDidHide(MultiplayerAnimatedInfoMessage* message) override {
        calls.push_back(message);
        // Sampled during the callback, because afterwards the message is off the scene. Both
        // vectors grow together, so index i in each belongs to the same call.
        stillOnStage.push_back(message->parent() != nullptr);
    }
    std::vector<MultiplayerAnimatedInfoMessage*> calls;
    std::vector<bool> stillOnStage;
};

// A 320 × 480 screen (one point per pixel) with a grey background and a theme with a red band, a
// dark red stripe and white text.
class InfoMessage : public eng::testkit::EngineFixture {
  protected:
    InfoMessage() : EngineFixture(320, 480) {}
    void SetUp() override {
        EngineFixture::SetUp();
        // The metrics take their size from the view's frame, so they have to be set before a
        // message lays itself out.
        DeviceInfo::getInstance()->init(eng::Director::instance()->view()->frameSize());
        ScreenManager::sharedInstance()->initialize();
        scene()->addChild(eng::ColorLayer::create({90, 90, 90, 255}, 320, 480));
        theme.buttonColor = {1, 0, 0, 1};
        theme.backgroundColor = {0.5f, 0, 0, 1};
        theme.setMenuTextColor({1, 1, 1, 1});
        message = MultiplayerAnimatedInfoMessage::create();
        message->hideListener = &listener;
    }

    // Relies on child order: the stripe is child 0 and the label child 1. A child of another type
    // gives null from the cast, hence the null checks in the first test. The banner has to exist,
    // so call these after show().
    BackgroundColorView* stripe() const {
        return dynamic_cast<BackgroundColorView*>(message->banner->children().at(0));
    }
    eng::Label* label() const { return dynamic_cast<eng::Label*>(message->banner->children().at(1)); }

    Theme theme;
    Listener listener;
    MultiplayerAnimatedInfoMessage* message = nullptr;
};

TEST_F(InfoMessage, TheBandOpensTheTextSlidesInStaysAndTheBandCloses) {
    message->show("Round two", theme);
    ASSERT_NE(message->banner, nullptr);
    ASSERT_NE(label(), nullptr);
    EXPECT_EQ(message->parent(), scene());
    EXPECT_EQ(message->localZOrder(), 1000);
    const float b = 25 * 1.5f + label()->contentSize().height;
    EXPECT_EQ(message->banner->contentSize(), (eng::Size{320, b}));
    // The vertical centre leaves out one point at the bottom: 1 + 479 / 2 = 240.5 on the 480-point
    // screen.
    EXPECT_EQ(message->banner->position(), (eng::Vec2{160, 1 + 479 * 0.5f}));
    EXPECT_FLOAT_EQ(message->banner->scaleY(), 0);
    // Band and stripe are filled views in the theme's button and background colours.
    EXPECT_EQ(message->banner->fillColor, (eng::Color4F{1, 0, 0, 1}));
    ASSERT_NE(stripe(), nullptr);
    EXPECT_EQ(stripe()->fillColor, (eng::Color4F{0.5f, 0, 0, 1}));
    // The text waits outside the screen, one screen width left of the stripe.
    EXPECT_EQ(label()->position(), (eng::Vec2{160 - 320, b * 0.5f}));

    step(6);  // 0.1 s: open
    EXPECT_FLOAT_EQ(message->banner->scaleY(), 1);
    EXPECT_LT(label()->position().x, 0);
    step(6);  // half way through the slide
    EXPECT_GT(label()->position().x, -160);
    EXPECT_LT(label()->position().x, 160);
    dumpFrame("info_message_sliding");
    // The slide takes 12 frames and six have run, so these eight finish it with two to spare.
    step(8);
    EXPECT_EQ(label()->position(), (eng::Vec2{160, b * 0.5f}));
    dumpFrame("info_message_shown");
    // Band, stripe and the grey screen around them.
    const int middle = 240;
    // The stripe reaches 0.4 of the band's height from the middle and the band 0.5, so 0.45 lands
    // on the red between the two edges.
    EXPECT_TRUE(pixelNear(5, middle + int(b * 0.45f), {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(5, middle, {127, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(5, middle + int(b) + 5, {90, 90, 90, 255}));

    step(58);  // one second of display
    EXPECT_TRUE(listener.calls.empty());
    step(8);  // 0.1 s of closing
    ASSERT_EQ(listener.calls.size(), 1u);
    // The callback comes before the removal: the message still had its parent then, while the
    // scene now holds just the grey layer.
    EXPECT_TRUE(listener.stillOnStage[0]);
    EXPECT_EQ(scene()->children().size(), 1u);
    dumpFrame("info_message_closed");
    EXPECT_TRUE(pixelNear(5, middle, {90, 90, 90, 255}));
}

TEST_F(InfoMessage, ALongTextWrapsAndMakesTheBandTaller) {
    message->show("Short", theme);
    // Layout is finished when show() returns, so heights can be compared without stepping a frame.
    const float oneLine = message->banner->contentSize().height;
    auto* other = MultiplayerAnimatedInfoMessage::create();
    other->show("A text much longer than eight tenths of the screen width, which wraps", theme);
    const eng::Node* band = other->banner;
    auto* text = dynamic_cast<eng::Label*>(band->children().at(1));
    ASSERT_NE(text, nullptr);
    // The wrap width is 256 points; the extra half point allows for rounding in the text
    // measurement.
    EXPECT_LE(text->contentSize().width, 320 * 0.8f + 0.5f);
    EXPECT_GT(band->contentSize().height, oneLine + 10);
    EXPECT_FLOAT_EQ(band->contentSize().height, 25 * 1.5f + text->contentSize().height);
    // The stripe is 0.8 of the band's height, centred in it.
    const eng::Node* stripe = band->children().at(0);
    EXPECT_FLOAT_EQ(stripe->contentSize().height, band->contentSize().height * 0.8f);
    EXPECT_EQ(stripe->position(), (eng::Vec2{160, band->contentSize().height * 0.5f}));
    EXPECT_EQ(stripe->anchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    step(20);
    dumpFrame("info_message_wrapped");
}

}  // namespace
