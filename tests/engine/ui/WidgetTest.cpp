/*
 * Covers what all widgets share: which touches they take, the order of the events they send, and
 * the hit test under transforms, along with the image view and the layout built on the widget.
 * Tests write a gesture as a list of phases, inject it into the dispatcher, and compare the words
 * that a recorder collected. Delivery happens inside the inject call, so results are read straight
 * away; frames are stepped mainly where pixels are read.
 */
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::Vec2;
using eng::Widget;

const char* name(Widget::TouchEventType t) {
    switch (t) {
        case Widget::TouchEventType::BEGAN:
            return "began";
        case Widget::TouchEventType::MOVED:
            return "moved";
        case Widget::TouchEventType::ENDED:
            return "ended";
        case Widget::TouchEventType::CANCELED:
            return "canceled";
    }
    return "?";
}

// Records a widget's touch events and clicks as words.
void record(Widget* w, std::vector<std::string>& out, const std::string& prefix = "") {
    // The list is held by reference and must outlive the widget's events; the prefix is copied, so
    // a temporary is fine.
    w->addTouchEventListener(
        [&out, prefix](eng::Ref*, Widget::TouchEventType t) { out.push_back(prefix + name(t)); });
    w->addClickEventListener([&out, prefix](eng::Ref*) { out.push_back(prefix + "click"); });
}

// One touch phase at a point: 'b'egan, 'm'oved, 'e'nded, 'c'ancelled.
struct Phase {
    // Any other letter is skipped without a message. A cancel ignores the point.
    char kind;
    Vec2 at;
};

void inject(const std::vector<Phase>& phases) {
    auto* d = eng::EventDispatcher::instance();
    for (const Phase& p : phases) {
        switch (p.kind) {
            case 'b':
                d->touchBegan(p.at);
                break;
            case 'm':
                d->touchMoved(p.at);
                break;
            case 'e':
                d->touchEnded(p.at);
                break;
            case 'c':
                d->touchCancelled();
                break;
        }
    }
}

class WidgetTest : public eng::testkit::EngineFixture {
  protected:
    // A 40 × 20 widget centred at (100, 100): x 80..120, y 90..110.
    Widget* addWidget(eng::Node* parent = nullptr) {
        Widget* w = Widget::create();
        w->setContentSize({40, 20});
        w->setPosition(100, 100);
        w->setTouchEnabled(true);
        (parent ? parent : scene())->addChild(w);
        return w;
    }
};

TEST_F(WidgetTest, TouchSequencesTable) {
    struct Case {
        const char* name;
        std::vector<Phase> phases;
        std::vector<std::string> expected;
    };
    // The box is x 80..120, y 90..110. Moves outside it are still reported as "moved"; only the
    // place of the lift decides between "ended" with a click and "canceled". A touch that begins
    // at x 79 never belongs to the widget, even if it is lifted inside, while the corners (80, 90)
    // and (120, 110) count as inside.
    const Case cases[] = {
        {"tap inside", {{'b', {100, 100}}, {'e', {101, 101}}}, {"began", "ended", "click"}},
        {"drag out and lift outside",
         {{'b', {100, 100}}, {'m', {150, 100}}, {'e', {150, 100}}},
         {"began", "moved", "canceled"}},
        {"leave and come back",
         {{'b', {85, 95}}, {'m', {0, 0}}, {'m', {115, 105}}, {'e', {115, 105}}},
         {"began", "moved", "moved", "ended", "click"}},
        {"cancelled by the system", {{'b', {100, 100}}, {'c', {}}}, {"began", "canceled"}},
        {"begins outside", {{'b', {79, 100}}, {'e', {100, 100}}}, {}},
        {"edges count", {{'b', {80, 90}}, {'e', {120, 110}}}, {"began", "ended", "click"}},
    };
    for (const Case& c : cases) {
        Widget* w = addWidget();
        std::vector<std::string> seen;
        record(w, seen);
        inject(c.phases);
        EXPECT_EQ(seen, c.expected) << c.name;
        // Takes the widget away before its list goes out of scope and before the next row puts
        // another one in the same place.
        w->removeFromParent();
    }
}

