#pragma once

#include "engine/ui/Widget.h"

namespace eng {
class ColorLayer;
}
class LoadingLayerViewPage;

// A full-screen overlay over the running scene that dims it, takes every touch and shows one page.
class LoadingLayerView : public eng::Widget {
  public:
    static LoadingLayerView* create();
    bool init() override;

    void show();
    void hide();
    // Replaces the current page and starts the new one.
    void pushPage(LoadingLayerViewPage* page);

    LoadingLayerViewPage* currentPage = nullptr;
    eng::ColorLayer* dimLayer = nullptr;
};
