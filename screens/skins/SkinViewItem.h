#pragma once

#include "core/views/FrameCompatible.h"
#include "engine/core/Node.h"

namespace eng {
class Sprite;
}
class BackgroundColorView;
class CharacterDescriptor;
class SwordDescriptor;

// One portrait of the skin carousel: the record's portrait rendered once into a texture (on a faint
// stripe at odd indices), a star-coloured highlight behind it while the item is the current one,
// and the portrait faded to opacity 80 while the record's lock is closed. Nothing is drawn until
// `loadSprite`.
class SkinViewItem : public eng::Node, public FrameCompatible {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static SkinViewItem* create();
    bool init() override;
    // Anchors the item at its top-left corner at the frame's origin and sizes it to the frame.
    void setFrame(const eng::Rect& frame) override;

    // Draws the highlight and the portrait (once; a second call does nothing).
    void loadSprite();
    // Stores the flag and shows the highlight to match.
    void setSelected(bool selected);
    // The portrait's opacity from the record's lock: 255 open, 80 closed, unchanged without a lock.
    using eng::Node::update;
    void update();

    // Not owned; the carousel fills only the character.
    CharacterDescriptor* character = nullptr;
    SwordDescriptor* sword = nullptr;
    bool selected = false;
    float portraitSize = 0.0f;
    int index = 0;
    // Children made by `loadSprite`, or null.
    BackgroundColorView* highlight = nullptr;
    eng::Sprite* portraitSprite = nullptr;
};
