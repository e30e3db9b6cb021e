#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace eng {

// A horizontal row of pages that snaps: when the finger lifts, the page whose centre is nearest
// the view's centre (or the next one in the direction of a quick flick) glides to the centre.
// Pages keep their own sizes and stand `itemsMargin` points apart, centred vertically; the first
// and the last page can both be centred.
class PageView : public ScrollView {
  public:
    static constexpr float kFlickSpeed = 300.0f;  // points per second that turn to the next page
    static constexpr float kSnapSeconds = 0.3f;

    static PageView* create();
    bool init() override;

    // Appends a page (it becomes a child of the inner container).
    void addPage(Widget* page);
    size_t pageCount() const { return pages_.size(); }
    Widget* page(size_t index) const { return index < pages_.size() ? pages_[index] : nullptr; }
    void setItemsMargin(float margin);
    float itemsMargin() const { return margin_; }

    // The page shown (or being scrolled to); -1 without pages.
    int currentPageIndex() const { return current_; }
    // Glides to page `index`; out-of-range indices are ignored.
    void scrollToPage(int index);
    // Shows page `index` at once.
    void setCurrentPageIndex(int index);

    void setContentSize(const Size& size) override;
    void removeChild(Node* child, bool cleanup = true) override;

  protected:
    void releaseDrag() override;

  private:
    void layoutPages();
    // The inner x that centres page `index`.
    float centringX(size_t index) const;

    std::vector<Widget*> pages_;  // children of the inner container
    std::vector<float> centres_;  // page centres in the inner container
    float margin_ = 0.0f;
    int current_ = -1;
};

}  // namespace eng
