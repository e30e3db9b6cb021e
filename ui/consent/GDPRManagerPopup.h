#pragma once

#include "core/input/InputBlockHold.h"
#include "engine/ui/Widget.h"
#include "ui/consent/GDPRManagerPopupPageType.h"

#include <vector>

class BackgroundColorView;
class GDPRManagerPopupDelegate;
class GDPRManagerPopupPage;

// The modal consent dialog: a full-screen white panel (`container`) that slides up from below the
// screen in 0.3 s and shows the top page of a stack (`pages`, bottom first; only the top one is
// visible). The pages' buttons push, pop and close (see GDPRManagerPopupPage); the player's choices
// go into `GDPRManager` and are stored at once. Closing posts the consent update notification
// (the banners look again), tells the delegate, slides the panel out and removes the popup.
//
// It is not a `PopupView`: it has its own panel and slide. It sits on the running scene at
// z-order 10000, above the consent banners. Input is blocked through `InteractionsManager` while
// it slides on stage; taken off stage mid-slide (removed, its scene replaced) it releases the
// block, since its slide then never ends. Main thread only.
class GDPRManagerPopup : public eng::Widget {
  public:
    static constexpr const char* DID_OPEN_SETTINGS_NOTIFICATION = "varo_GDPR_did_open_settings_notification";
    static constexpr int Z_ORDER = 10000;
    // Seconds of each slide.
    static constexpr float SLIDE_SECONDS = 0.3f;

    // Not on screen yet; autoreleased; null when the widget cannot be initialised.
    static GDPRManagerPopup* create();
    ~GDPRManagerPopup() override;
    bool init() override;

    // Adds the popup to the running scene, posts "varo_GDPR_did_open_settings_notification", plays
    // the popup-open sound, stacks [explanation, settings] when `openedFromSettings` (else [main])
    // and slides the panel in. Answers false (one log line, nothing shown) without a running scene
    // or when already shown.
    bool show();
    // A new page of the type on top, laid out over the whole panel, the only one visible.
    void pushPage(GDPRManagerPopupPageType type);
    // Removes the top page (it is freed once nothing holds it) and shows the one below.
    void popPage();
    // Hides every page but the top one.
    void updateVisibility();
    // Closes: posts the update notification, tells the delegate it finished, slides out, removes
    // the popup and tells the delegate it is hidden. Once.
    void notifyAndHide();

    void onEnter() override;
    void onExit() override;

    // Start on the settings page (with the explanation page below it); the pages then also leave no
    // bottom padding while banner ads are on.
    bool openedFromSettings = false;
    // Not owned.
    GDPRManagerPopupDelegate* popupDelegate = nullptr;
    // The white full-screen panel; a child of the popup, made by `show`.
    BackgroundColorView* container = nullptr;
    // The page stack, bottom first; the pages are children of `container`, which owns them.
    std::vector<GDPRManagerPopupPage*> pages;

  private:
    enum class Phase { Idle, Showing, Shown, Hiding };

    void showCompleted();
    void hideCompleted();

    Phase phase_ = Phase::Idle;
    // The popup's one input block while it slides.
    InputBlockHold inputBlock_;
};
