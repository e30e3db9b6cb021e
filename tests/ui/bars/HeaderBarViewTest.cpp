#include "../world/WidgetWorld.h"
#include "BarPictures.h"

#include "engine/core/ColorLayer.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/text/Label.h"
#include "ui/bars/HeaderBarView.h"
#include "ui/bars/TitleBarView.h"
#include "ui/buttons/IconSpriteButtonWithHighlightedAlpha.h"
#include "ui/counters/ElementCountView.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using widget_test::WidgetWorld;

// On the 320 × 568 screen the bar height a and the info row are both 45 points.
class HeaderBar : public WidgetWorld {
  protected:
    void SetUp() override {
        WidgetWorld::SetUp();
        widget_test::writeBarPictures(tempDir());
        header = HeaderBarView::create();
        ASSERT_NE(header, nullptr);
        scene()->addChild(header);
        header->title = "Skins";
    }
    float titleHeight() const { return header->titleLabel->contentSize().height; }

    HeaderBarView* header = nullptr;
};

TEST_F(HeaderBar, CreationMakesTheEmbeddedTitleBar) {
    ASSERT_NE(header->titleBar, nullptr);
    EXPECT_EQ(header->titleBar->parent(), header);
    EXPECT_FLOAT_EQ(header->infoRowHeight, 45);
    EXPECT_EQ(header->textColor, eng::Color4F(0, 0, 0, 1));
    EXPECT_EQ(header->titleLabel, nullptr);
    EXPECT_FALSE(header->titleInBar);
}

// Bottom up: a margin of 0.2 × a, the title, the bar.
TEST_F(HeaderBar, WithoutInfosTheTitleSitsOnASmallMarginUnderTheBar) {
    header->layout(320);
    ASSERT_NE(header->titleLabel, nullptr);
    EXPECT_EQ(header->titleLabel->string(), "Skins");
    EXPECT_EQ(header->titleLabel->anchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(header->titleLabel->position(), eng::Vec2(160, 9));
    const float height = 9 + titleHeight() + 45;
    EXPECT_FLOAT_EQ(header->contentSize().height, height);
    EXPECT_FLOAT_EQ(header->contentSize().width, 320);
    EXPECT_EQ(header->titleBar->getFrame(), eng::Rect(0, height, 320, 45));

    // A second layout replaces the title; a new title shows at once.
    header->layout(320);
    EXPECT_EQ(std::count(header->children().begin(), header->children().end(), header->titleLabel), 1);
    EXPECT_EQ(header->childrenCount(), 2u);
    header->updateTitle("Swords");
    EXPECT_EQ(header->titleLabel->string(), "Swords");
}

TEST_F(HeaderBar, TheTitleInTheBarSharesItsRow) {
    header->titleInBar = true;
    header->setStarCount(3);
    header->layout(320);
    EXPECT_EQ(header->titleLabel->position(), eng::Vec2(160, 45));
    EXPECT_EQ(header->titleBar->getFrame(), eng::Rect(0, 90, 320, 45));
    EXPECT_FLOAT_EQ(header->contentSize().height, 45 + std::max(45.0f, titleHeight()));
}

TEST_F(HeaderBar, OneInfoIsCentredAcrossTheWidth) {
    header->setStarCount(34);
    header->layout(320);
    ElementCountView* stars = header->starCounter;
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->type, ElementViewTypeStar);
    EXPECT_EQ(stars->label->string(), "34");
    EXPECT_FLOAT_EQ(stars->fontSize, 27);
    const float ws = stars->minimumSize().width;
    EXPECT_NEAR(stars->getFrame().origin.x, (320 - ws) / 2, 1e-4);
    EXPECT_FLOAT_EQ(stars->getFrame().origin.y, 45);
    EXPECT_FLOAT_EQ(stars->getFrame().size.height, 45);
    // The info row replaces the margin under the title.
    EXPECT_EQ(header->titleLabel->position(), eng::Vec2(160, 45));
    EXPECT_FLOAT_EQ(header->contentSize().height, 45 + titleHeight() + 45);
}

