/*
 * Checks how a count view turns its settings into text, an icon, a label and a layout. The setters
 * store values and the text; update() builds the icon and label from them, and setFrame() then
 * places the two, so a layout test calls them in that order. A fixture helper does the setting and
 * the first update for tests that start from a finished view. Pixel tests also put the view in the
 * scene and run a frame before they read the screen.
 */
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/text/Label.h"
#include "themes/level/Theme.h"
#include "ui/counters/ElementCountView.h"
#include "ui/views/BackgroundColorView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::Color4F;

class CountView : public eng::testkit::EngineFixture {
  protected:
    CountView() : EngineFixture(480, 320) {}

    // Takes the type as an int so that tests can pass numbers such as 99 and -1. The view comes
    // back updated but without a frame or a parent; 42 is only filler text.
    ElementCountView* makeView(int type, float fontSize) {
        ElementCountView* view = ElementCountView::create();
        view->setType(static_cast<ElementViewType>(type));
        view->setTextColor(Color4F(1, 1, 1, 1));
        view->setFont("sans-serif", fontSize);
        view->setCountSimple(42);
        view->update();
        return view;
    }
};

TEST_F(CountView, CountFormats) {
    struct Case {
        void (*set)(ElementCountView*);
        const char* text;
    };
    const Case cases[] = {
        {[](ElementCountView* v) { v->setCount(3); }, "x3"},
        {[](ElementCountView* v) { v->setCountSimple(-7); }, "-7"},
        {[](ElementCountView* v) { v->setCountReward(50); }, "+50"},
        {[](ElementCountView* v) { v->setCountTotal(12, 420); }, "12/420"},
    };
    for (const Case& c : cases) {
        ElementCountView* view = ElementCountView::create();
        // A new view per case, so the default "0" is seen before the setter. The text field
        // follows the setter at once, while the label is read only after update().
        EXPECT_EQ(view->text, "0");
        c.set(view);
        EXPECT_EQ(view->text, c.text);
        view->update();
        EXPECT_EQ(view->label->string(), c.text);
    }
}

// Every kind, drawn or pictured or empty, leaves an icon slot of 0.85 × the font size.
TEST_F(CountView, LayoutOfEveryIconKind) {
    for (int type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99, -1}) {
        SCOPED_TRACE(type);
        ElementCountView* view = makeView(type, 20);
        scene()->addChild(view);
        ASSERT_NE(view->icon, nullptr);
        ASSERT_NE(view->label, nullptr);
        // 0.85 × 20 = 17, and the gap is a quarter of the icon: 17 / 4 = 4.25.
        EXPECT_FLOAT_EQ(view->icon->contentSize().width, 17);
        EXPECT_FLOAT_EQ(view->icon->contentSize().height, 17);
        EXPECT_FLOAT_EQ(view->iconGap, 4.25f);
        const eng::Size label = view->label->contentSize();
        const eng::Size minimum = view->minimumSize();
        EXPECT_FLOAT_EQ(minimum.width, label.width + 17 + 4.25f);
        EXPECT_FLOAT_EQ(minimum.height, label.height);

        // A wider frame centres the pair; the label sits 4 points above the icon's centre line.
        view->setFrame(eng::Rect(10, 300, minimum.width + 40, 50));
        // The 40 spare points leave 20 on each side, so the icon's centre is 20 + 17 / 2 = 28.5.
        // The frame's origin (10, 300) does not enter, because these positions are local to the
        // view.
        EXPECT_FLOAT_EQ(view->icon->position().x, 20 + 8.5f);
        EXPECT_FLOAT_EQ(view->icon->position().y, 25);
        EXPECT_FLOAT_EQ(view->label->position().x, 20 + 17 + 4.25f + label.width / 2);
        EXPECT_FLOAT_EQ(view->label->position().y, 29);
        view->removeFromParent();
    }
}

TEST_F(CountView, MinimumSizeFrameAndOtherAlignments) {
    ElementCountView* view = makeView(2, 20);
    // Without an argument the frame takes the minimum size, so no margin is left and the icon's
    // centre is at 17 / 2.
    view->setFrame();
    EXPECT_FLOAT_EQ(view->contentSize().width, view->minimumSize().width);
    EXPECT_FLOAT_EQ(view->contentSize().height, view->minimumSize().height);
    EXPECT_FLOAT_EQ(view->icon->position().x, 8.5f);

    const eng::Vec2 before = view->label->position();
    // With left alignment a larger frame does not move the label. Centring in 300 × 80 would have
    // shifted it, so equal positions show that the placing was skipped.
    view->setTextAligment(eng::TextHAlignment::Left);
    view->setFrame(eng::Rect(0, 0, 300, 80));
    EXPECT_FLOAT_EQ(view->label->position().x, before.x);
    EXPECT_FLOAT_EQ(view->label->position().y, before.y);
}

TEST_F(CountView, NothingChangesUntilUpdate) {
    ElementCountView* view = ElementCountView::create();
    view->update();  // no font yet: size 0, so no icon size and no gap
    EXPECT_FLOAT_EQ(view->icon->contentSize().width, 0);
    EXPECT_FLOAT_EQ(view->iconGap, 0);
    view->setFont("sans-serif", 20);
    view->update();
    view->setCountSimple(5);
    view->setFrame();
    // setFrame() only lays out the nodes that exist; the 5 waits in the view until the next
    // update().
    EXPECT_EQ(view->label->string(), "0");
    view->update();
    EXPECT_EQ(view->label->string(), "5");
    EXPECT_EQ(view->children().size(), 2u);  // the old label and icon were replaced
}

