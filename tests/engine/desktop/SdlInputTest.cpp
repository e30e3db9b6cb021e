/*
 * Feeds hand-made SDL events to SdlInput and compares the desktop events that come out, written as
 * text. No window or running SDL is needed, as the events are plain structs. The translator
 * remembers earlier events, so the order within each case matters as much as the events
 * themselves.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    // Zeroed first, so that the fields not set here, such as the mouse id in which, hold 0 and not
    // chance values.
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    // SDL sets this flag on the extra key-down events of a key that is held.
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// One translator sees the whole list, because a release or a focus loss only makes sense after
// what came before. It is new for each call, so cases cannot affect one another.
std::vector<std::string> run(const std::vector<SDL_Event>& events) {
    eng::SdlInput input;
    std::vector<eng::DesktopEvent> out;
    for (const SDL_Event& e : events) input.translate(e, out);
    std::vector<std::string> text;
    for (const auto& d : out) text.push_back(eng::describe(d));
    return text;
}

TEST(SdlInput, TranslationTable) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<std::string> expected;
    };
    // Motion counts only between press and release. Held-key repeats are dropped, but a back key's
    // release is reported even without its press, unlike the mouse's. Focus loss followed by
    // minimise makes one background. It cancels an open touch at its last position, 7 8, since the
    // window event has none, and the later button-up is then dropped.
    const Case cases[] = {
        {"left drag is one touch",
         {mouseMotion(1, 1), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(15, 25),
          mouseButton(SDL_MOUSEBUTTONUP, 30, 40), mouseMotion(50, 50)},
         {"began 10 20", "moved 15 25", "ended 30 40"}},
        {"other buttons are not touches",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 1, 2, SDL_BUTTON_RIGHT),
          mouseButton(SDL_MOUSEBUTTONUP, 1, 2, SDL_BUTTON_RIGHT)},
         {}},
        {"up without down is dropped", {mouseButton(SDL_MOUSEBUTTONUP, 3, 4)}, {}},
        {"back keys",
         {keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true),
          keyEvent(SDL_KEYUP, SDLK_ESCAPE), keyEvent(SDL_KEYUP, SDLK_BACKSPACE),
          keyEvent(SDL_KEYUP, SDLK_AC_BACK), keyEvent(SDL_KEYUP, SDLK_a)},
         {"key-pressed 6", "key-released 6", "key-released 6", "key-released 6"}},
        {"F12 asks for a screenshot",
         {keyEvent(SDL_KEYDOWN, SDLK_F12), keyEvent(SDL_KEYUP, SDLK_F12)},
         {"screenshot"}},
        {"minimise and focus loss make one background, restore one foreground",
         {windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
         {"background", "foreground"}},
        {"a touch down when the window goes away is cancelled",
         {mouseButton(SDL_MOUSEBUTTONDOWN, 5, 6), mouseMotion(7, 8), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          mouseButton(SDL_MOUSEBUTTONUP, 9, 9)},
         {"began 5 6", "moved 7 8", "cancelled 7 8", "background"}},
        {"closing is one quit", {windowEvent(SDL_WINDOWEVENT_CLOSE), SDL_Event{SDL_QUIT}}, {"quit"}},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.events), c.expected) << c.name;
}

TEST(SdlInput, TouchEmulatedMouseEventsAreIgnored) {
    SDL_Event down = mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1);
    // SDL can make mouse events out of finger touches and marks them with this id.
    down.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_TRUE(run({down}).empty());
}

}  // namespace
