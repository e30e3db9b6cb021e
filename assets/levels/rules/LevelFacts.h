#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace levelrules {

// A kind of effect a stroke or throw made, a letter of its solution shape.
enum class MoveKind : char {
    Rope = 'R',    // a rope cut
    Split = 'S',   // a body split
    Bomb = 'B',    // a bomb set off (or a body that reacts to the blade triggered)
    Switch = 'W',  // a switch flipped
    Enemy = 'E',   // an enemy cut or hit directly
    Other = 'O',   // a move that made none of those (a body removed, or nothing seen)
};

// A placed element of the level: its list, type and centre.
struct Element {
    std::string list;  // "poly", "pins", "switches", ...
    int type = 0;
    bool hasCentre = false;
    double x = 0, y = 0;
    bool hero = false;        // "ki" (the sword hero) or "kis" (the throwing hero)
    bool character = false;   // a victim ("vi"), hostage ("hs") or hero
};

// The figures the content rules read from a pack entry ({"tr", "j", "d"}).
struct LevelFacts {
    int par = 0;
    double naive = 0;
    int winFrame = 0;
    int effectsCount = 0;             // the kinds of effect over all moves
    std::vector<std::string> templates;  // "d" "gen" "templates"
    bool chained = false;
    std::string shape;                // the moves' kinds, "-" between moves: "RE-S"
    std::vector<Element> elements;    // the level's elements, list by list in name order
    int swordHeroes = 0;              // "ki"
    int throwingHeroes = 0;           // "kis"
    int hostages = 0;                 // "hs"
    // The player's tries as the solver recorded them (none before it recorded them).
    bool triesRecorded = false;
    int plainThreeStarWins = 0;       // plain moves that win alone with three stars
    bool cutAllWon = false;
    bool cutAllThreeStars = false;
    // What reaches under an in-level button at the button rule's screens (the solver's record).
    bool buttonsMeasured = false;
    std::vector<std::string> buttonBreaches;

    const std::string& mainFamily() const;
};

// The figures of an entry; an entry without a level object gives empty ones.
LevelFacts levelFacts(const rapidjson::Value& entry);

// A move's kinds of effect from the solver's effects of it ("rope", "split", "removed", "trigger",
// "hit", "kill", "switch"), as MoveKind letters in that order: "RE" a rope cut that drops a crate
// on an enemy, "O" a move that made none of the kinds.
std::string moveKinds(const std::vector<std::string>& effects);
std::string solutionShape(const rapidjson::Value& effects);

}  // namespace levelrules
