#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

class ActivityIndicatorNode;
class LoadingLayerView;

// One page of the loading overlay: 0 a message tapped away, 1 a spinner alone, 2 a message with a
// spinner, 3 the same with a close button that cancels.
class LoadingLayerViewPage : public eng::Widget {
  public:
    static LoadingLayerViewPage* create();
    static LoadingLayerViewPage* messagePage(const std::string& text);
    static LoadingLayerViewPage* activityOnlyPage();
    static LoadingLayerViewPage* loadingPage(const std::string& text);
    static LoadingLayerViewPage* cancelableLoadingPage(const std::string& text, std::function<void()> cancel);
    bool init() override;

    // Builds the content for the page's size; the overlay calls it once.
    void start();
    // Runs the cancel function, then takes the overlay (and with it this page) off the screen.
    void dismissAction();

    int pageKind = 0;
    std::string message;
    std::function<void()> cancelCallback;
    ActivityIndicatorNode* spinner = nullptr;
    // Not owned.
    LoadingLayerView* overlay = nullptr;
};
