#pragma once

#include "GeneratorRandom.h"
#include "LevelBuilder.h"

#include <string>
#include <vector>

namespace levelgen {

// One family of levels: a function that fills a region of a level from its own random engine
// and adds its intended steps to the level's solution.
struct Template {
    const char* name;
    int world;      // 0 the classic world (sword), 1 the throwing-star world
    int minWidth;   // the narrowest region it fits in
    void (*build)(LevelBuilder& level, GeneratorRandom& random, const Region& region);
    int chains = 0;  // kChainIn, kChainOut: the places it can take in a chained level
};

// A template that can be set off by the instance before it, or hand its result to the next.
constexpr int kChainIn = 1;
constexpr int kChainOut = 2;
// Set up by the instance before it (a body let into the world), it still takes a move of its
// own: a chain that ends on it asks for more than one move.
constexpr int kChainSetUp = 4;
// Frames a set-up instance waits after the move before it: the crate handed on falls as far as
// the ground before it presses the button.
constexpr int kChainFall = 110;

const std::vector<Template>& templates();
const Template* findTemplate(const std::string& name);

// Where the throwing hero stands and where its stars start (the shoulder, document frame): the
// throwing templates aim from there.
constexpr int kThrowingHeroX = -195;
constexpr double kShoulderX = kThrowingHeroX - 14.4;
constexpr double kShoulderY = kGroundTop - 54.24;
// A star's speed, level points a frame.
constexpr double kStarSpeed = 17.2;
// On the ground, characters stay left of this: at 540 x 960 the power-up button covers the
// level's right corner there.
constexpr int kGroundRight = 130;
// Where the sword hero stands: it has no body, so it only needs a free corner.
constexpr int kSwordHeroX = -200;

// The classic world's families (ClassicTemplates.cpp, and the second page's in
// PageOneTemplates.cpp) and the throwing-star world's (ThrowingTemplates.cpp).
void addClassicTemplates(std::vector<Template>& list);
void addPageOneTemplates(std::vector<Template>& list);
void addThrowingTemplates(std::vector<Template>& list);
// The levels that bring in a mechanic later in the worlds (IntroTemplates.cpp) and the
// throwing-star world's hostages (ThrowingHostageTemplates.cpp).
void addIntroTemplates(std::vector<Template>& list);
void addThrowingHostageTemplates(std::vector<Template>& list);
// The late pages' families: bombs in chains across the upper part of the screen, bombs let in
// by a switch (ChainTemplates.cpp, ThrowingChainTemplates.cpp).
void addChainTemplates(std::vector<Template>& list);
void addThrowingChainTemplates(std::vector<Template>& list);
// Strokes that wait for a motion high on the screen: a block carried on a rail, a pendulum the first
// stroke sets swinging, a plank the blade opens under a crate (TimingTemplates.cpp).
void addTimingTemplates(std::vector<Template>& list);
// Contraptions in stages across the upper part of the screen, each stage's body let in by the
// one before (StageTemplates.cpp).
void addStageTemplates(std::vector<Template>& list);
// Machines in the classic world: shelves hung high up, a motor-turned guard, a switch that takes
// a moving guard away, a hostage under a shelf (MachineTemplates.cpp).
void addMachineTemplates(std::vector<Template>& list);
// The throwing-star world's rigging and machines: shelves hung high up, lifts a button takes
// away, a caged hostage (RiggingTemplates.cpp).
void addRiggingTemplates(std::vector<Template>& list);
// Throwing-star families whose star waits for its moment or for the star before it: bombs on a
// path or a swing, a pane that takes several stars (TimedThrowTemplates.cpp).
void addTimedThrowTemplates(std::vector<Template>& list);
// The last levels of the snow forest, circus and penitentiary pages (SnowCircusFinales.cpp).
void addSnowCircusFinales(std::vector<Template>& list);
// The hand-laid last levels of the Roman, viking and Japanese pages (RomeJapanFinales.cpp).
void addRomeJapanFinales(std::vector<Template>& list);
// The throwing-star world's late pages' finales, each star uncovering the next (StoneAgeFinales.cpp).
void addStoneAgeFinales(std::vector<Template>& list);
// The throwing-star world's last pages' finales: a frontier town's water tower, a vampire's
// castle (FrontierFinales.cpp).
void addFrontierFinales(std::vector<Template>& list);

// Shared pieces of the families.
// A crate of side `side` hanging on a cuttable rope from the screen point (x, anchorY); answers
// the rope's "i" and gives the crate's.
int hangCrate(LevelBuilder& level, int x, int anchorY, int ropeLength, int side, int& crate,
              LevelBuilder::Flags flags = {});
// A fixed ledge whose top is at y, centred on x.
int ledge(LevelBuilder& level, int x, int top, int width);
// A crate of side `side` over an armed enemy at x: on a cuttable rope from (x, anchorY) of
// `ropeLength` (true: the rope is the instance's to cut). Set off by the instance before it in
// a chain, the crate rests where it would hang on a shelf that vanishes when that instance's
// button flips (false: nothing to cut). Handing its result on, it falls on a button there
// instead of on the enemy: in the throwing-star world (`shielded`), behind the lip that keeps a
// star straight at the button from handing the result on without the instance's own move.
bool crateOverEnemy(LevelBuilder& level, int x, int anchorY, int ropeLength, int side, bool heavy,
                    bool shielded = false);
// The crate of side `side` whose bottom is at `bottom`, over x, that the instance before it in a
// chain lets go of: it rests on a ledge that that instance's button takes away. Answers the crate.
int crateOnChainLedge(LevelBuilder& level, int x, int bottom, int side, LevelBuilder::Flags flags = {});
// A crate centred on (x, y) that rests on what the instance holds: set off by the instance before
// it in a chain, the crate comes into the world there when that instance's button flips.
int crateLetInByChain(LevelBuilder& level, int x, int y, int side);
// Where a family's falling body lands: the armed enemy it kills standing at x, or, handing its
// result on, the chain's button of width `buttonWidth` there.
void underTheDrop(LevelBuilder& level, int x, int feet = kGroundTop, int buttonWidth = 34);
// The chain's button on the ground at x where a throwing family's body falls, behind a low fixed
// lip on the hero's side: a star straight at the button would hand the result on without the
// instance's own move.
void shieldedChainButton(LevelBuilder& level, int x, int buttonWidth = 40);

// The first bomb of an instance, standing on a surface at `floor`: set off by the blade or a
// star. Chained in, the instance before it lets it into the world (its button).
int firstBomb(LevelBuilder& level, int x, int floor, int side);
// A row of bombs on small brackets, stepping by `step` from `floor` across [left, right]: only the
// first takes the blade or a star; the others are fixed and blind to both, so that only a blast
// sets them off, and each blast reaches the next bomb. The last bracket widens into a shelf with
// one armed enemy beside the last bomb (two: one on either side). Answers the first bomb's place.
struct BombRow {
    int x, floor, side;
};
BombRow bombRow(LevelBuilder& level, int left, int right, int floor, int step, int bombs, int side, bool two);

// A shelf whose top is at `shelf` with an armed enemy at x `ex` (two: a second one left of the
// bomb) and, over their heads, a bracket for a bomb of side `side`: the bracket keeps the bomb
// above their torsos. Answers the bomb's x and the bracket's top.
struct ShelfBracket {
    int bombX, bracketTop;
};
ShelfBracket bracketOverShelf(LevelBuilder& level, int ex, int shelf, int side, bool two);

// Where the star's line from the shoulder through (tx, ty) stands at x.
double lineY(double tx, double ty, double x);
// Throws at a target. The power-up button stands in the bottom right corner and takes the
// touches that start on it: a target there is thrown at through a point on the way to it.
void aimAt(LevelBuilder& level, double tx, double ty);

}  // namespace levelgen