TEST_F(CountView, TintedKindsTakeTheTextColour) {
    struct Case {
        int type;
        bool tinted;
    };
    for (const Case c : {Case{2, false}, Case{7, false}, Case{10, true}, Case{11, true}}) {
        SCOPED_TRACE(c.type);
        ElementCountView* view = ElementCountView::create();
        view->setType(static_cast<ElementViewType>(c.type));
        view->setTextColor(Color4F(0.5f, 1, 0.2f, 1));
        view->setFont("sans-serif", 20);
        view->update();
        // Channels are cut, not rounded: 0.5 × 255 = 127.5 becomes 127, and 0.2 × 255 = 51. An
        // untinted icon stays white, which leaves its picture's own colours as they are.
        EXPECT_EQ(view->icon->color(), c.tinted ? eng::Color3B(127, 255, 51) : eng::Color3B(255, 255, 255));
        EXPECT_EQ(view->label->textColor(), eng::Color4B(127, 255, 51, 255));
    }
}

TEST_F(CountView, ThemeAndBackground) {
    Theme theme;
    theme.menuTextColor = Color4F(0.2f, 0.4f, 0.6f, 1);
    ElementCountView* view = ElementCountView::create();
    view->setTheme(&theme);
    EXPECT_EQ(view->theme, &theme);
    // setTheme() passes the theme's menu colour on to the text colour at once, with no update()
    // between.
    EXPECT_FLOAT_EQ(view->textColor.b, 0.6f);

    EXPECT_EQ(view->getBackground(), nullptr);
    view->addBackground();
    BackgroundColorView* background = view->getBackground();
    ASSERT_NE(background, nullptr);
    view->addBackground();
    EXPECT_EQ(view->getBackground(), background);
    // The second addBackground() kept the first one. It is the only child because update() never
    // ran, so there is no icon or label.
    EXPECT_EQ(view->children().size(), 1u);
    view->setFrame(eng::Rect(0, 0, 120, 30));
    EXPECT_FLOAT_EQ(background->position().y, 30);
    EXPECT_FLOAT_EQ(background->contentSize().width, 120);
}

}  // namespace

namespace {

// Stars are drawn once into a texture; upright (a tip at the top, the gap between the legs at the
// bottom), filled with the text colour or, gold, in the star yellow with a black outline.
TEST_F(CountView, StarsAreDrawnUpright) {
    struct Case {
        int type;
        eng::Color4B fill;
    };
    for (const Case c : {Case{0, {255, 255, 255, 255}}, Case{1, {255, 192, 0, 255}}}) {
        SCOPED_TRACE(c.type);
        ElementCountView* view = makeView(c.type, 80);  // s = 68
        view->setFrame(eng::Rect(100, 250, view->minimumSize().width, view->minimumSize().height));
        scene()->addChild(view);
        step();
        // The slot is 0.85 × 80 = 68 wide, so (34, 34) is its middle. The offsets below stay
        // within those 34 points, and y grows upwards; a star turned over would have its tip at y
        // − 28.
        const eng::Vec2 centre = view->icon->convertToWorldSpace(eng::Vec2(34, 34));
        const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
        EXPECT_TRUE(pixelNear(x, y, c.fill));
        EXPECT_TRUE(pixelNear(x, y + 20, c.fill));                           // towards the top tip
        EXPECT_TRUE(pixelNear(x, y - 28, eng::Color4B(0, 0, 0, 255)));       // between the legs
        EXPECT_TRUE(pixelNear(x - 32, y + 32, eng::Color4B(0, 0, 0, 255)));  // the slot's corner
        view->removeFromParent();
    }
}

// The gallery a person looks at: every kind at one font size, on a grey strip.
TEST_F(CountView, GalleryPng) {
    int row = 0;
    for (int type : {0, 1, 2, 3, 4, 7, 10, 11, 5}) {
        ElementCountView* view = makeView(type, 24);
        view->setCountTotal(type, 420);
        // makeView() has already built a label reading 42, so the new total needs a second update
        // to be seen.
        view->update();
        view->addBackground();
        view->getBackground()->fillColor = Color4F(0.3f, 0.3f, 0.35f, 1);
        view->getBackground()->cornerRadius = 6;
        // Five strips to a column, 60 points apart: rows 0 to 4 have their tops at 315 down to 75,
        // and row 5 starts again at 315 in the column at x = 250.
        const float top = 315 - (row % 5) * 60.0f;
        view->setFrame(eng::Rect(row < 5 ? 20 : 250, top, 200, 50));
        scene()->addChild(view);
        ++row;
    }
    step();
    EXPECT_FALSE(dumpFrame("count_view_kinds").empty());
    // The point lies 5 points in from the first strip's top-left corner (20, 315). 0.3 × 255 =
    // 76.5 and 0.35 × 255 = 89.25 give the expected 76 and 89.
    EXPECT_TRUE(pixelNear(25, 310, eng::Color4B(76, 76, 89, 255), 3));
}

}  // namespace
