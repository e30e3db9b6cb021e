#pragma once

#include "core/base/ForwardRef.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "engine/base/RefVector.h"
#include "engine/base/Types.h"
#include "play/characters/KillablePartBlood.h"
#include "play/elements/CuttablePolygon.h"
#include "play/elements/TexturedCuttableComposedShape.h"

#include <cstdint>
#include <vector>

class ParticleManager;
class Victim;

// One body part of a character (or a piece cut from one): a textured body that knows its victim,
// is drawn by it, carries the collision index shared by the parts still pinned together, and
// bleeds through its running blood emitters.
class KillablePart : public TexturedCuttableComposedShape {
  public:
    KillablePart() = default;
    // Leaves its victim's parts; releases its emitters, picture polygon, victim and overlay.
    ~KillablePart() override;

    static KillablePart* create();

    // The textured body's initialisation; then drawn by its victim, not by the view, and reached
    // by blasts.
    bool init() override;
    // One new box piece of `size`, centred on the part.
    void setAsBox(eng::Size size);
    // The picture polygon: the corners of the picture's image in pixels (nothing without one).
    void updateTextureVertices();

    // A part with no pieces, joined to this part's victim.
    KillablePart* copyWithoutShapes() override;
    using TexturedCuttableComposedShape::copyWithoutShapesFrom;
    // The textured body's copy; joins other's victim; takes isBody, isHead, textureSize, the
    // collision index and a copy of the picture polygon. Not the overlay, emitters, draw order
    // or swing.
    virtual void copyWithoutShapesFrom(const KillablePart* other);

    // Adds an emitter for `amount` units of the victim's blood budget; once the budget runs out,
    // every emitter gets the small fallback bleed.
    void addbloodPart(KillablePartBlood* blood, int amount);
    // One frame of every emitter: a drop each for those that spray, the others dropped.
    void addBloodParticles(ParticleManager* manager, float scale);
    // The picture at the part (the overlay just behind it), its triangles once, the impacts.
    void draw() override;
    // Gives the part's index to every part reached through pins (not ropes) from it.
    void applyCollisionIndexToPinedParts();
    // Shows `picture` in place of the current one, under the same node and draw order; needs a
    // current picture.
    void changeRepresentation(OpenGLPolygonTexture* picture);

    ForwardRefPtr<OpenGLPolygonTexture> overlayTexture;
    eng::RefVector<KillablePartBlood> bloods;
    std::vector<KillablePartBlood*> finishedBloods;  // not owned: scratch of addBloodParticles
    int32_t collisionIndex = 0;
    ForwardRefPtr<Victim> ownerVictim;
    ForwardRefPtr<CuttablePolygon> texturePolygon;  // in picture pixels, y down from the top
    eng::Size textureSize;
    eng::Vec2 armRestPosition;
    float armRotation = 0.0f;
    int32_t drawOrder = 0;
    bool isBody = false;
    bool isHead = false;

  private:
    void buildPictureTriangles();
};
