#pragma once

#include "kit/Canvas.h"
#include "kit/Color.h"
#include "kit/Ink.h"

#include <cstdint>
#include <functional>
#include <string>

class CharacterTheme;

// The figure kit: one parametric figure from which every body template and head is drawn, so the
// 60 bodies and 73 heads stay variations of one design.
namespace pictures {

// The body template's regions at the reference height, read from CharacterTheme::updateSizes.
struct FigureLayout {
    double margin = 0;
    double armW = 0, armH = 0, legW = 0, legH = 0, bodyW = 0, bodyH = 0, headW = 0, headH = 0;
    Point body, frontArm, frontForeArm, backArm, backForeArm, frontLeg, frontLowerLeg, backLeg, backLowerLeg;
    // The three columns' width (A) and the body column's height, in template units.
    double atlasWidth = 0, columnHeight = 0;
    // The picture sizes: A truncated by the column height; the head with its margin on every side.
    int templateWidth = 0, templateHeight = 0, headPictureWidth = 0, headPictureHeight = 0;

    static FigureLayout at(float height);
};

enum class Sleeve { None, Short, Long };
enum class Legwear { Bare, Shorts, Long, Skirt, Robe };
enum class Pattern {
    None,
    StripesH,
    StripesV,
    Pinstripe,
    Check,
    Dots,
    Camo,
    Wraps,
    Bark,
    Plates,
    Panels,
    Bones,
    Fur,
    Diamonds,
    Zigzag,
    Patches,
    Feathers,
    Scales
};
enum class Chest {
    None,
    Jacket,
    Collar,
    Buttons,
    Badge,
    Emblem,
    Sash,
    Rope,
    Coat,
    Vest,
    Disc,
    Straps,
    Ermine,
    Ruff,
    Tank,
    Stripe,
    Laces,
    Obi,
    Pockets,
    Cape
};

// A figure's outfit. Colours with alpha 0 are "none" (hands of bare skin, no belt, ...).
struct Outfit {
    Color skin = Color::hex("f2c29b");
    Color shirt = Color::hex("c9ced6");
    Pattern shirtPattern = Pattern::None;
    Color shirtPatternColor;
    bool patternOnSleeves = true;
    Sleeve sleeve = Sleeve::Long;
    Color sleeveColor{0, 0, 0, 0};  // none: the shirt's
    Color gloves{0, 0, 0, 0};
    Legwear legwear = Legwear::Long;
    Color trousers = Color::hex("5b6270");
    Pattern trouserPattern = Pattern::None;
    Color trouserPatternColor;
    Color boots{0, 0, 0, 0};
    double bootHeight = 0.55;  // share of the lower leg
    Color shoes = Color::hex("3a3340");
    Color belt{0, 0, 0, 0};
    Chest chest = Chest::None;
    Color chestA = Color::hex("ffffff");
    Color chestB = Color::hex("c23b3b");
    // The catalogue's effect colour of the skin that wears it replaces the shirt colour.
    bool shirtFromSkin = false;
    uint64_t seed = 1;
};

enum class HeadShape { Round, Oval, Square, Pumpkin, Skull, Tree, Chicken, Pig, Poop, Robot, Alien, Blank };
enum class Eyes { Dots, Round, Angry, Sleepy, Visor, Glasses, Shades, Patch, Slits, Glow, Lashes };
enum class Mouth { Smile, Flat, Grin, Frown, Teeth, Fangs, Open, None, Beak, Snout, Stitched };
enum class Hair { None, Short, Spiky, Long, Bun, Mohawk, Curly, Side, Wild, Ponytail, Bob, Fringe };
enum class Beard { None, Stubble, Moustache, Full, Goatee, Long };
enum class Gear {
    None,
    CowboyHat,
    Tricorn,
    Bandana,
    HornHelmet,
    Kabuto,
    NinjaMask,
    Crown,
    TopHat,
    PoliceCap,
    Hood,
    FurHat,
    WitchHat,
    CrestHelmet,
    Antennae,
    Bandages,
    ClownWig,
    KnightHelmet,
    Beanie,
    Cap,
    Laurel,
    SpaceHelmet,
    Horns,
    Comb,
    Bow,
    Leaf,
    Headset
};

struct HeadLook {
    HeadShape shape = HeadShape::Round;
    Color skin = Color::hex("f2c29b");
    Eyes eyes = Eyes::Dots;
    Color eyeColor = Color::hex("2a2131");
    Mouth mouth = Mouth::Smile;
    Hair hair = Hair::Short;
    Color hairColor = Color::hex("4a3326");
    Beard beard = Beard::None;
    Color beardColor{0, 0, 0, 0};  // none: the hair's
    Gear gear = Gear::None;
    Color gearA = Color::hex("6b4b3a");
    Color gearB = Color::hex("e0b040");
    bool blush = false;
    bool scar = false;
    // The mark every hero head carries: a gold headband with two tails, so the player's figure
    // tells itself from the enemies at a glance.
    bool hero = false;
    // The mouth's inside (the catalogue's blood colour where it is not ordinary blood).
    Color mouthInside = Color::hex("7a2430");
    uint64_t seed = 1;
};

// The whole template: every region's part filling its own box, every margin transparent.
void drawBodyTemplate(Canvas& canvas, const FigureLayout& layout, const Outfit& outfit);
// A head at the template's scale, its content in the head box and the margin free for hair and
// headgear; `dead` redraws it with crossed eyes and a slack mouth at the same size and place.
void drawHead(Canvas& canvas, const FigureLayout& layout, const HeadLook& look, bool dead);

// The colour of the hero mark.
Color heroMarkColor();

}  // namespace pictures

namespace pictures {

// A whole standing figure assembled from its template and head the way the game assembles it
// (its standing pose), `height` high with its column's top-left corner at `topLeft`, for
// pictures that show characters (mode tiles, tutorials). `weapon`, when set, draws a weapon picture
// into a canvas of the weapon box's size; it is laid in the front hand turned by 90 degrees.
void drawStandingFigure(cairo_t* cr, Point topLeft, double height, const Outfit& outfit, const HeadLook& head,
                        bool mirrored, const std::function<void(Canvas&)>& weapon = {});

class Catalogue;
// The outfit and head of a table row by picture name ("tarvo_body2.png", "killer_tarvo_head2.png"),
// with the catalogue's colours applied as for the row's own picture; false when there is no row.
bool figureOutfit(const Catalogue& catalogue, const std::string& bodyPicture, Outfit& out);
bool figureHead(const Catalogue& catalogue, const std::string& headPicture, HeadLook& out);

}  // namespace pictures
