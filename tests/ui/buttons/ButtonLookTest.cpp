/*
 * Builds real buttons in a small off-screen scene and checks how they look, both by reading node
 * properties and by sampling pixels after step() has drawn a frame. Pixel coordinates have their
 * origin at the bottom left, while a button's frame is given by its top-left corner, so a frame
 * with y 200 and height 60 covers y 140 to 200. Expected colours are worked out from the same
 * float constants that are handed to the buttons. The loops remove their button at the end of each
 * round, because the next one is drawn in the same place.
 */
#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TextButtonWithHighlightedAlpha.h"
#include "ui/buttons/TextMaskedButtonWithBackground.h"
#include "ui/views/BackgroundColorView.h"
#include "ui/views/MaskedView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Rect;
using eng::Vec2;

const Color4F kBlue(0.2f, 0.4f, 0.8f, 1);
const Color4F kRed(0.9f, 0.1f, 0.1f, 1);
const Color4F kWhite(1, 1, 1, 1);
const Color4F kYellow(1, 0.8f, 0, 1);

// The colour that c shows at the given opacity over a black scene. Both steps truncate: kBlue
// gives 51, 102, 204, and at opacity 85 that becomes 17, 34, 68. The result is opaque because it
// is compared with a finished frame.
Color4B scaled(const Color4F& c, int opacity) {
    auto channel = [opacity](float v) {
        return static_cast<uint8_t>(static_cast<int>(v * 255.0f) * opacity / 255);
    };
    return Color4B(channel(c.r), channel(c.g), channel(c.b), 255);
}

class ButtonLooks : public eng::testkit::EngineFixture {
  protected:
    ButtonLooks() : EngineFixture(480, 320) {}

    // Makes a masked button and adds it to the scene, which then holds it until
    // removeFromParent(). The corner radius is set before setFrame(), since the mask is built
    // there.
    TextMaskedButtonWithBackground* textButton(const Rect& frame, const char* text) {
        auto* b = TextMaskedButtonWithBackground::create();
        b->cornerRadius = 12;
        b->setColors(kWhite, kYellow);
        b->setBackgroundColors(kBlue, kRed);
        b->setText(text, "sans-serif", 18, -1);
        b->setFrame(frame);
        scene()->addChild(b);
        return b;
    }
};

// Each state's background at a point clear of the text, and the rounded corner left uncovered.
TEST_F(ButtonLooks, MaskedButtonStates) {
    struct Case {
        const char* what;
        bool enabled, highlighted;
        Color4F background;
        // 85 is a third of 255, the fade of a disabled button.
        int opacity;
        Color4F label;
    };
    // The last row sets both flags: being disabled wins over the highlight, so the normal colours
    // appear, faded.
    const Case cases[] = {
        {"normal", true, false, kBlue, 255, kWhite},
        {"pressed", true, true, kRed, 255, kYellow},
        {"disabled", false, false, kBlue, 85, kWhite},
        {"disabled under a finger", false, true, kBlue, 85, kWhite},
    };
    // Frame top-left (40, 200), 160 x 60: x 40..200, y 140..200.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextMaskedButtonWithBackground* b = textButton(Rect(40, 200, 160, 60), "Play");
        b->setHighlighted(c.highlighted);
        b->setEnabled(c.enabled);
        step();
        // Ten units in from the left edge at half height, where the centred text does not reach.
        EXPECT_TRUE(pixelNear(50, 170, scaled(c.background, c.opacity), 3));
        // The corner's circle has its centre at (52, 152) and radius 12. This point is about 15
        // away from it, so the mask must cut it off and leave the black scene.
        EXPECT_TRUE(pixelNear(41, 141, Color4B(0, 0, 0, 255)));  // outside the rounded corner
        EXPECT_EQ(b->label->opacity(), c.opacity);
        // The label keeps its full colour when disabled; the fade is carried by its opacity alone.
        // The casts truncate, so the 0.8 in kYellow becomes 204.
        EXPECT_EQ(b->label->textColor(),
                  Color4B(static_cast<uint8_t>(c.label.r * 255), static_cast<uint8_t>(c.label.g * 255),
                          static_cast<uint8_t>(c.label.b * 255), 255));
        b->removeFromParent();
    }
}

