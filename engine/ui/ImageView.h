#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {

class Sprite;

// A touchable picture: the widget's content size is the picture's size (a missing file gives an
// empty picture, size 0, and one log line). Setting the content size stretches the picture.
class ImageView : public Widget {
  public:
    static ImageView* create();
    static ImageView* create(const std::string& file);
    bool init() override;
    bool init(const std::string& file);

    void loadTexture(const std::string& file);
    Sprite* sprite() const { return sprite_; }

    void setContentSize(const Size& size) override;

  private:
    Sprite* sprite_ = nullptr;  // a child
};

}  // namespace eng
