// The SDL2 window: desktop (X11, Wayland) and, through SDL's Android support, phones. Falls back to
// SDL's offscreen driver when no display can be opened, so that a machine without a screen still
// renders real frames (Mesa's software GL ES).
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

namespace engine {
namespace {

struct Size {
    int width = 0, height = 0;
};

class WindowSdl final : public Window {
public:
    WindowSdl(SDL_Window* window, SDL_GLContext context, std::string driver, bool offscreen)
        : window_(window), context_(context), driver_(std::move(driver)), offscreen_(offscreen) {
#ifdef SHARDWICK_X11
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
            x11Display_ = info.info.x11.display;
            x11Window_ = info.info.x11.window;
        }
#endif
    }

    ~WindowSdl() override {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    int drawableWidth() const override {
        return DrawableSize().width;
    }
    int drawableHeight() const override {
        return DrawableSize().height;
    }
    int windowHeight() const override {
        if (const Size real = ServerSize(); real.height > 0) return real.height;
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return h;
    }
    void Present() override {
        SDL_GL_SwapWindow(window_);
    }
    void SetFullscreen(bool on) override {
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
            Log::Warn(logtag::kPlatform,
                      std::string("cannot change fullscreen: ") + SDL_GetError());
    }
    bool fullscreen() const override {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    bool offscreen() const override {
        return offscreen_;
    }
    const std::string& driver() const override {
        return driver_;
    }
    unsigned id() const override {
        return SDL_GetWindowID(window_);
    }

private:
    Size DrawableSize() const {
        if (const Size real = ServerSize(); real.width > 0 && real.height > 0) return real;
        Size size;
        SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
        return size;
    }

    // SDL reports the size it last heard of, and when fullscreen is asked for it takes the
    // desktop's size at once. Where the window manager does not follow (none is running, or a
    // second F11 comes before it has answered the first) no event ever brings SDL back to the
    // size the window really has: a frame laid out at SDL's size would be drawn cut off and
    // answer taps where nothing is shown. The X server knows the real size (in pixels, which on
    // X11 are also the window's points); elsewhere SDL's word is taken. Nothing while unknown.
    Size ServerSize() const {
#ifdef SHARDWICK_X11
        if (x11Display_) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x11Display_, x11Window_, &attributes))
                return Size{attributes.width, attributes.height};
        }
#endif
        return Size{};
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    std::string driver_;
    bool offscreen_;
#ifdef SHARDWICK_X11
    Display* x11Display_ = nullptr;
    ::Window x11Window_ = 0;
#endif
};

struct Attempt {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;
};

bool IsOffscreenDriver(const char* name) {
    return name && (std::strcmp(name, "offscreen") == 0 || std::strcmp(name, "dummy") == 0);
}

void RequestEsContext(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
}

// Video up, a window, a current GL ES 3.0 context; anything less is undone.
Attempt TryOpen(const WindowSettings& s) {
    Attempt a;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        a.error = SDL_GetError();
        return a;
    }
    // No high-DPI surface: mouse coordinates and screen pixels stay the same units.
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
#ifdef __EMSCRIPTEN__
    // In a browser the canvas follows the page's size and is drawn at the page's pixel ratio
    // (which the page caps); the input feed scales window points to screen pixels.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Smooth edges where the context allows them (the offscreen driver's too, so screenshots
    // look as the window does); a plain one otherwise.
    for (int samples : {s.samples, 0}) {
        RequestEsContext(samples);
        a.window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    s.width, s.height, flags);
        if (!a.window) {
            a.error = SDL_GetError();
            continue;
        }
        a.context = SDL_GL_CreateContext(a.window);
        if (a.context) break;
        a.error = SDL_GetError();
        SDL_DestroyWindow(a.window);
        a.window = nullptr;
    }
    if (!a.context) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return a;
    }
    a.error.clear();
    return a;
}

} // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    Attempt a;
    std::string displayError;
    if (!settings.offscreen) {
        a = TryOpen(settings);
        displayError = a.error;
    }
    bool fellBack = false;
    if (!a.context) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        a = TryOpen(settings);
        fellBack = !settings.offscreen;
    }
    if (!a.context) {
        error = "no OpenGL ES 3.0 context: " +
                (displayError.empty() ? a.error : displayError + "; offscreen: " + a.error);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = IsOffscreenDriver(driver) || settings.hidden;
    // SDL may pick the offscreen driver by itself when nothing else starts; one asked for by
    // name (SDL_VIDEODRIVER) is no news.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool chosen = !fellBack && asked && IsOffscreenDriver(asked);
    if (!settings.offscreen && !chosen && (fellBack || IsOffscreenDriver(driver))) {
        Log::Warn(logtag::kPlatform,
                  "no display available" +
                      (displayError.empty() ? std::string() : " (" + displayError + ")") +
                      "; rendering offscreen");
    }
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    Log::Debug(logtag::kPlatform, std::string("GL ES context on ") + (driver ? driver : "?") +
                                      ", " + std::to_string(samples) + " samples a pixel");
    SDL_GL_SetSwapInterval(settings.vsync && !offscreen ? 1 : 0);
    return std::make_unique<WindowSdl>(a.window, a.context, driver ? driver : "", offscreen);
}

} // namespace engine
