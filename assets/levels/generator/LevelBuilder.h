#pragma once

#include <rapidjson/document.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace levelgen {

// The level area: 440 x 568 level points around the screen centre. Documents are written with y
// growing downwards; the ground every level stands on fills the bottom.
constexpr int kLeft = -220;
constexpr int kRight = 220;
constexpr int kTop = -284;
constexpr int kBottom = 284;
constexpr int kGroundTop = 230;
constexpr int kCharacterHeight = 80;

// A horizontal slice of the level that one template instance fills.
struct Region {
    int left = -200;
    int right = 200;
    int width() const { return right - left; }
    int centre() const { return (left + right) / 2; }
};

enum class Character { Enemy, ArmedEnemy, Hostage, SwordHero, ThrowingHero };

// Builds one level object and the intended solution that goes with it. Every coordinate given
// here is a whole number of level points in the document's frame (y down); the solution's steps
// are turned into the runner's frame (y up) when written.
class LevelBuilder {
public:
    using Flags = std::initializer_list<const char*>;

    LevelBuilder();

    // Bodies (type 0). Returns the element's "i".
    int box(int x, int y, int w, int h, Flags flags = {});
    // A polygon from points relative to (x, y), in document order (y down).
    int polygon(int x, int y, const std::vector<int>& points, Flags flags = {});
    int circle(int x, int y, int radius, Flags flags = {});
    int hitBox(int x, int y, int w, int h, int hits, Flags flags = {});
    // A character standing with its feet at feetY.
    int character(Character kind, int x, int feetY, Flags flags = {}, int height = kCharacterHeight);
    // A rope from a point of the screen (bodyA < 0) or of bodyA to a point of bodyB.
    int rope(int ax, int ay, int bodyB, int bx, int by, bool cuttable, int bodyA = -1, int extra = 0);
    // A pin holding `body` at (x, y) to the screen (other < 0) or to `other`.
    int pin(int x, int y, int body, int other = -1, Flags flags = {});
    int motorPin(int x, int y, int body, int speed, int torque, bool clockwise);
    // A button of width w lying on the surface at (x, y), facing up; it controls `bodies`.
    int button(int x, int y, int w, const std::vector<int>& bodies, int colour = 0);
    // A kinematic link moving `body` through the offsets (document frame), there and back.
    int mover(int body, const std::vector<int>& offsets, int speed);

    // An element expected to move from the start (a swinging weight, a body on a mover).
    void markMoving(int index);

    // Chains: the instances of a chained level set each other off, left to right. The
    // composition says what the instance being built does: `chainsOut`, it hands its result on,
    // placing `chainButton` where its falling body lands instead of its target; `chainedIn`, the
    // instance before it sets it off: it gives `chainTrigger` the bodies whose vanishing starts it
    // (the previous button controls them) and strokes or throws nothing of its own.
    void setChain(bool in, bool out);
    bool chainsOut() const { return chainOut_; }
    bool chainedIn() const { return chainIn_; }
    int chainButton(int x, int y, int w);
    void chainTrigger(int body);
    // Whether the instance did its part (a button placed when it chains out, a trigger when in).
    bool chainDone() const { return (!chainOut_ || outButton_ >= 0) && (!chainIn_ || triggered_); }

    // The intended solution, in frames and document points.
    void wait(int frames);
    void stroke(int x0, int y0, int x1, int y1);
    void throwAt(int x, int y);
    int actionCount() const { return actions_; }

    // A throwing template whose puzzle needs the hero's own body asks for it here; the level's
    // composition then gives the hero "sc".
    void requireHeroBody() { heroBody_ = true; }
    bool heroBodyRequired() const { return heroBody_; }

    // The level object: "switches", "poly", "gems" and "pins", each element with only the keys
    // the level reader knows.
    rapidjson::Value level(rapidjson::Document::AllocatorType& a) const;
    // The runner's script (y up).
    rapidjson::Value intended(rapidjson::Document::AllocatorType& a) const;
    // Positions in the level's element list of the elements marked as moving.
    rapidjson::Value moving(rapidjson::Document::AllocatorType& a) const;

private:
    enum Array { Switches, Poly, Gems, Pins };
    struct Element {
        Array array;
        int index;
        rapidjson::Document object;
    };
    struct Step {
        std::string kind;
        std::vector<int> values;
    };

    Element& add(Array array, int type);
    static void setFlags(Element& e, Flags flags);
    static void setPoint(Element& e, const char* key, int x, int y);
    static void setInts(Element& e, const char* key, const std::vector<int>& values);
    void setPolygon(Element& e, const std::vector<int>& points);
    int listPosition(int index) const;

    std::vector<Element> elements_;
    std::vector<int> moving_;
    std::vector<Step> steps_;
    int nextIndex_ = 0;
    int actions_ = 0;
    bool heroBody_ = false;
    bool chainIn_ = false, chainOut_ = false, triggered_ = false;
    int inButton_ = -1;   // the previous instance's button, which sets this one off
    int outButton_ = -1;  // this instance's, for the next
};

}  // namespace levelgen
