// The SDL mapping of the input feed: on the desktop the left mouse button and its drags are
// touch 0 and Escape is the back key; on a phone SDL's finger events are touches (numbered from
// the lowest free id) and the system back key is the back key. Mouse events that SDL makes up
// from fingers, and finger events it makes up from the mouse, are skipped so that nothing counts
// twice. SDL reports y from the top; the feed takes pixels from the bottom-left corner.
// Depends on: Input, Screen, SDL2.
#include "engine/input/Input.h"

#include "engine/core/Context.h"
#include "engine/platform/Screen.h"

#include <SDL.h>

#include <map>

namespace engine {
namespace {

constexpr int kMouseFinger = 0;

// SDL's fingers and ours, beside the current engine's input.
struct SdlFingers {
    std::map<SDL_FingerID, int> ids;
};

std::map<SDL_FingerID, int>& Fingers() {
    return Context::Current().Get<SdlFingers>().ids;
}

// Our id for an SDL finger. A mapping whose id the feed no longer holds is stale (the input was
// reset, or the lift was lost) and is dropped.
int FingerIdFor(SDL_FingerID sdl, bool allocate) {
    auto& fingers = Fingers();
    if (auto it = fingers.find(sdl); it != fingers.end()) {
        if (Input::IsPointerHeld(it->second)) return it->second;
        fingers.erase(it);
    }
    if (!allocate) return -1;
    int id = 0;
    while (Input::IsPointerHeld(id))
        ++id;
    fingers[sdl] = id;
    return id;
}

// Window coordinates (y down) to screen pixels (y up). On high-density displays the window's
// coordinates are points, and the screen is measured in pixels.
glm::vec2 FromWindow(float x, float y, int windowHeight) {
    const float h = windowHeight > 0 ? static_cast<float>(windowHeight) : 1.0f;
    const float scale = static_cast<float>(Screen::height()) / h;
    return glm::vec2(x * scale, (h - y) * scale);
}

glm::vec2 FromNormalised(float x, float y) {
    return glm::vec2(x * static_cast<float>(Screen::width()),
                     (1.0f - y) * static_cast<float>(Screen::height()));
}

bool IsBackKey(const SDL_KeyboardEvent& key) {
    return key.keysym.sym == SDLK_ESCAPE || key.keysym.sym == SDLK_AC_BACK ||
           key.keysym.scancode == SDL_SCANCODE_AC_BACK;
}

void FeedMouse(const SDL_Event& e, int windowHeight) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        Input::FeedPointerDown(kMouseFinger,
                               FromWindow(static_cast<float>(e.button.x),
                                          static_cast<float>(e.button.y), windowHeight));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
        Input::FeedPointerUp(kMouseFinger,
                             FromWindow(static_cast<float>(e.button.x),
                                        static_cast<float>(e.button.y), windowHeight));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
        Input::FeedPointerMove(kMouseFinger,
                               FromWindow(static_cast<float>(e.motion.x),
                                          static_cast<float>(e.motion.y), windowHeight));
        break;
    default:
        break;
    }
}

void FeedFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    const glm::vec2 at = FromNormalised(f.x, f.y);
    if (type == SDL_FINGERDOWN) {
        Input::FeedPointerDown(FingerIdFor(f.fingerId, true), at);
        return;
    }
    const int id = FingerIdFor(f.fingerId, false);
    if (id < 0) return;
    if (type == SDL_FINGERMOTION) {
        Input::FeedPointerMove(id, at);
    } else {
        Input::FeedPointerUp(id, at);
        Fingers().erase(f.fingerId);
    }
}

void CancelEverything() {
    Input::FeedCancelAll();
    Fingers().clear();
}

} // namespace

void Input::FeedSdlEvent(const SDL_Event& e, int windowHeight) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        FeedMouse(e, windowHeight);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        FeedFinger(e.tfinger, e.type);
        break;
    case SDL_KEYDOWN:
        if (!e.key.repeat && IsBackKey(e.key)) FeedBackKey();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelEverything();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        CancelEverything();
        break;
    default:
        break;
    }
}

} // namespace engine
