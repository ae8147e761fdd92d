// Input: touches and the back key as the game reads them, once per frame.
//
// Raw pointer events arrive through the feed (the window layer, the test harness and input
// scripts all call it; positions in pixels from the bottom-left corner of the screen). The input
// system turns what was fed since the previous frame into this frame's touch list at the start of
// every frame (Sample). Every phase a finger went through is seen in at least one frame: a tap
// that went down and up between two frames is Began in one frame and Ended in the next; a touch
// that moved and lifted between two frames is Moved in one and Ended in the next. A touch whose
// position did not change this frame is Stationary.
//
// The user interface can hold the input alone (SetUiExclusive): while a full-screen advert covers
// the screen, only its close button may be pressed. The game then reads no touch and no back key;
// a touch it was following ends for it as Canceled, and a touch that began meanwhile stays
// hidden from it until it lifts. The event system reads the raw list (uiTouches) either way.
//
// The desktop mapping of SDL events (left mouse button = touch 0, Escape = back key) lives in
// SdlInput.cpp so that SDL stays out of this header. The touches and the feed are the current
// engine's (see Context.h): a new engine starts with no touches, and events fed to an earlier
// one are not seen.
// Depends on: core (Context), GLM.
#pragma once

#include <glm/glm.hpp>
#include <vector>

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};      // pixels from the bottom-left corner of the screen
    glm::vec2 deltaPosition{0.0f}; // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
    // Input::samples() when the finger's down was fed: what the screen showed then is what the
    // finger aimed at.
    long fedAt = 0;
};

class Input {
public:
    // This frame's touches as the game sees them, in the order the fingers went down (the
    // oldest first).
    static int touchCount();
    // 0 <= index < touchCount().
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The back key went down since the previous frame (never while the interface holds input).
    static bool backKeyDown();

    // Every touch of this frame, for the user interface's event system.
    static const std::vector<Touch>& uiTouches();
    // From the next Sample on, the game's view of the input is empty (see above).
    static void SetUiExclusive(bool on);
    static bool uiExclusive();

    // Feed: raw events, in the order they happened. A down for a finger that is already down
    // first lifts it where it was; moves and lifts of a finger that is not down are ignored.
    static void FeedPointerDown(int fingerId, glm::vec2 position);
    static void FeedPointerMove(int fingerId, glm::vec2 position);
    static void FeedPointerUp(int fingerId, glm::vec2 position);
    static void FeedBackKey();
    // Every finger that is down is lost (focus lost, app sent to the background).
    static void FeedCancelAll();
    // The desktop and phone mapping of an SDL event (SdlInput.cpp). `windowHeight` is the
    // window's height in SDL's mouse coordinates; positions are converted to screen pixels.
    static void FeedSdlEvent(const SDL_Event& event, int windowHeight);

    // Whether a finger is down as far as the feed knows (including events not sampled yet).
    static bool IsPointerHeld(int fingerId);

    // Turns the events fed since the last call into this frame's touches (the input system
    // calls this at the start of every frame).
    static void Sample();
    // How many times Sample has run: an event fed while this read k was fed before the (k+1)th
    // frame's input, after everything the kth frame drew.
    static long samples();
};

} // namespace engine
