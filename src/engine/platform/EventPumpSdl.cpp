#include "engine/platform/EventPump.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/Window.h"

#include <SDL.h>

namespace engine {
namespace {

class EventPumpSdl final : public EventPump {
public:
    explicit EventPumpSdl(Window& window) : window_(window) {}

    void Poll(const PlatformEvents& events) override {
        SDL_Event e;
        // Positions are turned into screen pixels with the sizes the window has now, so that a
        // tap just after a resize lands where the frame it answers is laid out.
        int windowHeight = FollowWindow();
        if (StopSignalled() && events.quit) events.quit();
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) {
                if (events.quit) events.quit();
                continue;
            }
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_F11) {
                    window_.ToggleFullscreen();
                    continue;
                }
                if (e.key.keysym.sym == SDLK_F12) {
                    if (events.screenshot) events.screenshot();
                    continue;
                }
            }
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                windowHeight = FollowWindow();
            if (events.input) events.input(e, windowHeight);
        }
    }

private:
    // The screen takes the drawing surface's size; returns the window's height in points.
    int FollowWindow() {
        Screen::SetSize(window_.drawableWidth(), window_.drawableHeight());
        return window_.windowHeight();
    }

    Window& window_;
};

} // namespace

std::unique_ptr<EventPump> EventPump::ForWindow(Window& window) {
    return std::make_unique<EventPumpSdl>(window);
}

} // namespace engine
