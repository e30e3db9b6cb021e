#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "engine/draw2d/Sprite.h"
#include "play/animations/OutAnimation.h"

class FireAnimationManager;

// A body that its switch makes vanish burns away: the fire manager shows its picture, fading
// from whole to nothing over the effect's life.
class PlimoAnimation : public OutAnimation {
  public:
    PlimoAnimation() = default;
    // Releases the picture and takes the burning sprite out of the scene (the manager only adds
    // it; left there it would stay for the rest of the level).
    ~PlimoAnimation() override;

    static PlimoAnimation* create();

    void draw() override;

    FireAnimationManager* fireManager = nullptr;  // not owned
    ForwardRefPtr<OpenGLPolygonTexture> texture;
    ForwardRefPtr<eng::Sprite> sprite;  // what the manager answered on the last frame
};
