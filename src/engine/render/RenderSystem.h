// RenderSystem: draws each frame at frame step 6 — the 3D view from the main camera (sky, fog, the
// directional light), then the canvases, then the immediate-mode overlay — and shows it. It owns
// the window and its GL ES 3.0 context (opened on first use, or explicitly with Open), keeps
// Screen's size equal to the drawing surface, and hands read-back frames to whoever asked for
// them (screenshots, tests).
// Depends on: core (Engine, Time), platform (Window, Screen), SceneRenderer, UiRenderer, Bitmap.
#pragma once

#include "engine/core/System.h"
#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FrameStats.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneRenderer;
class TextureCache;
class UiRenderer;

class RenderSystem : public System {
public:
    // The size of the window (or offscreen frame) opened when Open is given no settings.
    explicit RenderSystem(int width = 1280, int height = 720);
    ~RenderSystem() override;

    // Opens the window and prepares drawing. False (and error() says why) when no GL ES 3.0
    // context can be had or the shaders do not build; the frames then go undrawn. Called
    // with the system's default settings by the first frame if nobody called it before.
    bool Open(const WindowSettings& settings);
    bool isOpen() const { return ready_; }
    const std::string& error() const { return error_; }
    Window* window() const { return window_.get(); }

    void BeginFrame() override;
    void Render() override;

    // The next drawn frame, read back, goes to `onFrame` (before it is shown).
    void RequestCapture(std::function<void(const Bitmap&)> onFrame);
    // The next drawn frame is written to a PNG file; the outcome is logged.
    void RequestScreenshot(std::string path);
    // Whether Render also shows the frame (on by default). Off: the frame stays in the back
    // buffer, so that a caller can read it with ReadFrame.
    void SetPresentEachFrame(bool on) { presentEachFrame_ = on; }
    // The frame last drawn, read from the back buffer (call before it is shown).
    Bitmap ReadFrame() const;
    void Present();
    // Waits until everything drawn so far is finished.
    void Finish();
    // Waits until the frame drawn so far is on its pixels, by reading one of them back: a
    // browser's glFinish returns before its GPU process has drawn anything, a read does not.
    void WaitForFrame();
    // Samples per pixel of the frame drawn into, 1 without multisampling (0 before the window
    // opened).
    int samples() const;

    // Numbers of the last frame drawn.
    const FrameStats& stats() const { return stats_; }
    int64_t framesDrawn() const { return framesDrawn_; }

private:
    void SyncScreenSize();

    WindowSettings defaults_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    bool ready_ = false;
    bool tried_ = false;
    bool presentEachFrame_ = true;
    std::string error_;
    std::vector<std::function<void(const Bitmap&)>> captures_;
    FrameStats stats_;
    int64_t framesDrawn_ = 0;
};

} // namespace engine
