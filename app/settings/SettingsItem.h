#pragma once

#include "app/common/ListRow.h"
#include "core/views/IconSprite.h"

// One row of the settings popup: its title, an optional built-in icon at the right, and the row
// button under it all (see ListRow).
class SettingsItem : public ListRow {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static SettingsItem* create();
    // Makes the row button, copies the settings' text font; font size 15 and padding 16, both with
    // the small-screen factor; icon scale 1.
    bool init() override;

    // The built-in icon of that type becomes the row's icon (replacing one it had), in the title colour.
    void createIcon(IconSprite::IconViewType type);
    // Stored for the next layout; an existing label and the icon are recoloured at once.
    void setTitleColor(const eng::Color4F& colour);
    // Lays the row out at `width`: the label wraps at width − 2 × padding (less 1.2 × font size
    // with an icon) and the row is as high as the label plus twice the padding. Answers the height.
    float layoutWithWidth(float width);
};
