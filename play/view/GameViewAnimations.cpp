// The view's effects: its list of animations drawn once a frame, the particle factory of its two
// particle managers, and the streak a blade stroke leaves.
#include "play/view/GameView.h"

#include "core/colors/ColorManager.h"
#include "core/geometry/GeometryHelpers.h"
#include "play/animations/BloodParticleSliceAnimation.h"
#include "play/animations/FireSliceAnimation.h"
#include "play/animations/GameViewBloodParticleAnimation.h"
#include "play/animations/GameViewParticleAnimation.h"
#include "play/animations/HeroSliceAnimation.h"
#include "play/animations/ParticleSliceAnimation.h"
#include "play/animations/SwordSliceAnimation.h"
#include "themes/character/CharacterTheme.h"
#include "themes/level/Theme.h"
#include "themes/manager/ThemeManager.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Second argument of each initWithDuration call below, so streaks, dashes and the hero's line all
// advance by the same step.
constexpr float kStepLength = 1.0f / 60.0f;

// Copies component by component with no rescaling, so both types must use the same range. recordOf
// is the exact reverse.
eng::Color4F colourOf(const Utils::ColorManagerColor& c) {
    return eng::Color4F(c.red, c.green, c.blue, c.alpha);
}

Utils::ColorManagerColor recordOf(const eng::Color4F& c) {
    return Utils::ColorManagerColor{c.r, c.g, c.b, c.a};
}

}  // namespace

void GameView::drawAnimations() {
    // Collected during the pass and let go after it, so that the pass walks the list in place. The
    // list keeps its room for every running animation: made when one more runs than ever before
    // (the frame after one is added), a frame that ends one allocates nothing.
    std::vector<OutAnimation*>& finished = finishedAnimations_;
    // Each list entry is pushed at most once a pass, so room for animations.size() entries means
    // no push_back below has to grow the vector.
    if (finished.capacity() < animations.size()) finished.reserve(animations.size());
    for (OutAnimation* animation : animations) {
        animation->draw();
        // The flag is read after draw(), so an animation that ends in this frame is still drawn
        // once more and leaves the list in the same call.
        if (animation->finished) finished.push_back(animation);
    }
    // Erasing inside the loop above would upset its iteration. The collected pointers are plain
    // ones and removal may drop the last reference, so they are cleared straight after.
    for (OutAnimation* animation : finished) RemoveMatching(animations, animation);
    finished.clear();
}

// The manager is recognised by its address, not by a property of it. A manager that is neither of
// the view's two gets null, which whoever asks for a particle has to expect.
ForwardRefPtr<ParticleAnimation> GameView::createAnimation(ParticleManager* manager) {
    if (manager == &bloodParticleManager) return GameViewBloodParticleAnimation::create();
    if (manager == &particleManager) return GameViewParticleAnimation::create();
    return nullptr;
}

// Time grows with length: a stroke as long as the visible width takes 0.45, one half as long
// 0.225, and a diagonal can take more than 0.45. The visible width must be set before this is
// called, as it is the divisor.
float GameView::sliceDuration(eng::Vec2 start, eng::Vec2 end) const {
    return Utils::distanceBetweenPoints(start, end) * 0.45f / visibleSize.width;
}

// The sword's index picks the class of streak, and the golden katana overrides it with a plain
// white one. The streak then belongs to the animations list until drawAnimations finds it
// finished, so a caller should not hold the returned pointer beyond that.
SliceAnimation* GameView::addSliceAnimation(eng::Vec2 start, eng::Vec2 end, bool goldenKatana) {
    const float fs = finalScale;
    SwordTheme* sword = ThemeManager::sharedInstance()->swordTheme;
    // Without a sword the kind is 0, which falls through to the last branch. The fire and particle
    // branches need a nonzero kind, so they can use sword without testing it.
    const int kind = sword ? sword->index : 0;
    const eng::Color4F streakColour = theme ? colourOf(theme->sliceColor) : eng::Color4F(1, 1, 1, 1);
    SliceAnimation* streak = nullptr;
    if (goldenKatana) {
        SwordSliceAnimation* plain = SwordSliceAnimation::create();
        plain->lineWidth = 2.5f * fs;
        plain->color = eng::Color4F(1, 1, 1, 1);
        streak = plain;
    } else if (kind == 1 || kind == 2 || kind == 3 || kind == 6 || kind == 9) {
        FireSliceAnimation* fire = FireSliceAnimation::create();
        fire->lineWidth = 12.0f * fs;
        fire->color = streakColour;
        auto flames = std::make_unique<FireAnimation>();
        flames->firstColor = sword->firstFireColor;
        flames->secondColor = sword->secondFireColor;
        if (sword->gradient) flames->gradient.doCopyFrom(*sword->gradient);
        // Ownership of the flames moves to sliceFireManager; the streak keeps only what the
        // manager returns for them.
        fire->fireAnimation = sliceFireManager.addFireAnimation(std::move(flames));
        streak = fire;
    } else if (kind == 4 || kind == 5 || kind == 7 || kind == 8 || kind == 10) {
        // Sparks, or blood drops.
        const bool blood = kind >= 7;
        // Kinds 6 and 9 went to the fire branch, so here 4 and 5 mean sparks and 7, 8 and 10 mean
        // blood. The class and the manager must agree, since createAnimation chooses the particle
        // by its manager.
        ParticleSliceAnimation* particles =
            blood ? BloodParticleSliceAnimation::create() : ParticleSliceAnimation::create();
        particles->lineWidth = 2.5f * fs;
        particles->color = streakColour;
        particles->particleManager = blood ? &bloodParticleManager : &particleManager;
        particles->particleSpeedFactor = fs;
        particles->particleColor = recordOf(sword->slashColor);
        particles->particleGradient = sword->gradient.get();
        streak = particles;
    } else {
        SwordSliceAnimation* plain = SwordSliceAnimation::create();
        plain->lineWidth = 2.5f * fs;
        plain->color = sword ? sword->slashColor : eng::Color4F(1, 1, 1, 1);
        streak = plain;
    }
    if (!streak) return nullptr;
    streak->parentNode = interfaceLayer;
    streak->startPoint = start;
    streak->endPoint = end;
    streak->initWithDuration(sliceDuration(start, end), kStepLength);
    animations.pushBack(streak);
    return streak;
}