// The background colour's alpha shows: a clear background (the lock overlay's price button) leaves
// what lies behind the button, half of one blends, and the pressed state's own alpha holds.
TEST_F(ButtonLooks, MaskedButtonBackgroundAlphaShowsWhatLiesBehind) {
    const Color4F green(0.1f, 0.7f, 0.2f, 1);
    // The same green as above in bytes, truncated: 0.7 × 255 = 178.5 gives 178. Order -1 draws it
    // behind the buttons, which are added with the default order.
    auto* behind = eng::ColorLayer::create(Color4B(25, 178, 51, 255), 480, 320);
    scene()->addChild(behind, -1);
    // Ordinary "over" blending. Half blue on green gives red (0.2 × 0.5 + 0.1 × 0.5) × 255 = 38
    // and green (0.4 × 0.5 + 0.7 × 0.5) × 255 = 140.
    auto blend = [](const Color4F& over, float alpha, const Color4F& under) {
        auto channel = [alpha](float o, float u) {
            return static_cast<uint8_t>(std::lround((o * alpha + u * (1 - alpha)) * 255.0f));
        };
        return Color4B(channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b), 255);
    };
    struct Case {
        const char* what;
        Color4F normal, pressed;
        bool highlighted;
        Color4B shown;
    };
    const Color4F clear(0, 0, 0, 0), halfBlue(kBlue.r, kBlue.g, kBlue.b, 0.5f);
    // The second row pairs a clear normal colour with an opaque pressed one: an alpha of 0 at rest
    // must not carry over into the pressed state.
    const Case cases[] = {
        {"clear at rest", clear, kYellow, false, blend(kBlue, 0, green)},
        {"clear, pressed in yellow", clear, kYellow, true, blend(kYellow, 1, green)},
        {"half blue at rest", halfBlue, kRed, false, blend(kBlue, 0.5f, green)},
        {"opaque blue at rest", kBlue, kRed, false, blend(kBlue, 1, green)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextMaskedButtonWithBackground* b = textButton(Rect(40, 200, 160, 60), "Buy");
        // Replaces the colours after textButton() has set the frame, so the change has to reach a
        // background that already exists.
        b->setBackgroundColors(c.normal, c.pressed);
        b->setHighlighted(c.highlighted);
        step();
        // The tolerance of 3 absorbs the difference between rounding here and truncation or
        // blending in the renderer.
        EXPECT_TRUE(pixelNear(50, 170, c.shown, 3));
        b->removeFromParent();
    }
}

TEST_F(ButtonLooks, MaskedTextButtonPlacesItsLabel) {
    auto* b = TextMaskedButtonWithBackground::create();
    b->setText("Retry", "sans-serif", 18, -1);
    scene()->addChild(b);
    step();  // the label set before the first frame survives the frame's autorelease drain
    ASSERT_NE(b->label, nullptr);
    // Without a frame there is no masked node to hold the label yet, so it exists without a
    // parent.
    EXPECT_EQ(b->label->parent(), nullptr);
    b->setFrame(Rect(10, 100, 120, 50));
    ASSERT_NE(b->maskView, nullptr);
    EXPECT_EQ(b->label->parent(), b->maskView->getMaskedNode());
    // Half of the width 120. With the height 50 the middle is 25, and the label sits at 25 + 5 =
    // 30.
    EXPECT_FLOAT_EQ(b->label->position().x, 60);
    EXPECT_FLOAT_EQ(b->label->position().y, 30);  // 5 above the middle
    EXPECT_EQ(b->requiredTextSize().width, b->label->contentSize().width);

    // A new frame rebuilds mask and background for the new size; the label stays one.
    b->setFrame(Rect(10, 100, 200, 80));
    // The same rule for 200 x 80: x is 100 and y is 40 + 5 = 45.
    EXPECT_FLOAT_EQ(b->label->position().x, 100);
    EXPECT_FLOAT_EQ(b->label->position().y, 45);
    EXPECT_FLOAT_EQ(b->backgroundSprite->contentSize().width, 200);
    // A count of 3 or more would mean that the old background or label was left behind when the
    // frame changed.
    EXPECT_EQ(b->maskView->getMaskedNode()->children().size(), 2u);  // background and label
    // Wrapped text takes the width and grows in height.
    b->setText("A rather long title that wraps", "sans-serif", 18, 80);
    EXPECT_FLOAT_EQ(b->label->contentSize().width, 80);
    EXPECT_GT(b->label->contentSize().height, 30);
}

