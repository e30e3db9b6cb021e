/*
 * Checks layout helpers by geometry alone: each test builds nodes, calls a helper and reads sizes,
 * anchors and positions straight back, with no frame drawn and nothing added to the scene. The
 * helpers that take several kinds of input run from tables of cases, where a scoped trace names
 * the case that failed. The padding tests use containers that keep their own padding and place
 * themselves again after each update. The last test works on the shared consent manager instead of
 * objects of its own, so it has to put back the fields it changes.
 */
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/draw2d/Sprite.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "services/consent/GDPRManager.h"
#include "ui/views/NodeUtils.h"
#include "ui/views/NodeWithTopPadding.h"
#include "ui/views/ScrollViewContainerWithBottomPadding.h"
#include "ui/views/SpriteWithRatio.h"
#include "ui/views/ViewUtils.h"

#include <gtest/gtest.h>

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;

class LayoutHelpers : public eng::testkit::EngineFixture {};

// Compares each component with the float tolerance of a few units in the last place. A failure is
// reported at these lines, so in the table tests the caller's scoped trace is what tells the cases
// apart.
void expectVec(const Vec2& actual, const Vec2& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST_F(LayoutHelpers, OpacityReachesTheWholeSubtree) {
    auto* root = eng::Node::create();
    auto* child = eng::Node::create();
    auto* grandchild = eng::Node::create();
    auto* sibling = eng::Node::create();
    root->addChild(child);
    root->addChild(sibling);
    child->addChild(grandchild);
    // A value of its own at the deepest node shows that the helper overwrites what was there, two
    // levels down, and does not scale it.
    grandchild->setOpacity(10);

    NodeUtils::setOpacity(root, 85);
    for (eng::Node* n : {root, child, grandchild, sibling}) EXPECT_EQ(n->opacity(), 85);
    NodeUtils::setOpacity(root, 255);
    for (eng::Node* n : {root, child, grandchild, sibling}) EXPECT_EQ(n->opacity(), 255);
}

TEST_F(LayoutHelpers, SpritesKeepTheirAspectRatio) {
    struct Case {
        const char* what;
        Size start;
        int op;  // 0 width, 1 height, 2 rect by width, 3 rect by height
        float value;
        Size expected;
    };
    // Its centre is (10 + 60 / 2, 20 + 30 / 2) = (40, 35), the position expected of the rect
    // cases.
    const Rect rect(10, 20, 60, 30);
    // The side that is not given follows the starting ratio: 40 x 20 set to height 50 becomes 50 *
    // 40 / 20 = 100 wide. Fitting 20 x 40 by the rect's width of 60 gives a height of 120, which
    // may exceed the rect's 30. An empty sprite has no ratio, so its other side must stay 0 and
    // not become NaN.
    const Case cases[] = {
        {"wider by width", {40, 20}, 0, 80, {80, 40}},
        {"narrower by width", {40, 20}, 0, 10, {10, 5}},
        {"by height", {40, 20}, 1, 50, {100, 50}},
        {"rect by width overflows in height", {20, 40}, 2, 0, {60, 120}},
        {"rect by height", {20, 40}, 3, 0, {15, 30}},
        {"empty sprite by width keeps its height", {0, 0}, 0, 30, {30, 0}},
        {"empty sprite by height keeps its width", {0, 0}, 1, 30, {0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* sprite = eng::Sprite::create();
        sprite->setContentSize(c.start);
        // Starts away from the centre, so the rect cases prove that the fit itself moves the
        // anchor to the middle.
        sprite->setAnchorPoint(Vec2(0, 0));
        switch (c.op) {
            case 0:
                SpriteWithRatio::fitSpriteWidth(sprite, c.value);
                break;
            case 1:
                SpriteWithRatio::fitSpriteHeight(sprite, c.value);
                break;
            // Ops 2 and 3 both land here; the last argument selects fitting by width, and `value`
            // is not used.
            default:
                SpriteWithRatio::fitSpriteInRect(sprite, rect, c.op == 2);
                break;
        }
        EXPECT_FLOAT_EQ(sprite->contentSize().width, c.expected.width);
        EXPECT_FLOAT_EQ(sprite->contentSize().height, c.expected.height);
        if (c.op >= 2) {
            expectVec(sprite->anchorPoint(), Vec2(0.5f, 0.5f));
            expectVec(sprite->position(), Vec2(40, 35));
        }
    }
}

// The position is the base with the padding taken off y, and the two are kept apart: the 12 set
// first still applies when the base becomes (5, 200), giving 188. A new padding replaces the old
// one, so 30 gives 170 and not 158.
TEST_F(LayoutHelpers, TopPaddingMovesTheNodeDownFromItsBase) {
    auto* node = NodeWithTopPadding::create();
    ASSERT_NE(node, nullptr);
    expectVec(node->anchorPoint(), Vec2(0, 1));
    node->updateTopPadding(12);
    expectVec(node->position(), Vec2(0, -12));
    node->setInitialPosition(Vec2(5, 200));
    expectVec(node->position(), Vec2(5, 188));
    node->updateTopPadding(30);
    expectVec(node->position(), Vec2(5, 170));
    // Writing the field directly is followed by `update`, which works the position out again from
    // the stored base.
    node->topPadding = 0;
    node->update();
    expectVec(node->position(), Vec2(5, 200));
}

TEST_F(LayoutHelpers, ScrollContainerHangsFromTheTopAndLeavesBottomRoom) {
    struct Case {
        const char* what;
        float top, bottom, content;
        float inner;  // expected inner container height
    };
    // Container 100 x 200.
    const Case cases[] = {
        {"short content fills the visible height", 20, 10, 50, 180},
        {"long content gets the bottom room", 20, 10, 400, 410},
        {"content exactly filling keeps the room", 0, 25, 200, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* container = ScrollViewContainerWithBottomPadding::create();
        ASSERT_NE(container, nullptr);
        container->setContentSize(Size(100, 200));
        container->updateTopPadding(c.top);
        container->updateBottomPadding(c.bottom);
        container->updateContentHeight(c.content);

        eng::ScrollView* scroll = container->scrollView;
        expectVec(scroll->anchorPoint(), Vec2(0, 1));
        // The top padding shortens the scroll view and does not move it: its top edge stays at the
        // container's own top, y 200.
        expectVec(scroll->position(), Vec2(0, 200));
        EXPECT_FLOAT_EQ(scroll->contentSize().height, 200 - c.top);
        EXPECT_FLOAT_EQ(scroll->innerContainerSize().width, 100);
        EXPECT_FLOAT_EQ(scroll->innerContainerSize().height, c.inner);
        EXPECT_EQ(container->contentWidget->parent(), scroll->innerContainer());
        EXPECT_FLOAT_EQ(container->contentWidget->contentSize().height, c.content);
        // The content is placed at the top of the inner container, so spare height gathers below
        // it.
        expectVec(container->contentWidget->position(), Vec2(0, c.inner));
    }
}

// The banner's height counts only while the consent manager says the banner must show.
TEST_F(LayoutHelpers, TopPaddingGrowsByTheBannerWhileItShows) {
    GDPRManager* consent = GDPRManager::sharedInstance();
    // The manager is shared by the whole process, so its fields are copied before the first write
    // below.
    struct Saved {
        bool analytics, advertising, notRequired;
        float height;
    } saved{consent->analyticsEnabled, consent->advertisingEnabled, consent->consentNotRequired,
            consent->bannerHeight};
    consent->bannerHeight = 27;

    consent->analyticsEnabled = consent->advertisingEnabled = true;
    consent->consentNotRequired = false;
    EXPECT_FLOAT_EQ(ViewUtils::completeTopPadding(), 1);

    // One refused consent is enough to bring the banner up: 1 + 27 = 28.
    consent->setAnalyticsEnabled(false);
    EXPECT_FLOAT_EQ(ViewUtils::completeTopPadding(), 28);

    // This flag outranks the refusal, which is still in force here.
    consent->consentNotRequired = true;
    EXPECT_FLOAT_EQ(ViewUtils::completeTopPadding(), 1);

    EXPECT_FLOAT_EQ(ViewUtils::completeBottomPadding(), 1);
    // The checks above are EXPECTs, which carry on after a failure, so the restore is reached even
    // then.
    consent->analyticsEnabled = saved.analytics;
    consent->advertisingEnabled = saved.advertising;
    consent->consentNotRequired = saved.notRequired;
    consent->bannerHeight = saved.height;
}

}  // namespace
