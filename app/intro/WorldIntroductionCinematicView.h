#pragma once

#include "app/intro/WorldIntroductionCinematicViewDelegate.h"
#include "core/input/InputBlockHold.h"
#include "engine/base/Types.h"
#include "engine/ui/Widget.h"

#include <string>

namespace eng {
class ColorLayer;
class Label;
class Sprite;
}  // namespace eng
class LevelDescriptor;
class MaskedView;

// The short cinematic that opens a page ("chapter") of a level world: on black, the chapter number
// and the page theme's name over a rounded picture of its scenery, while the hero and the theme's
// enemy slide in from the two sides; after 2.5 s it fades out in 0.25 s, tells its delegate and
// removes itself. It swallows touches and holds one input block from `show` or `showNotModal` to
// its end (raised only while on stage: built before its scene is pushed, it waits there, as its
// actions do). Main thread only.
class WorldIntroductionCinematicView : public eng::Widget {
  public:
    // Autoreleased; null when the widget cannot initialise.
    static WorldIntroductionCinematicView* create();
    bool init() override;

    // Builds the elements for the level and starts at once (2.75 s in all).
    void showNotModal(LevelDescriptor* level);
    // Builds the elements and fades them in over 0.15 s first (2.9 s in all).
    void show(LevelDescriptor* level);
    // The content layer rendered into a texture of its size (8-bit channels with alpha, 24-bit
    // depth, 8-bit stencil): an upright sprite of the layer's size centred on the layer.
    eng::Sprite* snapshot();

    // The chapter line: the localised "chapter" filled with `number` when it holds one integer
    // conversion, else shown as it stands (one log line).
    static std::string chapterText(int number);
    // The picture's height on a W × H screen with these insets and text block (the text must fit
    // above it).
    static float pictureHeight(float W, float H, float top, float bottom, float textBlock);

    void onEnter() override;
    void onExit() override;

    // Not owned; told once, at the end.
    WorldIntroductionCinematicViewDelegate* delegate = nullptr;
    // How far the two character layers move towards each other (y is 0).
    eng::Vec2 slideOffset;
    eng::Node* heroLayer = nullptr;
    eng::Node* enemyLayer = nullptr;
    eng::ColorLayer* contentLayer = nullptr;
    // Made by the elements, children of the content layer.
    eng::Label* chapterLabel = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::Node* line = nullptr;
    MaskedView* picture = nullptr;

  private:
    void createElements(LevelDescriptor* level);
    void animate();
    void finish();
    void block();

    bool running_ = false;
    bool ended_ = false;
    InputBlockHold inputBlock_;
};