TEST_F(ButtonLooks, PictureButtonKeepsItsColours) {
    const std::string file = tempPath("badge.png");
    // The four colours differ so that a flipped, tinted or misplaced picture shows up in the
    // samples below.
    ASSERT_TRUE(eng::testkit::writeQuadrantsPng(file, 40, 20, {255, 0, 0, 255}, {0, 255, 0, 255},
                                                {0, 0, 255, 255}, {255, 255, 0, 255}));
    auto* b = SpriteMaskedButtonWithBackground::create();
    b->setBackgroundColors(kWhite, Color4F(0.5f, 0.5f, 0.5f, 1));
    // The picture is set before there is a frame, so its size can only be settled by setFrame().
    b->setSprite("badge.png", 0.5f);
    b->setFrame(Rect(100, 250, 200, 100));  // x 100..300, y 150..250
    scene()->addChild(b);
    ASSERT_NE(b->picture, nullptr);
    // 0.5 is the share of the button's height: 0.5 × 100 = 50. The width follows from the file's
    // 40 : 20 shape, which gives 100.
    EXPECT_FLOAT_EQ(b->picture->contentSize().height, 50);
    EXPECT_FLOAT_EQ(b->picture->contentSize().width, 100);
    for (bool pressed : {false, true}) {
        SCOPED_TRACE(pressed ? "pressed" : "normal");
        b->setHighlighted(pressed);
        step();
        // The centred picture covers x 150..250 and y 175..225. Its colours must be the same in
        // both rounds, as only the background reacts to the press.
        EXPECT_TRUE(pixelNear(160, 215, Color4B(255, 0, 0, 255)));  // top-left quadrant of the picture
        EXPECT_TRUE(pixelNear(240, 185, Color4B(255, 255, 0, 255)));
        // Inside the button but left of the picture, so this is plain background. The pressed grey
        // is 0.5 × 255 = 127.5, expected as 127.
        EXPECT_TRUE(pixelNear(110, 160, pressed ? Color4B(127, 127, 127, 255) : Color4B(255, 255, 255, 255)));
    }
    // Disabled, the picture fades with the rest.
    b->setHighlighted(false);
    b->setEnabled(false);
    // Setting the frame again while disabled checks that the fade holds after the layout is
    // redone.
    b->setFrame(Rect(100, 250, 200, 100));
    EXPECT_EQ(b->picture->opacity(), 85);
}

TEST_F(ButtonLooks, HighlightedAlphaFadesItsWholeContent) {
    auto* b = TextButtonWithHighlightedAlpha::create();
    b->setColor(kRed);  // before the label exists
    b->setText("Close", "sans-serif", 18, -1);
    // The colour given earlier must be applied when the label is made: 0.9 × 255 = 229.5 is cut to
    // 229, and 25.5 to 25.
    EXPECT_EQ(b->label->textColor(), Color4B(229, 25, 25, 255));
    BackgroundColorView* background = b->getBackground();
    ASSERT_NE(background, nullptr);
    // A second call must answer the same view; a new one would lose the fill colour set through
    // the first pointer.
    EXPECT_EQ(b->getBackground(), background);
    background->fillColor = kWhite;
    b->setFrame(Rect(40, 200, 160, 60));
    scene()->addChild(b);
    EXPECT_FLOAT_EQ(background->contentSize().width, 160);
    // The background hangs from the button's top edge, so its y equals the height.
    EXPECT_FLOAT_EQ(background->position().y, 60);
    EXPECT_FLOAT_EQ(b->label->position().x, 80);
    // The exact middle, without the 5 units by which the masked buttons raise their label.
    EXPECT_FLOAT_EQ(b->label->position().y, 30);

    step();
    EXPECT_TRUE(pixelNear(45, 145, Color4B(255, 255, 255, 255)));
    b->setHighlighted(true);
    // The button's own opacity only, cascaded once onto its content: it shows at 76 (not 76 × 76 / 255).
    EXPECT_EQ(b->opacity(), 76);
    EXPECT_EQ(background->opacity(), 255);
    EXPECT_EQ(b->label->opacity(), 255);
    EXPECT_EQ(background->displayedOpacity(), 76);
    EXPECT_EQ(b->label->displayedOpacity(), 76);
    step();
    // White at opacity 76 over the black scene comes out as 76 in each channel.
    EXPECT_TRUE(pixelNear(45, 145, Color4B(76, 76, 76, 255)));
    b->setHighlighted(false);
    b->setEnabled(false);
    EXPECT_EQ(b->opacity(), 76);  // disabled looks pressed
    b->setEnabled(true);
    EXPECT_EQ(b->opacity(), 255);
    // This time the label exists, so the new colour has to reach it directly.
    b->setColor(kBlue);
    EXPECT_EQ(b->label->textColor(), Color4B(51, 102, 204, 255));
}

