#pragma once

#include "app/home/ModeView.h"

#include <functional>

namespace eng {
class Label;
}

// A tile that is one button as a whole: a tap runs the action its owner gave it (a tile without
// one ignores taps).
class MenuModeView : public ModeView {
  public:
    using ClickAction = std::function<void(eng::Ref* sender)>;

    // Autoreleased; null when the widget cannot be initialised.
    static MenuModeView* create();
    bool init() override;

    // The title: centred on the tile, or near its top edge.
    void createElements() override;
    // Hides the badge, stores its armed key and runs the action; nothing without an action.
    void OnButtonClicked(eng::Ref* sender);

    bool centredTitle = false;
    ClickAction clickAction;
    // In the mask's masked node at z-order 2, or null.
    eng::Label* titleLabel = nullptr;
};