TEST_F(WidgetTest, WidgetsThatMayNotTakeTouchesHearNothing) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; they get what they
        // need as arguments.
        void (*setUp)(Widget* w, eng::Node* parent);
    };
    const Case cases[] = {
        {"disabled", [](Widget* w, eng::Node*) { w->setEnabled(false); }},
        {"touch off", [](Widget* w, eng::Node*) { w->setTouchEnabled(false); }},
        {"hidden", [](Widget* w, eng::Node*) { w->setVisible(false); }},
        {"hidden parent", [](Widget*, eng::Node* parent) { parent->setVisible(false); }},
        {"off stage", [](Widget* w, eng::Node*) { w->removeFromParentAndCleanup(false); }},
    };
    for (const Case& c : cases) {
        eng::Node* parent = eng::Node::create();
        scene()->addChild(parent);
        // Held here because the "off stage" row takes the widget out of its parent. That row
        // removes it without clean-up, so it is being off the scene that has to silence the
        // widget.
        eng::RefPtr<Widget> w = addWidget(parent);
        std::vector<std::string> seen;
        record(w.get(), seen);
        c.setUp(w.get(), parent);
        inject({{'b', {100, 100}}, {'e', {100, 100}}});
        EXPECT_TRUE(seen.empty()) << c.name;
        parent->removeFromParent();
    }
}

TEST_F(WidgetTest, HitTestFollowsAnchorScaleRotationAndAncestors) {
    // Parent at (200, 100), scaled 2 and turned 90° clockwise; the widget (40 × 20, anchor
    // bottom-left) at (10, 0) in it, scaled 0.5: the box x 10..30, y 0..10 in parent space, which
    // the parent turns into x 200..220, y 40..80 on screen.
    eng::Node* parent = eng::Node::create();
    parent->setPosition(200, 100);
    parent->setScale(2);
    parent->setRotation(90);
    scene()->addChild(parent);
    Widget* w = Widget::create();
    w->setContentSize({40, 20});
    w->setAnchorPoint({0, 0});
    w->setScale(0.5f);
    w->setPosition(10, 0);
    parent->addChild(w);
    // The centre, two points one unit inside opposite corners, then misses above, below, left and
    // right. The last one, (190, 60), would be a hit if the turn put the box on the left of x 200
    // instead of the right.
    const std::pair<Vec2, bool> points[] = {
        {{210, 60}, true},  {{201, 41}, true},  {{219, 79}, true},  {{210, 85}, false},
        {{210, 35}, false}, {{195, 60}, false}, {{225, 60}, false}, {{190, 60}, false},
    };
    for (const auto& [p, inside] : points) EXPECT_EQ(w->hitTest(p), inside) << p.x << "," << p.y;
}

TEST_F(WidgetTest, SwallowingKeepsTheTouchFromWidgetsBehind) {
    for (const bool swallow : {true, false}) {
        Widget* back = addWidget();
        // Added later at the same place, so it lies on top and is asked first.
        Widget* front = addWidget();
        front->setSwallowTouches(swallow);
        std::vector<std::string> seen;
        record(back, seen, "back ");
        record(front, seen, "front ");
        inject({{'b', {100, 100}}, {'e', {100, 100}}});
        // Each phase goes to the front widget and then to the back one. The click comes directly
        // after its own "ended", so the front's click precedes the back's "ended".
        const std::vector<std::string> expected =
            swallow ? std::vector<std::string>{"front began", "front ended", "front click"}
                    : std::vector<std::string>{"front began", "back began", "front ended",
                                               "front click", "back ended", "back click"};
        EXPECT_EQ(seen, expected) << swallow;
        back->removeFromParent();
        front->removeFromParent();
    }
}

TEST_F(WidgetTest, KeepsTheTouchPositionsAndTheActionTag) {
    Widget* w = addWidget();
    w->setActionTag(7);
    inject({{'b', {90, 95}}, {'m', {95, 100}}, {'e', {110, 105}}});
    // Read after the touch is over: each phase keeps its own point, and the later ones do not
    // overwrite it.
    EXPECT_EQ(w->touchBeganPosition(), Vec2(90, 95));
    EXPECT_EQ(w->touchMovePosition(), Vec2(95, 100));
    EXPECT_EQ(w->touchEndPosition(), Vec2(110, 105));
    EXPECT_EQ(w->actionTag(), 7);
    EXPECT_FALSE(w->isHighlighted());
}

