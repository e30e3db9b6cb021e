/*
 * Arranges pages in a row inside the inner container and brings one of them to the centre when a
 * drag ends. layoutPages records the middle of each page in centres_, and centringX turns such a
 * middle into the inner x that jumps, glides and releaseDrag share. Adding a page or changing the
 * margin or the view size lays the row out again, because centres_ must match pages_ index for
 * index.
 */
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace eng {

PageView* PageView::create() {
    return createAutoreleased<PageView>();
}

bool PageView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setScrollBarEnabled(false);
    return true;
}

void PageView::addPage(Widget* page) {
    if (!page) return;
    addChild(page);
    pages_.push_back(page);
    if (current_ < 0) current_ = 0;
    layoutPages();
}

void PageView::removeChild(Node* child, bool cleanup) {
    auto it = std::find(pages_.begin(), pages_.end(), child);
    if (it != pages_.end()) {
        pages_.erase(it);
        // Keeps the index on an existing page: with current_ at 2 of three pages, removing one
        // leaves 1, and removing the only page leaves -1.
        if (current_ >= static_cast<int>(pages_.size())) current_ = static_cast<int>(pages_.size()) - 1;
    }
    ScrollView::removeChild(child, cleanup);
    layoutPages();
}

void PageView::setItemsMargin(float margin) {
    margin_ = margin;
    layoutPages();
}

void PageView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layoutPages();
}

// In a view 300 wide, two pages of 200 with a margin of 10 get centres at 150 and 360 and an inner
// width of 510. centringX then gives 0 and -210, which are exactly the two ends of the resting
// range.
void PageView::layoutPages() {
    if (!innerContainer()) return;
    const Size view = contentSize();
    centres_.clear();
    if (pages_.empty()) {
        setInnerContainerSize(view);
        return;
    }
    // Room before the first and after the last page so that both can stand in the centre.
    float x = std::max(0.0f, (view.width - pages_.front()->contentSize().width) * 0.5f);
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget* page = pages_[i];
        const Size s = page->contentSize();
        if (i > 0) x += margin_;
        const Vec2 anchor = page->anchorPoint();
        page->setPosition(x + anchor.x * s.width, (view.height - s.height) * 0.5f + anchor.y * s.height);
        centres_.push_back(x + s.width * 0.5f);
        x += s.width;
    }
    const float after = std::max(0.0f, (view.width - pages_.back()->contentSize().width) * 0.5f);
    ScrollView::setInnerContainerSize({x + after, view.height});
    // Resizing the inner container merely clamps x, so the current page has to be centred again;
    // this also stops a running glide.
    if (current_ >= 0) setInnerContainerPosition({centringX(static_cast<size_t>(current_)), 0.0f});
}

float PageView::centringX(size_t index) const {
    return contentSize().width * 0.5f - centres_[index];
}

void PageView::scrollToPage(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    current_ = index;
    scrollTo({centringX(static_cast<size_t>(index)), innerContainerPosition().y}, kSnapSeconds);
}

void PageView::setCurrentPageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(pages_.size())) return;
    current_ = index;
    setInnerContainerPosition({centringX(static_cast<size_t>(index)), innerContainerPosition().y});
}

void PageView::releaseDrag() {
    // Must be read before endDrag, which can zero the velocity.
    const float speed = axisX().velocity();
    axisX().endDrag();
    axisY().endDrag();
    if (pages_.empty()) return;
    const float x = innerContainerPosition().x;
    size_t nearest = 0;
    for (size_t i = 1; i < centres_.size(); ++i)
        if (std::fabs(centringX(i) - x) < std::fabs(centringX(nearest) - x)) nearest = i;
    int target = static_cast<int>(nearest);
    // A quick flick turns at least one page from where the drag started.
    if (std::fabs(speed) >= kFlickSpeed && target == current_) target += speed < 0 ? 1 : -1;
    target = std::clamp(target, 0, static_cast<int>(pages_.size()) - 1);
    scrollToPage(target);
}

}  // namespace eng
