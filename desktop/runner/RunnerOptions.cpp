/*
 * Turns the command line into a RunnerOptions and holds the help text. parseOptions walks the
 * arguments once from left to right, with small helpers that fetch the following argument and
 * check its range, and then checks the combinations that no single option can judge. The first
 * problem ends parsing with a one-line reason. A repeated option overwrites its earlier value,
 * except --png, which collects. Defaults come from the struct the caller passes in, so a field
 * whose option is absent keeps what it held.
 */
#include "desktop/runner/RunnerOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace runner {

namespace {

// Accepts a decimal number only when strtol consumes the whole text: "12" gives 12, while "12x"
// stops at the x and is refused. Both bounds are inclusive, and out is left untouched on failure.
bool parseInt(const std::string& text, long low, long high, int& out) {
    // strtol would read an empty text as 0 with nothing left over, which the test below would let
    // through.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < low || value > high) return false;
    out = static_cast<int>(value);
    return true;
}

}  // namespace

// On failure the options already read stay in o, so its contents count only after a true result.
// Parsing goes on after --help, so an unknown argument behind it is still an error.
bool parseOptions(int argc, const char* const* argv, RunnerOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like: in "--level --next" the file name is
        // "--next". Advancing i here keeps the loop from reading the value again as an option.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        // The bounds are long so that the message can print them as given; they must lie within
        // int, because parseInt narrows the result.
        auto number = [&](int& into, long low, long high) {
            std::string text;
            if (!value(text)) return false;
            if (!parseInt(text, low, high, into)) {
                error = arg + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not \"" + text + "\"";
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--level") {
            if (!value(o.level)) return false;
        } else if (arg == "--pack") {
            if (!value(o.pack)) return false;
        } else if (arg == "--entry") {
            if (!number(o.entry, 0, INT_MAX)) return false;
        } else if (arg == "--par") {
            // Par and allowance are each capped at half of INT_MAX, so their sum still fits an
            // int: 1073741823 twice is 2147483646.
            if (!number(o.par, 0, INT_MAX / 2)) return false;
            // A par of 0 is both valid and the default, so only this flag tells a given 0 from an
            // absent option.
            o.hasPar = true;
        } else if (arg == "--allowance") {
            if (!number(o.allowance, 0, INT_MAX / 2)) return false;
        } else if (arg == "--resets") {
            if (!number(o.resets, -1, INT_MAX)) return false;
        } else if (arg == "--size") {
            std::string text;
            if (!value(text)) return false;
            // "320x568" splits at position 3 into "320" and "568". A second x stays in the height
            // text and makes it fail, and a missing side is an empty text, which parseInt refuses.
            const size_t x = text.find('x');
            if (x == std::string::npos || !parseInt(text.substr(0, x), 1, 4096, o.width) ||
                !parseInt(text.substr(x + 1), 1, 4096, o.height)) {
                error = "--size takes WIDTHxHEIGHT, each from 1 to 4096, not \"" + text + "\"";
                return false;
            }
        } else if (arg == "--world") {
            if (!number(o.world, 0, 1000000)) return false;
            o.hasWorld = true;
        } else if (arg == "--index") {
            if (!number(o.index, 0, 1000000)) return false;
        } else if (arg == "--stars") {
            // The lowest value equals the default, so hasStars records that the option was given;
            // the check for --world below relies on it.
            if (!number(o.stars, -1, 3)) return false;
            o.hasStars = true;
        } else if (arg == "--next") {
            o.next = true;
        } else if (arg == "--page-theme") {
            o.pageTheme = true;
        } else if (arg == "--blood-off") {
            o.bloodOff = true;
        } else if (arg == "--power-up") {
            o.powerUp = true;
        } else if (arg == "--skip") {
            o.skip = true;
        } else if (arg == "--seed") {
            // Read through an int because parseInt writes one, which limits the seed to 2147483647
            // although the field is unsigned.
            int seed = 0;
            if (!number(seed, 0, INT_MAX)) return false;
            o.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--script") {
            if (!value(o.script)) return false;
        } else if (arg == "--frames") {
            if (!number(o.frames, 0, 1000000)) return false;
        } else if (arg == "--png") {
            std::string text;
            if (!value(text)) return false;
            // The first colon splits, so the file name may contain more of them: "30:a:b.png" is
            // frame 30 and file "a:b.png". "30:" is refused for its empty name.
            const size_t colon = text.find(':');
            int frame = 0;
            if (colon == std::string::npos || !parseInt(text.substr(0, colon), 0, 1000000, frame) ||
                colon + 1 >= text.size()) {
                error = "--png takes FRAME:FILE, not \"" + text + "\"";
                return false;
            }
            // Entries keep the order of the command line, and two for the same frame are both
            // kept.
            o.pngs.emplace_back(frame, text.substr(colon + 1));
        } else if (arg == "--elements") {
            o.elements = true;
        } else if (arg == "--out") {
            if (!value(o.out)) return false;
        } else if (arg == "--writable") {
            if (!value(o.writable)) return false;
        } else if (arg == "--resources") {
            if (!value(o.resources)) return false;
        } else {
            error = "unknown argument \"" + arg + "\"";
            return false;
        }
    }
    // A request for help needs no level, so the checks on combinations are passed over.
    if (o.help) return true;
    // The two tests are equal when both files are missing and also when both are given, so one
    // comparison refuses both cases.
    if (o.level.empty() == o.pack.empty()) {
        error = "give either --level FILE or --pack FILE --entry N";
        return false;
    }
    // The entry option accepts nothing below 0, so the default of -1 surely means that it was not
    // given.
    if (!o.pack.empty() && o.entry < 0) {
        error = "--pack needs --entry N";
        return false;
    }
    if (o.pack.empty() && o.entry >= 0) {
        error = "--entry goes with --pack";
        return false;
    }
    // The index has no flag of its own and is judged by its value, so "--index 0" without a world
    // passes as the default it equals.
    if (!o.hasWorld && (o.index != 0 || o.hasStars || o.next || o.pageTheme)) {
        error = "--index, --stars, --next and --page-theme describe a level of a world: give --world P too";
        return false;
    }
    return true;
}

