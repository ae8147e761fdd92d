// EventPump: the platform's events, once a frame. Closing the window (or the platform's quit
// request) quits, F11 toggles the window's fullscreen, F12 asks for a screenshot, and every other
// event goes to the input feed. One implementation per platform: EventPumpSdl.cpp for an SDL
// window (on a display or SDL's offscreen driver), EventPumpHeadless.cpp for a run without a
// window, where no events arrive.
// Depends on: Window (the SDL pump toggles its fullscreen).
#pragma once

#include <functional>
#include <memory>

union SDL_Event;

namespace engine {

class Window;

// What the events ask of the game.
struct PlatformEvents {
    std::function<void()> quit;       // the window closed, or the platform asks the game to end
    std::function<void()> screenshot; // F12
    // Every other event, with the window's height in pixels (for the input feed's y axis).
    std::function<void(const SDL_Event& event, int windowHeight)> input;
};

class EventPump {
public:
    virtual ~EventPump() = default;
    // Handles the events that arrived since the last call.
    virtual void Poll(const PlatformEvents& events) = 0;

    static std::unique_ptr<EventPump> ForWindow(Window& window);
    static std::unique_ptr<EventPump> Headless();
};

} // namespace engine