TEST_F(WidgetTest, HighlightFollowsTheFinger) {
    Widget* w = addWidget();
    std::vector<bool> states;
    // The state is read inside the listener, so the highlight must already be up to date when the
    // event is sent: on at the start, off outside the box, on again inside, off at the lift.
    w->addTouchEventListener(
        [&](eng::Ref*, Widget::TouchEventType) { states.push_back(w->isHighlighted()); });
    inject({{'b', {100, 100}}, {'m', {0, 0}}, {'m', {100, 100}}, {'e', {100, 100}}});
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WidgetTest, AWidgetMayRemoveItselfInItsClick) {
    Widget* w = addWidget();
    bool clicked = false;
    w->addClickEventListener([&](eng::Ref* sender) {
        clicked = true;
        // Runs while the dispatcher is still delivering the lift, so delivery has to survive the
        // widget leaving the scene.
        static_cast<Widget*>(sender)->removeFromParent();
    });
    inject({{'b', {100, 100}}, {'e', {100, 100}}});
    EXPECT_TRUE(clicked);
    EXPECT_EQ(scene()->childrenCount(), 0u);
    // One more frame, to run the scene once the widget is gone.
    step();
}

TEST_F(WidgetTest, AddedAgainAfterCleanUpItStillTakesTouches) {
    // Keeps the widget alive while it has no parent.
    eng::RefPtr<Widget> w = addWidget();
    w->removeFromParent();  // with clean-up: the dispatcher drops its listener
    scene()->addChild(w.get());
    std::vector<std::string> seen;
    record(w.get(), seen);
    inject({{'b', {100, 100}}, {'e', {100, 100}}});
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended", "click"}));
}

TEST_F(WidgetTest, ImageViewShowsItsPictureAndTakesClicks) {
    ASSERT_TRUE(eng::testkit::writeSolidPng(tempPath("link.png"), 30, 10, {0, 0, 255, 255}));
    // The bare name is enough to find the picture just written to the temporary folder.
    eng::ImageView* image = eng::ImageView::create("link.png");
    ASSERT_NE(image, nullptr);
    // The size comes from the picture, 30 × 10, without being set.
    EXPECT_EQ(image->contentSize(), eng::Size(30, 10));
    image->setPosition(50, 50);
    image->setScale(2);
    image->setTouchEnabled(true);
    scene()->addChild(image);
    std::vector<std::string> seen;
    record(image, seen);
    inject({{'b', {22, 42}}, {'e', {78, 58}}});  // corners of the 60 × 20 box on screen
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended", "click"}));
    step();
    EXPECT_TRUE(pixelNear(50, 50, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(25, 45, {0, 0, 255, 255}));
    EXPECT_TRUE(pixelNear(85, 50, {0, 0, 0, 255}));
}

TEST_F(WidgetTest, ImageViewOfAMissingFileIsEmpty) {
    // A missing picture still gives a widget, one of size zero, and not null.
    eng::ImageView* image = eng::ImageView::create("no-such-picture.png");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->contentSize(), eng::Size(0, 0));
    EXPECT_TRUE(logs().contains("no-such-picture.png"));
}

TEST_F(WidgetTest, LayoutBackgroundAndClipping) {
    eng::Layout* layout = eng::Layout::create();
    layout->setContentSize({60, 40});
    layout->setPosition(20, 20);
    layout->setBackGroundColor({0x68, 0xd3, 0xff});
    // The layout covers x 20..80, y 20..60 on screen.
    layout->setClippingEnabled(true);
    scene()->addChild(layout);
    // A red child that reaches out of the layout on the right.
    eng::Layout* child = eng::Layout::create();
    child->setContentSize({100, 10});
    // Counted from the layout's bottom-left corner: on screen the child covers x 60..160, y
    // 35..45, so x 70 is inside the layout and x 90 is beyond its right side.
    child->setPosition(40, 15);
    child->setBackGroundColor({255, 0, 0});
    layout->addChild(child);
    step();
    EXPECT_TRUE(pixelNear(30, 30, {0x68, 0xd3, 0xff, 255}));
    EXPECT_TRUE(pixelNear(70, 40, {255, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(90, 40, {0, 0, 0, 255}));  // clipped
    EXPECT_TRUE(pixelNear(10, 10, {0, 0, 0, 255}));
    layout->setClippingEnabled(false);
    // The pixels come from the last frame drawn, so the change shows only after another step.
    step();
    EXPECT_TRUE(pixelNear(90, 40, {255, 0, 0, 255}));
    dumpFrame("ui_layout_clipping");
}

}  // namespace
