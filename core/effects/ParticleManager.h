#pragma once

#include <vector>

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/effects/ParticleAnimation.h"
#include "core/effects/ParticleManagerDelegate.h"

namespace eng {
class Node;
class SpriteBatch;
}  // namespace eng

namespace Shapes {
class Polygon;
}

// All particles of one kind: one sprite batch over a single white texture (square or disc), the
// running particles and a pool of idle ones that are handed out again, so that play creates no
// sprite once the pool is warm. The pool has no upper bound.
class ParticleManager {
  public:
    ParticleManager();
    ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // A new batch node over a white square (or disc) of `size`, under `parent`; drops every particle.
    void createParticleBufferWithSize(float size, eng::Node* parent);
    void createRoundParticleBufferWithSize(float size, eng::Node* parent);

    // Adds one delegate-made particle, with its sprite, to the pool.
    ForwardRefPtr<ParticleAnimation> createAvailableAnimation();
    // Makes idle particles until the pool holds `total` (running and idle together) and makes room
    // in its lists for all of them, so that serving, running and pooling them allocates nothing.
    void reserve(size_t total);
    // The oldest idle particle (or a new one), shown in `colour` at full opacity, not yet running.
    // Null only when the delegate fails to make one.
    ForwardRefPtr<ParticleAnimation> getAnimationOfColor(Utils::ColorManagerColor colour);
    // Restarts the particle and runs it from the next draw on.
    void addAnimation(const ForwardRefPtr<ParticleAnimation>& animation);
    // Steps the running particles and pools those that finished.
    void draw();
    // Hides every running particle and pools it, in running order.
    void clearAnimations();
    // Forgets the running and idle particles; the batch node and its sprites stay.
    void init();
    void clearBuffer();
    void clearParticleBuffer();
    void drawPolygonWithBuffer(Shapes::Polygon* polygon);

    ParticleManagerDelegate* delegate = nullptr;
    std::vector<ForwardRefPtr<ParticleAnimation>> animations;
    // First in, first out.
    std::vector<ForwardRefPtr<ParticleAnimation>> availableAnimations;
    // Scratch list of one draw.
    std::vector<ForwardRefPtr<ParticleAnimation>> finishedAnimations;
    // Its parent owns it; the extra reference keeps it valid should the parent go first.
    ForwardRefPtr<eng::SpriteBatch> batchNode;
    eng::Node* parentNode = nullptr;
    float particleSize = 0.0f;

  private:
    void createBuffer(float size, eng::Node* parent, bool round);
    ForwardRefPtr<ParticleAnimation> makeAnimation();
};
