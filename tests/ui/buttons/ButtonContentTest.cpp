/*
 * Checks what the button classes put inside themselves: where an icon, title or price lands, how
 * large it gets, and which colour or opacity it takes in each state. Content is recorded by the
 * setters and mostly built when setFrame runs, so the tests look at a button both before and after
 * its first frame. The price button is the exception, as prepareForWidth makes its price view and
 * title earlier and reports the height they need. The last test draws every kind of button in
 * three states and samples two pixels. Pictures come from the fixture, which must have written
 * them before a frame asks for an icon.
 */
#include "core/views/IconSprite.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"
#include "ui/buttons/CountMaskedButtonWithBackground.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/buttons/IconSpriteMaskedButtonWithBackground.h"
#include "ui/buttons/SpriteMaskedButtonWithBackground.h"
#include "ui/buttons/TitleIconSpriteMaskedButtonWithBackground.h"
#include "ui/views/MaskedView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Color4F;
using eng::Rect;
using eng::Vec2;

// The fixture writes just two icon pictures, so these numbers have to go on selecting Settings and
// ThinCross. If the enum is renumbered, a button would look for a picture that is not in the temp
// directory.
const auto kSettings = static_cast<IconSprite::IconViewType>(6);
const auto kCross = static_cast<IconSprite::IconViewType>(1);

class ButtonContent : public eng::testkit::EngineFixture {
  protected:
    // The canvas must hold the gallery: its rightmost button ends at x = 470, its top row starts
    // at y = 350 and its lowest button reaches down to y = 20.
    ButtonContent() : EngineFixture(480, 360) {}
    // White fixture pictures for the icons used here (the game's own icon pictures are assets).
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"IconViewTypeSettings.png", "IconViewTypeThinCross.png"}) {
            // A failed write ends SetUp with a fatal failure, so the test body is not run against
            // missing pictures.
            ASSERT_TRUE(eng::testkit::writePng(tempPath(name), 32, 32, [](int x, int y) {
                // A filled disc of radius 14 despite the name. It is white so that a tint shows as
                // exactly the tint's colour.
                const bool ring = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14;
                return ring ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 0);
            }));
        }
        // Four different quadrants make a flipped or turned picture visible in the gallery.
        ASSERT_TRUE(eng::testkit::writeQuadrantsPng(tempPath("gift.png"), 40, 40, {255, 60, 60, 255},
                                                    {60, 255, 60, 255}, {60, 60, 255, 255},
                                                    {255, 255, 60, 255}));
    }
};

TEST_F(ButtonContent, AlphaIconIsASquareInTheMiddle) {
    auto* b = IconSpriteButtonWithHighlightedAlpha::create();
    b->setType(kSettings, 0.6f);
    b->setColor(Color4F(1, 0.5f, 0, 1));  // before the icon exists
    EXPECT_EQ(b->icon, nullptr);
    // The y of a frame is the button's top edge, counted up from the bottom, so this button covers
    // y = 0 to 30.
    b->setFrame(Rect(0, 30, 40, 30));
    ASSERT_NE(b->icon, nullptr);
    // The scale applies to the height of 30, not the width of 40: 0.6 × 30 = 18.
    EXPECT_FLOAT_EQ(b->icon->contentSize().width, 18);
    EXPECT_FLOAT_EQ(b->icon->contentSize().height, 18);
    EXPECT_FLOAT_EQ(b->icon->position().x, 20);
    EXPECT_FLOAT_EQ(b->icon->position().y, 15);
    EXPECT_EQ(b->icon->localZOrder(), 100);
    // Channels are cut down to whole numbers, not rounded: 0.5 × 255 = 127.5 gives 127.
    EXPECT_EQ(b->icon->color(), Color3B(255, 127, 0));
    b->setColor(Color4F(0, 0, 1, 1));  // retints the icon at once
    EXPECT_EQ(b->icon->color(), Color3B(0, 0, 255));

    // A disabled button dims the icon it builds on its next frame as well.
    b->setEnabled(false);
    b->setFrame(Rect(0, 30, 40, 30));
    EXPECT_EQ(b->icon->displayedOpacity(), 76);
    b->setEnabled(true);
    EXPECT_EQ(b->icon->displayedOpacity(), 255);
}

