/*
 * Reduces the stream of SDL events to a single touch, a back key and a few application events. It
 * is a small state machine: the touch, background and quit flags decide whether an event changes
 * anything, and one that does not is dropped. The last press or move position is remembered so
 * that a touch can be cancelled there when the window loses focus. Events must therefore pass
 * through the same object, in the order they happened.
 */
#include "engine/platform/SdlInput.h"

#include <SDL.h>

namespace eng {

namespace {

DesktopEvent at(DesktopEvent::Kind kind, float x, float y) {
    DesktopEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    return e;
}

DesktopEvent key(DesktopEvent::Kind kind, int code) {
    DesktopEvent e;
    e.kind = kind;
    e.keyCode = code;
    return e;
}

bool isBackKey(SDL_Keycode k) {
    return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK;
}

}  // namespace

void SdlInput::translate(const SDL_Event& event, std::vector<DesktopEvent>& out) {
    using Kind = DesktopEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // A second press is ignored while the touch is down. Mouse events that SDL makes up
            // from a touch screen carry SDL_TOUCH_MOUSEID and are skipped too.
            if (event.button.button != SDL_BUTTON_LEFT || touchDown_ ||
                event.button.which == SDL_TOUCH_MOUSEID)
                return;
            touchDown_ = true;
            lastX_ = static_cast<float>(event.button.x);
            lastY_ = static_cast<float>(event.button.y);
            out.push_back(at(Kind::TouchBegan, lastX_, lastY_));
            return;
        case SDL_MOUSEMOTION:
            if (!touchDown_ || event.motion.which == SDL_TOUCH_MOUSEID) return;
            lastX_ = static_cast<float>(event.motion.x);
            lastY_ = static_cast<float>(event.motion.y);
            out.push_back(at(Kind::TouchMoved, lastX_, lastY_));
            return;
        case SDL_MOUSEBUTTONUP:
            // After a cancel touchDown_ is already false, so the later release of the button
            // produces nothing.
            if (event.button.button != SDL_BUTTON_LEFT || !touchDown_ ||
                event.button.which == SDL_TOUCH_MOUSEID)
                return;
            touchDown_ = false;
            out.push_back(
                at(Kind::TouchEnded, static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return;
        case SDL_KEYDOWN:
            // Holding the key down gives one press, since SDL's repeats are filtered here.
            if (!event.key.repeat && isBackKey(event.key.keysym.sym))
                out.push_back(key(Kind::KeyPressed, kBackKeyCode));
            return;
        case SDL_KEYUP:
            if (isBackKey(event.key.keysym.sym)) {
                out.push_back(key(Kind::KeyReleased, kBackKeyCode));
            } else if (event.key.keysym.sym == SDLK_F12) {
                DesktopEvent shot;
                shot.kind = Kind::Screenshot;
                out.push_back(shot);
            }
            return;
        case SDL_QUIT:
            // SDL can report one closing of the window both as a window close and as SDL_QUIT; the
            // shared flag lets only the first through.
            if (quit_) return;
            quit_ = true;
            out.push_back(DesktopEvent{Kind::Quit, 0, 0, 0, {}});
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                    // Losing focus and then being minimised yields one Background, because the
                    // second event finds the flag set.
                    if (background_) return;
                    background_ = true;
                    if (touchDown_) {
                        touchDown_ = false;
                        out.push_back(at(Kind::TouchCancelled, lastX_, lastY_));
                    }
                    out.push_back(DesktopEvent{Kind::Background, 0, 0, 0, {}});
                    return;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (!background_) return;
                    background_ = false;
                    out.push_back(DesktopEvent{Kind::Foreground, 0, 0, 0, {}});
                    return;
                case SDL_WINDOWEVENT_CLOSE:
                    if (quit_) return;
                    quit_ = true;
                    out.push_back(DesktopEvent{Kind::Quit, 0, 0, 0, {}});
                    return;
                default:
                    return;
            }
        default:
            return;
    }
}

}  // namespace eng
