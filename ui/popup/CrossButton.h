#pragma once

#include "engine/ui/Widget.h"

#include <functional>

namespace eng {
class VectorNode;
}

// A touchable square with a thin cross, for closing popups and pages. Clicks are dropped while
// InteractionsManager blocks input. Its colour tints the cross.
class CrossButton : public eng::Widget {
  public:
    static CrossButton* create(std::function<void()> onClick);
    bool init() override;
    // Sizes the square and redraws the cross in it.
    void setSide(float side);
    void setColor(const eng::Color3B& color) override;

  private:
    void redraw();
    std::function<void()> onClick_;
    eng::VectorNode* cross_ = nullptr;
};