TEST_F(ButtonContent, MaskedIconFollowsTheStateColour) {
    auto* b = IconSpriteMaskedButtonWithBackground::create();
    b->setColors(Color4F(1, 1, 1, 1), Color4F(1, 0.8f, 0, 1));
    b->updateType(kSettings, 0.5f);  // before the first frame: recorded only
    EXPECT_EQ(b->icon, nullptr);
    b->setFrame(Rect(0, 60, 100, 60));
    ASSERT_NE(b->icon, nullptr);
    // The icon belongs inside the mask view's masked node, not directly under the button.
    EXPECT_EQ(b->icon->parent(), b->maskView->getMaskedNode());
    EXPECT_FLOAT_EQ(b->icon->contentSize().width, 30);
    EXPECT_EQ(b->icon->color(), Color3B(255, 255, 255));
    b->setHighlighted(true);
    EXPECT_EQ(b->icon->color(), Color3B(255, 204, 0));
    b->setHighlighted(false);

    // Kept only to compare addresses. It must not be dereferenced after updateType, which may have
    // replaced the icon.
    eng::Sprite* before = b->icon;
    b->updateType(kSettings, 0.5f);
    EXPECT_EQ(b->icon, before);  // same type and scale: not rebuilt
    b->updateType(kCross, 0.5f);
    EXPECT_NE(b->icon, before);
    EXPECT_EQ(b->iconType, kCross);
}

TEST_F(ButtonContent, TitledIconCentresThePairWithAGap) {
    auto* b = TitleIconSpriteMaskedButtonWithBackground::create();
    b->setType(kSettings, 0.4f);
    b->setText("Skins", "sans-serif", 20, -1);
    scene()->addChild(b);
    step();  // the title set before the first frame is still there
    b->setFrame(Rect(0, 100, 120, 100));
    ASSERT_NE(b->icon, nullptr);
    ASSERT_NE(b->titleLabel, nullptr);
    const float iconHeight = b->icon->contentSize().height;
    const float titleHeight = b->titleLabel->contentSize().height;
    EXPECT_FLOAT_EQ(iconHeight, 40);
    // The gap is 2. With a title 24 high, the total is 66 and the offset 17: the icon fills 17 to
    // 57 and the title 59 to 83, leaving 17 above and below.
    const float total = iconHeight + 2 + titleHeight;
    const float offset = (100 - total) / 2;
    EXPECT_FLOAT_EQ(b->icon->anchorPoint().y, 0);
    EXPECT_FLOAT_EQ(b->icon->position().y, offset);
    EXPECT_FLOAT_EQ(b->titleLabel->anchorPoint().y, 1);
    EXPECT_FLOAT_EQ(b->titleLabel->position().y, total + offset);
    EXPECT_FLOAT_EQ(b->titleLabel->position().x, 60);
    // The title sits above the icon with the gap between them.
    EXPECT_FLOAT_EQ(b->titleLabel->position().y - titleHeight - (b->icon->position().y + iconHeight), 2);
}

TEST_F(ButtonContent, PriceCoversTheButtonOrSitsUnderItsTitle) {
    auto* plain = CountMaskedButtonWithBackground::create();
    plain->setColors(Color4F(1, 1, 1, 1));
    plain->setPrice(ElementViewTypeCoins, 250, "sans-serif", 20);
    // A width of 0 does not squeeze the content: the price keeps its minimum size, which is what
    // the required width reports.
    const float plainHeight = plain->prepareForWidth(0);
    scene()->addChild(plain);
    step();  // prepared views wait for the frame
    ASSERT_NE(plain->priceView, nullptr);
    EXPECT_FLOAT_EQ(plainHeight, plain->priceView->minimumSize().height);
    EXPECT_FLOAT_EQ(plain->requiredWidth(), plain->priceView->minimumSize().width);
    EXPECT_EQ(plain->priceView->text, "x250");
    // The price view has no parent until the first frame, yet it outlives the step above, so the
    // button itself has to keep it alive.
    EXPECT_EQ(plain->priceView->parent(), nullptr);
    plain->setFrame(Rect(0, 80, 160, 80));
    EXPECT_EQ(plain->priceView->parent(), plain->maskView->getMaskedNode());
    EXPECT_FLOAT_EQ(plain->priceView->contentSize().width, 160);
    EXPECT_FLOAT_EQ(plain->priceView->contentSize().height, 80);
    EXPECT_FLOAT_EQ(plain->priceView->position().y, 80);

    auto* titled = CountMaskedButtonWithBackground::create();
    titled->setPrice(ElementViewTypeTickets, 3, "sans-serif", 20);
    titled->setTitle("Unlock", "sans-serif", 30);
    const float height = titled->prepareForWidth(0);
    ASSERT_NE(titled->titleLabel, nullptr);
    const float priceHeight = titled->priceView->minimumSize().height;
    const float titleHeight = titled->titleLabel->contentSize().height;
    // The gap is 3 here. With a price 24 high and a title 36 high, the height is 63 and the offset
    // 28.5: the price fills 28.5 to 52.5 and the title 55.5 to 91.5.
    EXPECT_FLOAT_EQ(height, 3 + priceHeight + titleHeight);
    EXPECT_FLOAT_EQ(titled->requiredHeight(), height);
    EXPECT_FLOAT_EQ(titled->requiredWidth(), std::max(titled->priceView->minimumSize().width,
                                                      titled->titleLabel->contentSize().width));
    titled->setFrame(Rect(0, 120, 160, 120));
    const float offset = (120 - height) / 2;
    EXPECT_FLOAT_EQ(titled->priceView->contentSize().height, priceHeight);
    EXPECT_FLOAT_EQ(titled->priceView->position().y, offset);
    EXPECT_FLOAT_EQ(titled->priceView->position().x, 80);
    EXPECT_FLOAT_EQ(titled->titleLabel->position().y, height + offset);
}

