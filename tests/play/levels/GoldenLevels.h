// The golden levels: the options each is played with. Files are in this folder: NAME.json (the
// level, or the pack), NAME.script.json and NAME.expected.json.
#pragma once

#include <string>
#include <vector>

namespace golden {

struct GoldenLevel {
    const char* name;
    std::vector<std::string> arguments;  // besides the level (or pack) and the script
    bool pack;
};

inline const std::vector<GoldenLevel>& goldenLevels() {
    static const std::vector<GoldenLevel> levels = {
        // The running example, started as the first level of the classic world at par 1, 120
        // frames: the stroke cuts the rope and the crate drops onto the enemy; its four elements
        // printed.
        {"running_example", {"--world", "0", "--index", "0", "--par", "1", "--frames", "104", "--elements"}, false},
        // Bad elements are skipped with one line each; the rest of the level loads.
        {"malformed_level", {"--elements"}, false},
        // A pack's entry 1 with its par of 4, as the fifth level of the throwing-star world.
        {"pack_entry", {"--entry", "1", "--world", "1", "--index", "4", "--stars", "2", "--next", "--elements"}, true},
        // A fixed block, a left-gravity body, a falling box and one below the level, 130 frames.
        {"resting_bodies", {"--elements"}, false},
        // Two ropes on a fixed anchor, a plank pinned to the screen and a box falling freely, 10
        // frames.
        {"rope_and_fall", {"--elements"}, false},
        // The only enemy falls out of the level, strokes left: won at the end of that frame.
        {"enemy_falls_out", {"--par", "3"}, false},
        // An enemy stands on a block while the hostage falls out: the reset bar comes at the end of
        // that frame although strokes are left, and the failed level goes to the bridge.
        {"hostage_falls_out", {"--par", "3"}, false},
        // Par 1, allowance 3: four strokes each cut a crate and kill nothing; the bar once every
        // watched body has rested for 20 checks.
        {"strokes_spent", {"--par", "1"}, false},
        // The running example with a hostage aside: the enemy dies 35 frames after the stroke and
        // the win comes 240 frames later, the hostage alive.
        {"hostage_win", {"--par", "1"}, false},
        // A stroke through one bomb: its blast reaches the enemy and the second bomb, which goes
        // off in the same frame; the enemy dies and the level is won.
        {"bomb_chain", {"--par", "1"}, false},
        // A throwing level won by one star at par 1: the unarmed enemy dies 15 frames after the
        // throw, the star flying 17.19 level points a frame.
        {"throw_win", {"--par", "1", "--world", "1", "--index", "0"}, false},
        // Four stars at par 1 (allowance 3), each parried by an armed enemy; the bar once nothing
        // is in flight and every watched body rests.
        {"throw_parried", {"--par", "1", "--world", "1", "--index", "0"}, false},
        // A star flips the switch; its "si" crate enters the world and falls 100 points onto the
        // enemy's head.
        {"switch_drop", {"--par", "1", "--world", "1", "--index", "0"}, false},
        // A new player's golden katana, taken from the store and spent on a stroke through an
        // armed enemy at par 1: the enemy dies, the level is won, the stock falls to 0.
        {"power_up_katana", {"--par", "1", "--power-up"}, false},
        // A new player's golden star, taken from the store and thrown through a line of three
        // armed enemies: all three die, the level is won, the star's stock falls to 0.
        {"power_up_star", {"--par", "1", "--world", "1", "--index", "0", "--power-up"}, false},
        // A square of 100 cut across its middle at once: two halves of 100 × (50 − 2 ÷ level scale).
        {"cut_square", {"--par", "1"}, false},
    };
    return levels;
}

inline std::string path(const std::string& file) {
    return std::string(GAME_GOLDEN_DIR) + "/" + file;
}

// The command line of a golden level, as the program takes it.
inline std::vector<std::string> commandLine(const GoldenLevel& level) {
    std::vector<std::string> args = {level.pack ? "--pack" : "--level", path(std::string(level.name) + ".json"),
                                     "--script", path(std::string(level.name) + ".script.json")};
    args.insert(args.end(), level.arguments.begin(), level.arguments.end());
    return args;
}

}  // namespace golden
