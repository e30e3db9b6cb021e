#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/core/Node.h"
#include "engine/ui/ScrollView.h"
#include "ui/locks/LockedContentLayerDelegate.h"

#include <vector>

namespace eng {
class Label;
class Sprite;
}  // namespace eng
namespace Utils {
class UCGContext;
}
class CharacterTheme;
class ContentLockedDescriptor;
class IconSpriteButtonWithHighlightedAlpha;
class LockedContentLayer;
class MaskedView;
class SkinSelectorViewDelegate;
class SkinViewItem;
class SwordDescriptor;
class SwordTheme;
class TextMaskedButtonWithBackground;
class Theme;
class ThemeView;

// One page of the skin popup. The character page (page 0) shows the hero holding the current sword
// over the theme preview, and under it a carousel of portraits: the item under the carousel's
// centre marker is the one shown (the carousel does not snap). The sword page (page 1) shows one
// sword over a turning burst of rays, stepped by two arrows that wrap. Each page has a name, a
// select button (a tick when the shown item is current) and, over a closed lock, the lock overlay.
//
// Items whose lock opens only by force (unlock type 9) and is closed are not listed; the lists are
// fixed for the page's lifetime. A page without items shows "?" and no button, tick or overlay.
//
// The owner sets `itemWidth`, `spacing`, `theme`, `delegate` and `page`, then the frame, which
// builds the page.
class SkinSelectorView : public eng::Node, public FrameCompatible, public LockedContentLayerDelegate {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static SkinSelectorView* create();
    bool init() override;
    // The lazy portrait loading: one portrait every second frame from the first, then unscheduled.
    void update(float dt) override;
    // Anchors the page at its top-left corner at the frame's origin, sizes it and builds it.
    void setFrame(const eng::Rect& frame) override;

    void lockedContentLayerIsUnlockedFromOutside(LockedContentLayer* layer) override;
    void lockedContentLayerNoCoins(LockedContentLayer* layer) override;

    // The carousel's events: refocus when a glide has nearly stopped or a scroll has ended.
    void scrollEventListener(eng::Ref* sender, eng::ScrollView::EventType type);
    // Focuses the item under the marker and redraws the page for it; unless `force`, nothing when
    // it is focused already.
    void updateMain(bool force);
    // The arrows: the previous or next sword, wrapping.
    void previousSword();
    void nextSword();
    // Shows the sword at the sword index.
    void updateCurrentSword();
    void drawSword(SwordTheme* sword);
    // The lock overlay over a closed lock, else the select button or the tick.
    void updateLockLayer();
    // Marks the current record among the items.
    void updateSelected();
    // The select button: "activity_fail", the item's number stored, then, when its lock is open,
    // the item made current.
    void OnSelectButtonClicked(eng::Ref* sender);
    // Scrolls so that the item's centre stands under the marker, then refocuses.
    void scrollToItem(SkinViewItem* item);
    // Replaces the hero by `character` holding the current sword.
    void drawKiller(CharacterTheme* character);

    // The item under the marker for the carousel's inner x (clamped to the items); -1 without items.
    static int indexForInnerX(float innerX, float itemWidth, int count);

    float itemWidth = 0.0f;
    float spacing = 0.0f;
    Theme* theme = nullptr;                       // not owned
    SkinSelectorViewDelegate* delegate = nullptr;  // not owned
    int page = 0;
    // Children of the preview, or null.
    eng::Label* nameLabel = nullptr;
    TextMaskedButtonWithBackground* selectButton = nullptr;
    eng::Sprite* checkMark = nullptr;
    // The character page's portraits (owned by the carousel).
    std::vector<SkinViewItem*> items;
    // Children, or null.
    eng::ScrollView* carousel = nullptr;
    Utils::UCGContext* heroNode = nullptr;
    SkinViewItem* focusedItem = nullptr;
    LockedContentLayer* lockLayer = nullptr;
    MaskedView* preview = nullptr;
    ThemeView* themeView = nullptr;
    eng::Sprite* raySprite = nullptr;
    IconSpriteButtonWithHighlightedAlpha* previousButton = nullptr;
    IconSpriteButtonWithHighlightedAlpha* nextButton = nullptr;
    std::vector<SwordDescriptor*> swords;
    int swordIndex = 0;
    eng::Node* swordNode = nullptr;
    float bandHeight = 0.0f;
    int loadedCount = 0;
    int frameCountdown = 0;
    float lastScrollX = 0.0f;

  private:
    void buildSwordBackdrop(float w, float h, float P);
    void buildLabelAndButtons(float w, float E, float P, float Q);
    void buildArrows(float w);
    void buildCarousel(float w, float V);
    void listSwords();
    // The lock of the shown record; `listed` is false when the page has nothing to show.
    ContentLockedDescriptor* shownLock(bool& listed) const;
    bool shownIsCurrent() const;
    void removeLockLayer();
};