// The pointer is to a string literal and stays valid for the whole program. The defaults in square
// brackets are written by hand, so a changed default in RunnerOptions or a changed range in
// parseOptions has to be repeated here.
const char* usageText() {
    return R"(usage: level_runner (--level FILE | --pack FILE --entry N) [options]

Plays one level headless in the play view, frame by frame, and prints what happened as one JSON
document. Nothing is shown and nothing of the player's is touched.

The level:
  --level FILE        a level object (the "j" of a level pack entry)
  --pack FILE         a level pack ({"cs": [{"tr": par, "j": level}, ...]})
  --entry N           the pack entry to play, counted from 0; its "tr" is the par
  --par N             strokes allowed for three stars [the entry's "tr", else 0: no limit]
  --allowance N       strokes allowed beyond the par [3]
  --resets N          restarts left; -1 means unlimited [-1]
  --size WxH          the screen in points [320x568]
  --world P --index I the level is level I (from 0) of the world at position P (0 the classic
                      world, 1 the throwing-star world) [no level descriptor]
  --stars S           the level's stars so far, -1 to 3 [-1: never completed]
  --next              the level has a next level
  --page-theme        the level in its page's theme, as the level scene shows it [the first theme]
  --blood-off         the player's blood-off setting
  --power-up          the power-up button is shown; the player's records are loaded from the
                      writable folder (a fresh one: a new player, with one golden katana and
                      one golden star), and the stock is printed
  --skip              the skip button is shown (the player's records are loaded as above)
  --seed N            the shared random engine's seed [1]

The play:
  --script FILE       a JSON array of steps, run between frames (below)
  --frames N          frames stepped after the script [0]
  --png FRAME:FILE    saves the screen after that many frames (repeatable)

The output:
  --elements          adds the level's element descriptions
  --out FILE          writes the JSON there [standard output]
  --writable DIR      the player's writable folder [a fresh temporary folder]
  --resources DIR     the resource root, with the game's search paths [none: no resource folder
                      is read, so missing pictures, fonts and sounds are logged as missing]
  --help              this text

Script steps (points are level points, y up, unless "view": true gives view points):
  {"frames": n}                                   steps n frames
  {"stroke": [x0, y0, x1, y1], "moves": k, "frames": f}
                                                  touch down at the first point, k moves evenly
                                                  along the line (the last at the second point;
                                                  k at least 1, default 8) spread over f frames
                                                  (default 0: all in one frame), then up there
  {"throw": [x, y], "frames": f}                  down there, held f frames, up there
  {"down": [x, y]}  {"move": [x, y]}  {"up": [x, y]}  {"cancel": true}
  {"tap": [x, y]}                                 down and up at once (buttons)
  {"tap": "NAME"}                                 the same at the middle of the shown node of that
                                                  name, as laid out then; nested names are joined
                                                  by "." from the scene down ("powerUpStore.use")
  {"png": "FILE"}                                 saves the screen as it is now
Touches go through the engine's touch injection, so they reach the view and its buttons.

Output (keys in this order, two-space indentation, one event per line):
  "input"     the options as read (files by their names only)
  "frames"    the frames stepped
  "events"    in the order they happened, each with "frame" (frames stepped before it) and one
              of "delegate" (a GameViewDelegate call), "bridge" (a porting-bridge line), "sound"
              (a sound started) or "log" (any other log line); the run's writable folder
              and resource root are written as <writable>/ and <resources>/
  "state"     the view at the end: frameCount, strokesUsed, strokeLimit, lives (icons left),
              killCount, shotCount, hasThrown, starCount, levelDone, resetBarShown, skipCompleted
  "powerUps"  with --power-up: the player's golden katanas and golden stars, "atStart" (before
              the script) and "atEnd"
  "elements"  with --elements: per element its list position, "i", "t", the flags set, its
              centre, its polygons' point counts, the points of "v" and its header count and kind
  "bodies"    every body of the world at the end, in the world's order: its class, "i" (its
              element index; for a character's part, its character's), its pieces, its area (as
              computed when it was built; 0 for one never computed, such as the screen's
              outline), position, angle, the flags set and its "picture": "scenery" (painted
              into the one fixed-scenery picture), "own" (a picture of its own) or null
  "ropes"     every rope of the view: "a" and "b" (its bodies' places in "bodies"), cuttable,
              markedForCut, maxLength, its anchors as of the last frame, and the segments of its
              drawn chain
  "pins"      every pin of the view: its class, "a" and "b" (places in "bodies"), toScreen (a pin
              of one body, fixed to the screen's outline), its anchors where Box2D holds them, its
              motor speed (null without a motor) and whether it has a picture
  "victims"   every character of the view that can die, in building order: "i", its kind
              ("enemy", "hostage" or "heroBody", the hero's own body), armed (only the golden
              katana cuts it), mirrored, its height, killed, awake (its pins opened), its parts
              and limb pins, its torso's collision index, position and speed (physics units a
              second) and the blood budget left
  "projectiles" every star in flight, in throwing order: its position, its velocity (level
              points a frame), its frames left to live, its bounces left, whether it has
              bounced and whether it is golden
Positions and lengths are level points (from the level origin, divided by the level scale, y up)
to 0.01, angles radians to 0.001, areas to 0.1.

Exit status: 0 after a run, whatever its outcome; 2 for bad arguments; 3 for a level, pack or
script file that cannot be read or parsed, a pack entry that cannot be played, a resource folder
that does not exist, or a picture or output that cannot be written.
)";
}

}  // namespace runner
