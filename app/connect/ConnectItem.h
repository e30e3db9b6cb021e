#pragma once

#include "app/common/ListRow.h"

#include <string>

// One row of the connect page: a picture icon at the left, the title right of it, the row button
// under it all (see ListRow), and the address the row opens.
class ConnectItem : public ListRow {
  public:
    // Autoreleased; null when the node cannot be initialised.
    static ConnectItem* create();
    // Makes the row button, copies the settings' text font; font size and padding 18, both with the
    // small-screen factor; icon scale 1.
    bool init() override;

    // A sprite of the picture file becomes the row's icon (replacing one it had); a missing
    // picture is an empty sprite (the engine's one log line).
    void createIcon(const std::string& picture);
    // Stored for the next layout only: a label that exists keeps its colour.
    void setTitleColor(const eng::Color4F& colour);
    // Lays the row out at `width`: the label wraps at width − 3 × padding − 1.2 × font size and the
    // row is as high as the label plus twice the padding. Answers the height.
    float layoutWithWidth(float width);

    std::string address;
};
