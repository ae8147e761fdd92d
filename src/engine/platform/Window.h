// Window: the drawing surface of the game and its OpenGL ES 3.0 context. One interface, one
// implementation per platform (WindowSdl.cpp for desktop and phones through SDL2). Without a
// display the desktop build opens SDL's offscreen driver instead, which still gives a real GL ES
// context (frames can be read back and saved), just nothing on screen.
// Depends on: nothing but the standard library (the implementations on SDL2).
#pragma once

#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Shardwick";
    int width = 1280; // pixels, landscape like a phone held sideways
    int height = 720;
    bool resizable = true;
    bool fullscreen = false; // desktop-sized borderless fullscreen
    bool vsync = true;
    bool offscreen = false; // never try a display; render offscreen only
    bool hidden = false;    // open the window unmapped (screenshot runs on a desktop)
    // Samples per pixel for smooth edges, asked for on a display and offscreen alike (offscreen
    // frames are the pictures a window shows); 1 or less asks for none. Where the context cannot
    // have them the window opens without. Offscreen drawing is software rendering (Mesa's
    // llvmpipe), where 4 samples cost about twice the frame time of one.
    int samples = 4;
};

class Window {
public:
    virtual ~Window() = default;

    // Opens a window with a GL ES 3.0 context current on this thread. Tries the display first
    // (unless settings.offscreen), then the offscreen driver. Null with `error` set when no GL ES
    // context can be made at all.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);

    // Size of the drawing surface in pixels (may differ from the window size on high-DPI screens),
    // as it is now: after a fullscreen toggle or a resize, the size the frame is really drawn at.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // The window's height in the units of its mouse positions (points), as it is now.
    virtual int windowHeight() const = 0;
    // Shows the frame drawn since the last call.
    virtual void Present() = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    void ToggleFullscreen() { SetFullscreen(!fullscreen()); }
    // Drawing goes nowhere visible: the offscreen driver (no display) or a hidden window.
    virtual bool offscreen() const = 0;
    // The video driver in use ("x11", "wayland", "offscreen", ...).
    virtual const std::string& driver() const = 0;
    // The platform's id of this window (SDL's window id), to match window events.
    virtual unsigned id() const = 0;
};

} // namespace engine
