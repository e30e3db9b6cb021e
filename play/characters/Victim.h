#pragma once

#include "core/base/ForwardRef.h"
#include "core/colors/ColorManagerColor.h"
#include "core/graphics/OpenGLPolygonTexture.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "play/elements/CuttableCompatible.h"
#include "play/elements/OpenGLDrawable.h"

#include <cstdint>
#include <optional>
#include <vector>

class CharacterTheme;
class CuttablePin;
class KillablePart;
namespace Utils {
class GradientManager;
}
namespace eng {
class Node;
}

// A character that can die (an enemy, a hostage or the hero's own body): the parts of its ragdoll,
// the pins that hold them rigid while it is asleep, and its state: killed, awake (pins opened), the
// arm swing of an armed enemy, the dead head, the blood it may still spill and its colours.
//
// The lists hold no references: a part keeps its victim alive and leaves `parts` when destroyed.
// `joints` and `armParts` are read only while the victim is asleep, and a part leaves the world
// only once its victim is killed, which wakes it: so a pin freed with its part is never read.
class Victim : public eng::Ref, public OpenGLDrawable, public CuttableCompatible {
  public:
    Victim() = default;
    // Releases the dead head; the lists' members are not touched.
    ~Victim() override;

    static Victim* create();

    // Alive, asleep, facing right, no hostage, shown, with a blood budget of 3000.
    virtual bool init();

    // Joins the part to this victim and gives it the victim's cut flags and bottom limit.
    void addPart(KillablePart* part);
    // Every part's picture under `node` at the part's draw order.
    void setOpenGLView(eng::Node* node);
    // Opens the pins the first time it is woken.
    void setAwake(bool awake);
    // Wakes it once a torso moves at `minimumSpeed` (physics units a second) or faster.
    void updateAwake(float minimumSpeed);
    // The first kill screams and shows the dead head; a kill also wakes it.
    void setKilled(bool killed);
    // Starts a full turn of the arm parts about the shoulder in 14 frames; nothing once awake.
    void animateArm();
    // The swing's next frame while asleep, then every part; nothing while hidden and alive.
    void draw() override;
    // Stopped when every torso part is.
    void updateStopped(float threshold) override;

    bool killed = false;
    bool awake = false;
    bool mirrored = false;
    bool hostage = false;
    bool hiddenUntilKilled = false;
    bool themeLayerFlag = false;
    float characterScale = 0.0f;               // 0.45 × the height the pictures were made for
    CharacterTheme* characterTheme = nullptr;  // not owned
    int32_t bloodBudget = 3000;
    std::vector<CuttablePin*> joints;     // not owned: the eight limb pins, in building order
    std::vector<KillablePart*> parts;     // not owned
    std::vector<KillablePart*> armParts;  // not owned: swung by animateArm
    eng::Vec2 armPivot;
    int32_t armFramesLeft = 0;
    float armStep = 0.0f;  // radians a frame
    ForwardRefPtr<OpenGLPolygonTexture> killedTexture;
    Utils::GradientManager* bloodGradient = nullptr;  // not owned; may be null
    // The character's blood colour, for drops without a gradient; unset for a victim built without
    // a character, whose drops take the default colour.
    std::optional<Utils::ColorManagerColor> bloodColor;

  private:
    void openJoints();
};