// The gallery a person looks at: every kind built so far in its three states.
TEST_F(ButtonLooks, GalleryPng) {
    const char* states[] = {"normal", "pressed", "disabled"};
    for (int i = 0; i < 3; ++i) {
        // Top edges at 300, 200 and 100. With a height of 60 the rows cover 240..300, 140..200 and
        // 40..100 and do not overlap.
        const float y = 300 - i * 100.0f;
        TextMaskedButtonWithBackground* text = textButton(Rect(20, y, 140, 60), states[i]);
        auto* square = TextMaskedButtonWithBackground::create();
        square->setColors(kWhite, kYellow);
        square->setBackgroundColors(Color4F(0.1f, 0.6f, 0.3f, 1), kRed);
        square->setText("Square", "sans-serif", 18, -1);
        square->setFrame(Rect(180, y, 120, 60));
        square->addBorder(3, kWhite);
        scene()->addChild(square);
        auto* alpha = TextButtonWithHighlightedAlpha::create();
        alpha->setColor(kWhite);
        alpha->setText("Alpha", "sans-serif", 18, -1);
        alpha->getBackground()->fillColor = kBlue;
        alpha->getBackground()->cornerRadius = 10;
        alpha->setFrame(Rect(320, y, 140, 60));
        scene()->addChild(alpha);
        // The row index follows the order of states: row 0 is left as created, row 1 is pressed
        // and row 2 is disabled.
        if (i == 1) {
            text->setHighlighted(true);
            square->setHighlighted(true);
            alpha->setHighlighted(true);
        } else if (i == 2) {
            text->setEnabled(false);
            square->setEnabled(false);
            alpha->setEnabled(false);
        }
    }
    step();
    EXPECT_FALSE(dumpFrame("buttons_text_states").empty());
    // Samples the first column only, 10 units in from its left edge and halfway up each row.
    EXPECT_TRUE(pixelNear(30, 270, scaled(kBlue, 255), 3));
    EXPECT_TRUE(pixelNear(30, 170, scaled(kRed, 255), 3));
    EXPECT_TRUE(pixelNear(30, 70, scaled(kBlue, 85), 3));
}

}  // namespace

#include "engine/draw2d/VectorNode.h"

namespace {

// Above 0.1 the mask is the rounded outline (34 fan triangles), at 0.1 or below the rectangle (2).
TEST_F(ButtonLooks, CornerRadiusAboveATenthRoundsTheMask) {
    struct Case {
        float radius;
        size_t triangles;
        float maskRadius;
    };
    // The 0.1 row pins the border itself: it still gets the plain rectangle, and the mask view's
    // own radius stays 0.
    for (const Case c : {Case{0, 2, 0}, Case{0.1f, 2, 0}, Case{0.2f, 34, 0.2f}, Case{12, 34, 12}}) {
        SCOPED_TRACE(c.radius);
        // This button gets no parent. It is used only within the round, with no step() whose
        // autorelease drain could free it.
        auto* b = TextMaskedButtonWithBackground::create();
        b->cornerRadius = c.radius;
        b->setFrame(Rect(0, 60, 100, 60));
        ASSERT_NE(b->maskView, nullptr);
        EXPECT_EQ(b->maskView->stencil->triangleCount(), c.triangles);
        EXPECT_FLOAT_EQ(b->maskView->cornerRadius, c.maskRadius);
        // Negative orders put the mask below the button's ordinary children, and the background
        // below the label inside the masked node.
        EXPECT_EQ(b->maskView->localZOrder(), -10);
        EXPECT_EQ(b->backgroundSprite->localZOrder(), -20);
    }
}

}  // namespace