// The gallery a person looks at: icon, titled, price and picture buttons, normal / pressed /
// disabled, and the icon button with highlighted alpha.
TEST_F(ButtonContent, GalleryPng) {
    const Color4F blue(0.2f, 0.4f, 0.8f, 1), red(0.9f, 0.1f, 0.1f, 1), white(1, 1, 1, 1),
        yellow(1, 0.8f, 0, 1);
    for (int state = 0; state < 3; ++state) {
        // Row tops are at 350, 235 and 120. The tallest button is 100 high, so 15 points stay free
        // between rows.
        const float y = 350 - state * 115.0f;
        auto* icon = IconSpriteMaskedButtonWithBackground::create();
        icon->cornerRadius = 10;
        icon->setColors(white, yellow);
        icon->setBackgroundColors(blue, red);
        icon->setType(kSettings, 0.6f);
        icon->setFrame(Rect(10, y, 80, 80));

        auto* titled = TitleIconSpriteMaskedButtonWithBackground::create();
        titled->cornerRadius = 10;
        titled->setColors(white, yellow);
        titled->setBackgroundColors(blue, red);
        titled->setType(kCross, 0.35f);
        titled->setText("Skins", "sans-serif", 16, -1);
        titled->setFrame(Rect(100, y, 90, 100));

        auto* price = CountMaskedButtonWithBackground::create();
        price->cornerRadius = 10;
        price->setColors(white);
        price->setBackgroundColors(Color4F(0.1f, 0.6f, 0.3f, 1), red);
        price->setPrice(ElementViewTypeCoins, 250, "sans-serif", 18);
        price->setTitle("Unlock", "sans-serif", 16);
        price->prepareForWidth(0);
        price->setFrame(Rect(200, y, 100, 80));

        auto* picture = SpriteMaskedButtonWithBackground::create();
        // Half of the 80 point side, which turns the square into a full circle.
        picture->cornerRadius = 40;
        picture->setBackgroundColors(white, Color4F(0.6f, 0.6f, 0.6f, 1));
        picture->setSprite("gift.png", 0.6f);
        picture->setFrame(Rect(310, y, 80, 80));

        auto* alpha = IconSpriteButtonWithHighlightedAlpha::create();
        alpha->setType(kCross, 0.7f);
        alpha->setColor(white);
        alpha->setFrame(Rect(400, y, 70, 70));

        // The element type is spelled out because the five pointers have different types and a
        // plain braced list could not deduce one. The states are set after the frames, so they act
        // on content that is already built.
        for (eng::Widget* w : std::initializer_list<eng::Widget*>{icon, titled, price, picture, alpha}) {
            scene()->addChild(w);
            if (state == 1) w->setHighlighted(true);
            if (state == 2) w->setEnabled(false);
        }
    }
    step();
    EXPECT_FALSE(dumpFrame("buttons_content_states").empty());
    // x = 15 lies 5 points inside the button and left of its icon, which spans 26 to 74, and y =
    // 300 is clear of the rounded corners, so only background is sampled.
    EXPECT_TRUE(pixelNear(15, 300, Color4B(51, 102, 204, 255), 3));  // icon button, normal background
    EXPECT_TRUE(pixelNear(15, 185, Color4B(229, 25, 25, 255), 3));   // pressed
}

}  // namespace
