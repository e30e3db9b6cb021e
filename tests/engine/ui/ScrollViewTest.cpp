/*
 * Sends touches through the event dispatcher to scroll views in a real scene, steps frames, and
 * checks the inner container's position and the events reported. With y pointing up, the container
 * of the usual vertical view sits at -300 when its top shows and at 0 when its bottom shows. A
 * touch has to travel past a threshold before the view takes it over from a child. After the lift
 * the view may go on by itself, so tests settle it before they read the resting place. Page views
 * are tested on the same base, with snapping to a page in place of free rest.
 */
#include "engine/core/Scene.h"
#include "engine/event/EventDispatcher.h"
#include "engine/testkit/EngineFixture.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::ScrollView;
using eng::Vec2;
using eng::Widget;

std::string eventName(ScrollView::EventType t) {
    switch (t) {
        case ScrollView::EventType::SCROLLING:
            return "scrolling";
        case ScrollView::EventType::SCROLLING_ENDED:
            return "ended";
        case ScrollView::EventType::AUTOSCROLL_ENDED:
            return "auto-ended";
    }
    return "?";
}

// Event words with runs of "scrolling" folded into one.
class EventLog {
  public:
    // The listener keeps a pointer to this log, so the log must stay where it is for as long as
    // the view can still send events.
    void listen(ScrollView* view) {
        view->addEventListener([this](eng::Ref*, ScrollView::EventType t) {
            const std::string word = eventName(t);
            // Only neighbouring repeats are folded: a drag and the glide after it remain two runs,
            // because "ended" stands between them.
            if (word == "scrolling" && !words.empty() && words.back() == word) return;
            words.push_back(word);
        });
    }
    std::vector<std::string> words;
};

class ScrollViewTest : public eng::testkit::EngineFixture {
  protected:
    // A 100 × 100 window at (50, 50) onto a 100 × 400 list.
    ScrollView* addVerticalView() {
        ScrollView* view = ScrollView::create();
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentSize({100, 100});
        view->setPosition(50, 50);
        // Comes after the content size, since the inner size is held to at least the view's size
        // and the top position follows from both: 100 - 400 = -300.
        view->setInnerContainerSize({100, 400});
        scene()->addChild(view);
        return view;
    }
    eng::EventDispatcher* input() { return eng::EventDispatcher::instance(); }
    // Moves the finger in `steps` equal moves, one frame apart.
    void dragBy(Vec2 from, Vec2 by, int steps) {
        // The caller sends the touchBegan before and the touchEnded after. Each point is worked
        // out from the start, so the last one is from + by with no rounding built up. The frame
        // before each move lets time pass, which gives the drag its speed.
        for (int i = 1; i <= steps; ++i) {
            step();
            input()->touchMoved(from + by * (static_cast<float>(i) / steps));
        }
    }
    // Steps until the view rests (at most 10 s).
    void settle(ScrollView* view) {
        // Also waits while a finger is still down, so a touch that was never ended uses up all 600
        // frames.
        for (int i = 0; i < 600 && (view->isAutoScrolling() || view->isDragging()); ++i) step();
    }
};

TEST_F(ScrollViewTest, SettingTheInnerSizeShowsTheTop) {
    ScrollView* view = addVerticalView();
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -300));
    // The height of 50 is raised to 100; the container then fits exactly and 0 is the only
    // position left.
    view->setInnerContainerSize({100, 50});  // never smaller than the view
    EXPECT_EQ(view->innerContainerSize(), eng::Size(100, 100));
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
    view->setInnerContainerSize({100, 400});
    view->setInnerContainerPosition({0, 50});  // kept in range
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
    view->setInnerContainerPosition({0, -120});
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -120));
}

TEST_F(ScrollViewTest, DragMovesTheContentThenItGlidesAndRestsInside) {
    ScrollView* view = addVerticalView();
    EventLog log;
    log.listen(view);
    input()->touchBegan({100, 60});
    step();
    input()->touchMoved({100, 65});  // within the threshold: nothing moves
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -300));
    input()->touchMoved({100, 80});
    EXPECT_TRUE(view->isDragging());
    // The 5 points spent under the threshold are not made up for: the step from 65 to 80 gives
    // -300 + 15, not -280.
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -285));  // follows from the move that started it
    dragBy({100, 80}, {0, 60}, 4);                             // 15 points a frame: 900 a second
    EXPECT_FLOAT_EQ(view->innerContainerPosition().y, -225);
    input()->touchEnded({100, 140});
    EXPECT_FALSE(view->isDragging());
    EXPECT_TRUE(view->isAutoScrolling());
    settle(view);
    const float rest = view->innerContainerPosition().y;
    EXPECT_GT(rest, -225);  // glided on upwards
    // The glide may run as far as the bottom edge, so 0 itself is allowed.
    EXPECT_LE(rest, 0);
    // The first run is the drag, closed by the lift; the second is the glide, closed by coming to
    // rest.
    EXPECT_EQ(log.words, (std::vector<std::string>{"scrolling", "ended", "scrolling", "auto-ended"}));
}