// Draws the line along which the hero leaves or arrives, in one of three shapes, and adds sparks
// only when he leaves. Does nothing until the hero and his body picture exist.
void GameView::addDisappearingAnimation(bool inPlace, bool leaving) {
    if (!hero || !hero->bodyTexture) return;
    // Undoes the 0.45 ratio used when the hero was built: a bodyWidth of 45 gives a height of 100.
    const float h = hero->bodyWidth / 0.45f;
    const eng::Vec2 p = hero->bodyTexture->position;
    const float pi = static_cast<float>(M_PI);
    // A line of at most `limit` from `start` towards `target`.
    auto towards = [pi](eng::Vec2 start, eng::Vec2 target, float limit) {
        const float length = std::fmin(limit, Utils::distanceBetweenPoints(start, target));
        // The unturned offset (0, length) already points a quarter turn up from the x axis, so
        // that quarter is taken off the angle to the target.
        const float turn = Utils::angleRadianBetweenPoints(start, target) - 0.5f * pi;
        return Utils::rotatePointAroundPointRadians(start + eng::Vec2(0.0f, length), start, turn);
    };
    eng::Vec2 start, end;
    if (inPlace) {
        // In place, the line is upright and 1.5 heights long. It runs upwards when leaving; the
        // swap makes it run down when arriving.
        start = eng::Vec2(p.x, p.y - 0.25f * h);
        end = eng::Vec2(p.x, p.y + 1.25f * h);
        if (!leaving) std::swap(start, end);
    } else if (leaving) {
        start = eng::Vec2(p.x, p.y - 0.25f * h);
        end = towards(start, lastStrokeStart, 2.0f * h);
    } else {
        // An arrival starts where the last stroke ended and runs towards the hero, while a
        // departure runs from him back towards the stroke's start.
        start = lastStrokeEnd;
        end = towards(start, p, 3.0f * h);
    }
    // With a height of 100, a slanted line shorter than 125 takes 0.07 instead of 0.14, so that it
    // does not crawl.
    const bool shortLine = Utils::distanceBetweenPoints(start, end) < 1.25f * h;
    const float duration = !inPlace && shortLine ? 0.07f : 0.14f;

    SwordSliceAnimation* line = SwordSliceAnimation::create();
    if (!line) return;
    line->lineWidth = 0.35f * hero->bodyWidth;
    CharacterTheme* skin = ThemeManager::sharedInstance()->killerTheme;
    line->color = skin ? skin->effectColor : eng::Color4F(1, 1, 1, 1);
    line->parentNode = interfaceLayer;
    line->startPoint = start;
    line->endPoint = end;
    line->initWithDuration(duration, kStepLength);
    animations.pushBack(line);

    if (!leaving) return;
    // The sparks where the hero leaves.
    for (int i = 0; i < 10; ++i) {
        ForwardRefPtr<ParticleAnimation> spark =
            particleManager.getAnimationOfColor(Utils::ColorManager::colorStructForHex("ffffff"));
        if (!spark) continue;
        spark->startPosition = eng::Vec2(p.x, p.y - 0.5f * h);
        spark->speedFactor = finalScale;
        spark->scaleFactor = 0.4f;
        particleManager.addAnimation(spark);
    }
}

// Only states 0 and 2 let the effect start. Moving to 1 first means that repeated calls add
// nothing until the state is changed elsewhere.
void GameView::addDisappearingAnimationIfNecessary(bool inPlace) {
    if (heroVanishState != 0 && heroVanishState != 2) return;
    heroVanishState = 1;
    addDisappearingAnimation(inPlace, true);
}

OutAnimation* GameView::addHeroSliceAnimation(eng::Vec2 start, eng::Vec2 end) {
    HeroSliceAnimation* dash = HeroSliceAnimation::create();
    if (!dash) return nullptr;
    dash->heroNode = heroDashContext.get();
    dash->startPoint = start;
    dash->endPoint = end;
    // The same timing as addSliceAnimation, so a dash and a streak between the same two points
    // last equally long.
    dash->initWithDuration(sliceDuration(start, end), kStepLength);
    animations.pushBack(dash);
    return dash;
}
