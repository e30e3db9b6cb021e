#pragma once

#include "core/base/ForwardRef.h"
#include "engine/base/Types.h"
#include "play/animations/KinematicAnimation.h"

#include <cstdint>

// What the play view keeps on every level element in its world: its element index, its kind
// flags, the at-rest bookkeeping and the level bounds it leaves the level by.
class CuttableCompatible {
  public:
    CuttableCompatible() = default;
    virtual ~CuttableCompatible() = default;

    // The at-rest check the frame loop runs with the view's threshold; nothing here.
    virtual void updateStopped(float threshold);

    int32_t elementIndex = 0;
    int32_t slowUpdateCount = 0;
    int32_t remainingHits = 0;
    bool isQueuedForRemoval = false;
    bool hasInverseGravity = false;
    bool hasLeftGravity = false;
    bool hasRightGravity = false;
    bool isTooSmallToCut = false;
    bool isStopped = false;
    bool isWatchedForRest = false;
    bool isFixed = false;
    bool isBreakable = false;
    bool isBomb = false;
    bool isBalloon = false;
    bool stopsProjectiles = false;
    bool isBlastable = false;
    bool isTriggered = false;
    bool isHeavy = false;
    bool isBulletExclusive = false;
    bool isPoisonous = false;
    float relativeArea = 0.0f;
    float limitTop = 0.0f;
    float limitBottom = 0.0f;
    float limitRight = 0.0f;
    float limitLeft = 0.0f;
    bool isCuttable = false;
    bool isCuttableByGoldenKatana = false;
    bool showsBladeImpact = true;
    bool reactsToBlade = false;
    bool reactsToGoldenKatana = false;
    eng::Vec2 sideGravity;
    // The path that moves a kinematic body, or none.
    ForwardRefPtr<KinematicAnimation> kinematicAnimation;
};