TEST_F(ScrollViewTest, PulledPastTheEndItSpringsBack) {
    ScrollView* view = addVerticalView();
    EventLog log;
    log.listen(view);
    input()->touchBegan({100, 140});
    // The view starts at -300, the low end of its range, so every point that scrolls here is
    // already past the edge.
    dragBy({100, 140}, {0, -80}, 8);  // finger down: the content is pulled below its bottom edge
    const float pulled = view->innerContainerPosition().y;
    EXPECT_LT(pulled, -300);
    EXPECT_GT(pulled, -300 - 80);  // resisting: less than the finger's way past the threshold
    step(10);                      // hold still, then lift
    input()->touchEnded({100, 60});
    settle(view);
    EXPECT_FLOAT_EQ(view->innerContainerPosition().y, -300);
    EXPECT_EQ(log.words.back(), "auto-ended");
}

TEST_F(ScrollViewTest, ChildKeepsATapButLosesADragToTheView) {
    ScrollView* view = addVerticalView();
    Widget* button = Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize({80, 30});
    // The button is placed by its centre: 50 for the view, -300 for the container and 380 give y
    // 130 on screen, and x is 50 + 50 = 100.
    button->setPosition(50, 380);  // near the top of the list: on screen at y 115..145
    view->addChild(button);
    std::vector<std::string> seen;
    button->addTouchEventListener([&](eng::Ref*, Widget::TouchEventType t) {
        // Began and moved both become "other"; the test needs to tell apart only how a touch
        // finishes.
        seen.push_back(t == Widget::TouchEventType::ENDED      ? "ended"
                       : t == Widget::TouchEventType::CANCELED ? "canceled"
                                                               : "other");
    });
    button->addClickEventListener([&](eng::Ref*) { seen.push_back("click"); });
    EventLog log;
    log.listen(view);

    // A tap with a small wobble stays the button's.
    input()->touchBegan({100, 130});
    // About 4.5 points in all, which is too short to start a scroll.
    input()->touchMoved({102, 134});
    input()->touchEnded({102, 134});
    // The two "other" words are the began and the one move.
    EXPECT_EQ(seen, (std::vector<std::string>{"other", "other", "ended", "click"}));
    EXPECT_TRUE(log.words.empty());

    // A drag becomes the view's: the button is cancelled and gets no click.
    seen.clear();
    input()->touchBegan({100, 130});
    // Four moves of 10 points. The second one takes the touch away from the button, which hears
    // neither the later moves nor the lift.
    dragBy({100, 130}, {0, -40}, 4);
    input()->touchEnded({100, 90});
    // Began, the first move (within the threshold), then the cancel of the move that scrolls.
    EXPECT_EQ(seen, (std::vector<std::string>{"other", "other", "canceled"}));
    EXPECT_LT(view->innerContainerPosition().y, -300);  // pulled down past the bottom end
    EXPECT_EQ(log.words.front(), "scrolling");
    settle(view);
    EXPECT_FLOAT_EQ(view->innerContainerPosition().y, -300);
}

TEST_F(ScrollViewTest, AChildScrolledOutOfTheWindowTakesNoTouch) {
    ScrollView* view = addVerticalView();
    Widget* button = Widget::create();
    button->setTouchEnabled(true);
    button->setContentSize({80, 30});
    button->setPosition(50, 250);  // on screen at y -15..15 with the top shown: below the window
    view->addChild(button);
    bool touched = false;
    button->addTouchEventListener([&](eng::Ref*, Widget::TouchEventType) { touched = true; });
    // Inside the button's own box but under the window, which starts at y 50: only the view's
    // bounds can turn this touch away.
    input()->touchBegan({100, 5});
    input()->touchEnded({100, 5});
    EXPECT_FALSE(touched);
    // 50 - 200 + 250 puts the button's centre at y 100.
    view->setInnerContainerPosition({0, -200});  // now on screen at y 85..115: inside
    input()->touchBegan({100, 100});
    input()->touchEnded({100, 100});
    EXPECT_TRUE(touched);
}

