#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/ForwardRef.h"
#include "core/effects/FireAnimation.h"
#include "core/effects/FireAnimationHandle.h"
#include "core/shapes/Polygon.h"
#include "engine/core/Node.h"

class OpenGL2TextureImage;

namespace eng {
class Sprite;
}

// Renderer of fire effects: owns the white element texture (a disc or a regular polygon) and the
// template polygon every element copies, adds the element sprites to its node, and steps and draws
// its registered animations once per frame.
class FireAnimationManager {
  public:
    FireAnimationManager();
    ~FireAnimationManager();
    FireAnimationManager(const FireAnimationManager&) = delete;
    FireAnimationManager& operator=(const FireAnimationManager&) = delete;

    void setOpenGLView(eng::Node* node);
    // Template box of 2R x 2R and a white disc texture of radius R.
    void createFireBufferAndTextureWithRadius(float radius);
    // The same with a white regular polygon of `corners` corners, one pointing right.
    void createHexagonFireBufferAndTextureWithRadius(float radius, int corners);

    // Takes ownership; the animation gets this renderer's fire type. The handle stays valid until
    // the animation is removed or the renderer reset.
    FireAnimationHandle addFireAnimation(std::unique_ptr<FireAnimation> animation);
    // Destroys a registered animation; one that is not registered is left alone.
    void removeFireAnimation(FireAnimation* animation);
    // Destroys every animation (their sprites leave the node); every handle goes stale.
    void reset();
    // Draws every animation once, then drops the empty ones marked removeWhenEmpty.
    void draw();
    // Shows the polygon's placement with `sprite`, or with a new sprite added to the node at
    // `zOrder` when it is null; answers the sprite.
    eng::Sprite* drawTexture(OpenGL2TextureImage* image, Shapes::Polygon* polygon, float opacity, bool tint,
                             eng::Sprite* sprite, int zOrder);

    // The registered animation of a handle, or null once it has gone.
    FireAnimation* animationWithRegistration(const FireAnimation* animation, uint64_t registration) const;

    // Finished elements wait here, cleared, for the next element of their kind, so a warm trail
    // or explosion allocates nothing. Elements of an animation never registered are not kept.
    void recycleElement(FirePtrType&& element);
    // A kept element of that kind (with its polygon and sprite), or an empty handle.
    FirePtrType takeSpareFire();
    FirePtrType takeSpareExplosion();
    size_t spareElementCount() const { return spareFires_.size() + spareExplosions_.size(); }

    std::vector<std::unique_ptr<FireAnimation>> animations;  // in registration order
    ForwardRefPtr<Shapes::Polygon> elementPolygon;
    ForwardRefPtr<OpenGL2TextureImage> texture;
    ForwardRefPtr<eng::Node> openGLView;
    int32_t fireType = 0;
    float textureRadius = 0.0f;

  private:
    // Makes the template and an empty white picture of 2R x 2R; answers its context.
    ForwardRefPtr<Utils::UCGContext> startTexture(float radius);

    uint64_t lastRegistration_ = 0;
    std::vector<FirePtrType> spareFires_;
    std::vector<FirePtrType> spareExplosions_;
    size_t firesMade_ = 0, explosionsMade_ = 0;  // handed out with no spare to reuse
};