// Progression, stars, victories from left to right with equal spaces before, between and after.
TEST_F(HeaderBar, ThreeInfosAreSpreadWithEqualSpaces) {
    header->setProgression(12, 57);
    header->setStarCount(34);
    header->setVictoryCount(3);
    header->layout(320);
    eng::Label* progression = header->progressionLabel;
    ElementCountView* stars = header->starCounter;
    ElementCountView* victories = header->victoryCounter;
    EXPECT_EQ(progression->string(), "12/57");
    EXPECT_EQ(victories->type, ElementViewTypeVictory);
    const float wp = progression->contentSize().width;
    const float ws = stars->minimumSize().width, wv = victories->minimumSize().width;
    const float space = progression->position().x;
    EXPECT_GT(space, 0);
    EXPECT_NEAR(stars->getFrame().origin.x, space + wp + space, 1e-3);
    EXPECT_NEAR(victories->getFrame().origin.x, stars->getFrame().origin.x + ws + space, 1e-3);
    EXPECT_NEAR(victories->getFrame().origin.x + wv + space, 320, 1e-3);
    // The label is centred in the row's height by its bottom-left corner.
    EXPECT_EQ(progression->anchorPoint(), eng::Vec2(0, 0));
    EXPECT_FLOAT_EQ(progression->position().y, (45 - progression->contentSize().height) / 2);
}

TEST_F(HeaderBar, TheProgressionAloneDoesNotMoveItsLabel) {
    header->setProgression(1, 2);
    EXPECT_EQ(header->progressionLabel->position(), eng::Vec2(0, 0));
    header->setStarCount(5);
    header->layout(320);
    const eng::Vec2 placed = header->progressionLabel->position();
    header->setProgression(100, 2000);
    EXPECT_EQ(header->progressionLabel->string(), "100/2000");
    EXPECT_EQ(header->progressionLabel->position(), placed);
    header->setStarCount(5);
    EXPECT_LT(header->progressionLabel->position().x, placed.x);  // a wider label, narrower spaces
}

// The bar's buttons take the colour at once; labels and counters made later take it too.
TEST_F(HeaderBar, TheTextColourTintsTheBarAndWhatIsMadeLater) {
    header->setStarCount(1);
    header->titleBar->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    header->layout(320);
    header->setTextColor(eng::Color4F(1, 0, 0, 1));
    EXPECT_EQ(header->titleBar->rightButton->icon->color(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(header->titleBar->buttonColor, eng::Color4F(1, 0, 0, 1));
    EXPECT_EQ(header->starCounter->label->textColor(), eng::Color4B(0, 0, 0, 255));
    header->setVictoryCount(2);
    EXPECT_EQ(header->victoryCounter->label->textColor(), eng::Color4B(255, 0, 0, 255));
    header->layout(320);
    EXPECT_EQ(header->titleLabel->textColor(), eng::Color4B(255, 0, 0, 255));
}

// What a person looks at: the heading of a full-screen popup with a close button and the coin
// counter in its bar, and all three infos.
TEST_F(HeaderBar, HeaderPng) {
    header->removeFromParent();
    scene()->addChild(eng::ColorLayer::create({235, 235, 240, 255}, 320, 568));
    scene()->addChild(header);
    user.coins = 480;
    header->titleBar->setRightButtonIcon(IconSprite::IconViewTypeThinCross, 0.5f);
    header->titleBar->addCoins();
    header->setProgression(12, 57);
    header->setStarCount(34);
    header->setVictoryCount(3);
    header->layout(320);
    header->setAnchorPoint(eng::Vec2(0, 1));
    header->setPosition(eng::Vec2(0, 560));
    step();
    EXPECT_FALSE(dumpFrame("header_bar").empty());
    // The star beside "34" is drawn in the (black) text colour.
    ElementCountView* stars = header->starCounter;
    const eng::Vec2 star = stars->icon->convertToWorldSpace(
        eng::Vec2(stars->icon->contentSize().width / 2, stars->icon->contentSize().height / 2));
    EXPECT_TRUE(pixelNear(int(star.x), int(star.y), {0, 0, 0, 255}, 3));
    EXPECT_TRUE(pixelNear(5, 300, {235, 235, 240, 255}, 3));
}

}  // namespace