TEST_F(ScrollViewTest, DirectionDecidesWhichMovesScroll) {
    ScrollView* view = addVerticalView();
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // The container is now exactly as high as the view and 300 points wider, so it can move only
    // in x, from 0 to -300.
    view->setInnerContainerSize({400, 100});
    EventLog log;
    log.listen(view);
    input()->touchBegan({100, 100});
    // A vertical drag well past the threshold must neither move the content nor send an event.
    dragBy({100, 100}, {0, 45}, 3);
    input()->touchEnded({100, 145});
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, 0));
    EXPECT_TRUE(log.words.empty());
    input()->touchBegan({140, 100});
    dragBy({140, 100}, {-45, 0}, 3);
    input()->touchEnded({95, 100});
    EXPECT_LT(view->innerContainerPosition().x, 0);
    EXPECT_EQ(view->innerContainerPosition().y, 0);
}

TEST_F(ScrollViewTest, NestedViewsScrollOnlyAlongTheirOwnDirection) {
    ScrollView* outer = addVerticalView();
    ScrollView* row = ScrollView::create();
    row->setDirection(ScrollView::Direction::HORIZONTAL);
    row->setContentSize({100, 40});
    // A scroll view is placed by its bottom-left corner, unlike a plain widget: 50 - 300 + 330 =
    // 80.
    row->setPosition(0, 330);  // on screen at y 80..120 with the top shown
    row->setInnerContainerSize({300, 40});
    outer->addChild(row);
    struct Case {
        const char* name;
        Vec2 by;
        bool outerMoves, rowMoves;
    };
    const Case cases[] = {
        {"up and down: the list", {0, -40}, true, false},
        {"sideways: the row", {-40, 0}, false, true},
        // Both directions at once: the list, asked first, takes it and the row lets go.
        {"diagonal: the list alone", {-40, -40}, true, false},
    };
    for (const Case& c : cases) {
        // Setting the same size again brings the list back to its top at -300; with the row put
        // back as well, the cases do not depend on each other.
        outer->setInnerContainerSize({100, 400});
        row->setInnerContainerPosition({0, 0});
        input()->touchBegan({100, 100});
        dragBy({100, 100}, c.by, 4);
        // Checked before the lift. The list is pulled past its edge at -300, and after the release
        // it would spring back there and look as if it had never moved.
        EXPECT_EQ(outer->innerContainerPosition().y != -300, c.outerMoves) << c.name;
        EXPECT_EQ(row->innerContainerPosition().x != 0, c.rowMoves) << c.name;
        input()->touchEnded(Vec2(100, 100) + c.by);
        // Both views must rest, or the next case would start in the middle of a glide.
        settle(outer);
        settle(row);
    }
}

TEST_F(ScrollViewTest, ScrollToGlidesThereAndReports) {
    ScrollView* view = addVerticalView();
    EventLog log;
    log.listen(view);
    // A quarter of a second is about 15 frames: 5 steps land on the way, and 20 more are enough to
    // finish.
    view->scrollTo({0, -100}, 0.25f);
    EXPECT_TRUE(view->isAutoScrolling());
    step(5);
    const float midway = view->innerContainerPosition().y;
    EXPECT_GT(midway, -300);
    EXPECT_LT(midway, -100);
    step(20);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -100));
    // There is no "ended", because that word belongs to a finger's drag.
    EXPECT_EQ(log.words, (std::vector<std::string>{"scrolling", "auto-ended"}));
}

TEST_F(ScrollViewTest, WithoutBounceOrInertiaTheContentStopsAtTheEdgeAndOnRelease) {
    ScrollView* view = addVerticalView();
    view->setBounceEnabled(false);
    view->setInertiaScrollEnabled(false);
    input()->touchBegan({100, 140});
    // Without bounce, pulling on at the edge of -300 changes nothing.
    dragBy({100, 140}, {0, -60}, 3);
    EXPECT_EQ(view->innerContainerPosition(), Vec2(0, -300));
    // The same touch turns round and moves the content at 20 points a frame, so there is speed at
    // the lift that the view has to ignore.
    dragBy({100, 80}, {0, 60}, 3);
    const Vec2 released = view->innerContainerPosition();
    input()->touchEnded({100, 140});
    EXPECT_FALSE(view->isAutoScrolling());
    step(10);
    EXPECT_EQ(view->innerContainerPosition(), released);
}

