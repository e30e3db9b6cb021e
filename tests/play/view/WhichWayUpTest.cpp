// Which way up every painted level picture ends: pictures that are not symmetric (an L with a
// marker in one corner, a switch's button over its plate) checked by pixels against the body or
// the place they belong to. PNGs go to the test output.
#include "LevelViewFixture.h"

#include "play/elements/TexturedCuttableComposedShape.h"

#include <cmath>
#include <string>

namespace {

using namespace level_test;

// An L in level points (y up) around its element's centre: a column x −30..−10, y −10..30 over a
// bar x −30..30, y −30..−10; the notch x −10..30, y −10..30 is empty. Written y down, as level
// documents are, starting from the inner corner so that one fan fills it.
const char kLOutline[] = "[-10, 10, -10, -30, -30, -30, -30, 30, 30, 30, 30, 10]";
const char kLPieces[] = "[[-30, 10, -10, 10, -10, -30, -30, -30], [-30, 30, 30, 30, 30, 10, -30, 10]]";
// The marker: the top-left outer corner of the L, 8 points square.
const eng::Rect kMarker(-30, 22, 8, 8);

struct Probe {
    Vec2 at;  // level points from the element's centre
    Color4B colour;
    const char* what;
};

class WhichWayUp : public LevelView {
  protected:
    void SetUp() override {
        LevelView::SetUp();
        theme = markedTheme(kMarker);
        start(theme.get());
    }
    void expectAround(Vec2 centre, std::initializer_list<Probe> probes) {
        for (const Probe& p : probes) EXPECT_TRUE(levelPixel(centre + p.at, p.colour)) << p.what;
    }
    std::unique_ptr<Theme> theme;
};

TEST_F(WhichWayUp, ATexturedLShowsItsMarkerOverTheSameCornerOfItsOutlineUprightAndTurned) {
    load(std::string(R"({"poly": [{"t": 0, "ce": [0, 0], "p": )") + kLPieces + R"(, "tp": {"p": )" + kLOutline +
         R"(}, "v": [0, 0], "i": 1}]})");
    auto* l = dynamic_cast<TexturedCuttableComposedShape*>(body(1));
    ASSERT_TRUE(l);
    ASSERT_TRUE(l->texture);
    // The picture is the box of the pieces, centred on the box's centre.
    EXPECT_EQ(l->texture->size, eng::Size(60, 60));
    view->physicsFrozen = true;
    step();
    dumpFrame("which_way_up_l_body");
    expectAround(Vec2(0, 0), {{{-26, 26}, kBluePx, "the marker, top left"},
                              {{-20, 0}, kRedPx, "the column"},
                              {{-20, -20}, kRedPx, "the corner"},
                              {{20, -20}, kRedPx, "the bar's far end"},
                              {{10, 10}, kBlackPx, "the notch, empty"},
                              {{-26, -26}, kRedPx, "no marker at the bottom left"},
                              {{40, 0}, kBlackPx, "beside the body"}});

    // A quarter turn counter-clockwise takes the picture with it: (x, y) → (−y, x).
    l->rotation = static_cast<float>(M_PI / 2);
    step();
    dumpFrame("which_way_up_l_body_turned");
    expectAround(Vec2(0, 0), {{{-26, -26}, kBluePx, "the marker, turned to the bottom left"},
                              {{0, -20}, kRedPx, "the column, now lying"},
                              {{20, 20}, kRedPx, "the bar, now standing"},
                              {{-10, 10}, kBlackPx, "the notch, turned"},
                              {{-26, 26}, kBlackPx, "no marker where it was"}});
}

TEST_F(WhichWayUp, AFixedLInTheSceneryPictureCoversItsOwnOutline) {
    load(std::string(R"({"poly": [{"t": 0, "f": true, "ce": [0, -150], "p": [)") + kLOutline +
         R"(], "v": [0, 0], "i": 2}]})");
    ASSERT_TRUE(body(2));
    EXPECT_TRUE(view->fixedSceneryBodies.empty()) << "let go once painted";
    step();
    dumpFrame("which_way_up_fixed_l");
    expectAround(Vec2(0, 150), {{{-26, 26}, kBluePx, "the marker, top left"},
                                {{-20, 0}, kYellowPx, "the column"},
                                {{20, -20}, kYellowPx, "the bar's far end"},
                                {{10, 10}, kBlackPx, "the notch, empty"},
                                {{-26, -26}, kYellowPx, "no marker at the bottom left"}});
}

TEST_F(WhichWayUp, ASwitchsRaisedAndPressedPicturesStandOnItsSegment) {
    // A segment from (−50, 100) to (50, 100): the button stands above it. One from (−150, −50) up
    // to (−150, 50): the button stands on its left, the side its normal turns to.
    load(R"({"switches": [{"t": 6, "ce": [0, -100], "v": [2, 0, -50, 0, 50, 0], "i": 0},
                          {"t": 6, "ce": [-150, 0], "v": [2, 0, 0, 50, 0, -50], "i": 1}]})");
    ASSERT_EQ(view->switches.size(), 2u);
    for (Switch* button : view->switches) {
        ASSERT_TRUE(button->normalTexture && button->flippedTexture);
        EXPECT_EQ(button->normalTexture->polygon, button->flippedTexture->polygon) << "one polygon for both";
        EXPECT_EQ(button->normalTexture->size, eng::Size(100, 40));
    }
    step();
    dumpFrame("which_way_up_switches_raised");
    // The button's outline is its colour darkened by 0.2.
    const Color4B plate = kBluePx, buttonColour = kGreenPx, buttonEdge(0, 204, 0, 255);
    expectAround(Vec2(0, 100), {{{20, 30}, buttonColour, "the raised button, high above the segment"},
                                {{20, 4}, plate, "the plate on the segment"},
                                {{20, -12}, kBlackPx, "nothing below the segment"},
                                {{20, 46}, kBlackPx, "nothing above the button"}});
    expectAround(Vec2(-150, 0), {{{-30, 20}, buttonColour, "the button, left of the segment"},
                                 {{-4, 20}, plate, "the plate on the segment"},
                                 {{12, 20}, kBlackPx, "nothing right of the segment"}});

    for (Switch* button : view->switches) button->flipSwitch();
    step();
    dumpFrame("which_way_up_switches_pressed");
    expectAround(Vec2(0, 100), {{{20, 30}, kBlackPx, "the pressed button is down"},
                                {{20, 11}, buttonEdge, "its top edge, just over the plate"},
                                {{20, 4}, plate, "the plate"}});
    expectAround(Vec2(-150, 0), {{{-30, 20}, kBlackPx, "pressed"}, {{-11, 20}, buttonEdge, "its edge"}});
}

}  // namespace
