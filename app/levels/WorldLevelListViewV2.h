#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/core/Node.h"
#include "themes/level/Theme.h"

#include <vector>

namespace eng {
class Label;
}
class LevelCardView;
class LevelListView;
class ScrollViewContainerWithBottomPadding;
class WorldDescriptor;

// The scrolling list of one world: its whole pages of levels (levels past the last whole page are
// not listed) followed by a "more levels soon" note, or one card per level for a world of
// missions. Page i takes theme type i of its table and card k type k; past the end of the table
// the first entry, or type 0 for an empty table. Views belong to the scroll container.
class WorldLevelListViewV2 : public eng::Node, public FrameCompatible {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static WorldLevelListViewV2* create();
    bool init() override;

    // Pages of the world's levels; `framed` gives them margins, rounded corners and a dark note.
    void initialize(WorldDescriptor* world, const std::vector<ThemeType>& themes, bool framed);
    // One card per level of the world (none without a world).
    void initializeMissions(WorldDescriptor* world, const std::vector<ThemeType>& themes);
    // The note after the pages; a missions list has none.
    void addComingSoon();
    // Places the list (top-left corner), lays pages or cards out from the top and draws them all.
    void setFrame(const eng::Rect& frame) override;
    // Redraws the marked pages or cards, or all of them with `force`.
    using eng::Node::update;
    void update(bool force);
    void updateTopPadding(float padding);
    void updateBottomPadding(float padding);

    bool missions = false;
    bool comingSoon = false;
    // In the container, or null.
    eng::Label* noteLabel = nullptr;
    std::vector<LevelCardView*> cards;
    std::vector<LevelListView*> pages;
    int pageCount = 0;
    bool framedPages = false;
    // Not owned.
    WorldDescriptor* world = nullptr;
    ScrollViewContainerWithBottomPadding* container = nullptr;

  private:
    bool makeContainer();
};