TEST_F(ScrollViewTest, ContentOutsideTheWindowIsClipped) {
    ScrollView* view = addVerticalView();
    auto* strip = eng::Layout::create();
    strip->setContentSize({100, 400});
    strip->setBackGroundColor({0, 255, 0});
    view->addChild(strip);
    step();
    // The strip covers y -250..150 on screen and the window y 50..150. At y 40 the strip would
    // show, so there the clipping alone keeps the pixel black.
    EXPECT_TRUE(pixelNear(100, 100, {0, 255, 0, 255}));
    EXPECT_TRUE(pixelNear(100, 160, {0, 0, 0, 255}));
    EXPECT_TRUE(pixelNear(100, 40, {0, 0, 0, 255}));
}

// Adds a row of pages to the scroll view tests and uses their drag and settle helpers unchanged. A
// page is 80 wide with a gap of 10, so neighbours are 90 apart and page i is centred when the
// container stands at -90 * i.
class PageViewTest : public ScrollViewTest {
  protected:
    // Three 80 × 60 pages, 10 apart, in a 100 × 60 view at (50, 50).
    eng::PageView* addPageView() {
        eng::PageView* pages = eng::PageView::create();
        pages->setContentSize({100, 60});
        pages->setPosition(50, 50);
        pages->setItemsMargin(10);
        for (int i = 0; i < 3; ++i) {
            Widget* page = Widget::create();
            page->setContentSize({80, 60});
            pages->addPage(page);
        }
        scene()->addChild(pages);
        return pages;
    }
};

TEST_F(PageViewTest, PagesAreCentredOneByOne) {
    eng::PageView* pages = addPageView();
    EXPECT_EQ(pages->pageCount(), 3u);
    EXPECT_EQ(pages->currentPageIndex(), 0);
    EXPECT_EQ(pages->innerContainerPosition(), Vec2(0, 0));
    // Page centres at 50, 140, 230 in the inner container; the view's centre is at 50.
    EXPECT_EQ(pages->page(1)->convertToWorldSpace({40, 30}), Vec2(50 + 140, 80));
    pages->scrollToPage(2);
    // The index changes at once, before the container has moved.
    EXPECT_EQ(pages->currentPageIndex(), 2);
    step(30);
    EXPECT_EQ(pages->innerContainerPosition(), Vec2(-180, 0));
    // An index outside 0..2 is ignored rather than moved to the nearest page.
    pages->scrollToPage(3);  // no such page
    pages->scrollToPage(-1);
    step(30);
    EXPECT_EQ(pages->currentPageIndex(), 2);
    pages->setCurrentPageIndex(1);
    // Read without a frame in between: setting the index jumps, where scrollToPage glides.
    EXPECT_EQ(pages->innerContainerPosition(), Vec2(-90, 0));
}

TEST_F(PageViewTest, ReleasedItSnapsToTheNearestPageOrFollowsAFlick) {
    struct Case {
        const char* name;
        float by;
        int steps;
        int expectedPage;
    };
    // Half the distance between pages is 45. The slow drag of 60 stays above that even after the
    // threshold has taken its part, and 35 stays below. The flick covers only 30, but at 15 points
    // a frame, or 900 a second, its speed decides. The last row pulls past the first page and has
    // to return.
    const Case cases[] = {
        {"slow drag past half a page", -60, 12, 1},
        {"slow drag short of half a page", -35, 12, 0},
        {"quick flick", -30, 2, 1},
        {"drag back from the first page", 40, 8, 0},
    };
    for (const Case& c : cases) {
        // Every row gets a fresh view, removed again at the end, so its touch meets no view from
        // an earlier row.
        eng::PageView* pages = addPageView();
        input()->touchBegan({100, 80});
        dragBy({100, 80}, {c.by, 0}, c.steps);
        input()->touchEnded({100 + c.by, 80});
        settle(pages);
        EXPECT_EQ(pages->currentPageIndex(), c.expectedPage) << c.name;
        EXPECT_FLOAT_EQ(pages->innerContainerPosition().x, -90.0f * c.expectedPage) << c.name;
        pages->removeFromParent();
    }
}

}  // namespace
