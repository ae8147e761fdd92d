#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/internal/Gl.h"
#include "engine/render/internal/SceneRenderer.h"
#include "engine/render/internal/TextureCache.h"
#include "engine/render/internal/UiRenderer.h"

#include <cstring>

namespace engine {

RenderSystem::RenderSystem(int width, int height) {
    // Each side falls back by itself: (0, 600) opens 1280 x 600.
    defaults_.width = width > 0 ? width : 1280;
    defaults_.height = height > 0 ? height : 720;
}

RenderSystem::~RenderSystem() {
    // GL objects go while their context is still there.
    ui_.reset();
    scene_.reset();
    textures_.reset();
    window_.reset();
}

bool RenderSystem::Open(const WindowSettings& settings) {
    tried_ = true;
    if (ready_) return true;
    std::string error;
    window_ = Window::Open(settings, error);
    if (!window_) {
        error_ = error;
        Log::Warn(logtag::kRender, "cannot render: " + error_);
        return false;
    }
    textures_ = std::make_unique<TextureCache>();
    scene_ = std::make_unique<SceneRenderer>(*textures_);
    ui_ = std::make_unique<UiRenderer>(*textures_);
    scene_->Init();
    // The UI's program proves that the driver takes our shaders.
    if (!ui_->Init(error)) {
        error_ = "shaders: " + error;
        Log::Warn(logtag::kRender, "cannot render: " + error_);
        ui_.reset();
        scene_.reset();
        textures_.reset();
        window_.reset();
        return false;
    }
    ready_ = true;
    SyncScreenSize();
    return true;
}

void RenderSystem::SyncScreenSize() {
    if (!window_) return;
    Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
}

void RenderSystem::BeginFrame() {
    if (!tried_) Open(defaults_);
    SyncScreenSize();
}

void RenderSystem::Render() {
    if (!tried_) Open(defaults_);
    if (!ready_) return;
    SyncScreenSize();
    const int width = Screen::width(), height = Screen::height();
    stats_ = FrameStats{};
    textures_->BeginFrame();
    const World* world = World::Current();
    const UiPlan plan = world ? UiRenderer::Plan(*world, width, height) : UiPlan{};
    // Under a layer that covers the whole screen (a loading screen over its scene) nothing of
    // the 3D view or the layers below shows. The first frame leaves it out, and so comes up
    // sooner; later frames prepare it while it is hidden, so that the frame the layer goes in
    // does not stall on building what drawing it takes.
    const gl::Hidden hidden = framesDrawn_ == 0 ? gl::Hidden::Skip : gl::Hidden::Prepare;
    scene_->Draw(Camera::Main(), width, height, stats_,
                 plan.covered() ? std::optional<gl::Hidden>(hidden) : std::nullopt);
    if (world) ui_->Draw(plan, width, height, stats_, hidden);
    ++framesDrawn_;
    if (const std::string glError = gl::TakeError(); !glError.empty()) {
        static int reported = 0;
        if (reported++ < 5)
            Log::Warn(logtag::kRender, "GL reported " + glError + " while drawing a frame");
    }
    if (!captures_.empty()) {
        const Bitmap frame = ReadFrame();
        auto pending = std::move(captures_);
        captures_.clear();
        for (auto& onFrame : pending)
            onFrame(frame);
    }
    if (presentEachFrame_) Present();
    // Offscreen, presenting hands nothing to the driver: a software driver (llvmpipe) then keeps
    // binning every frame's draws into one scene that is never run, and the process grows by
    // hundreds of megabytes a minute. Flushing each frame runs it and lets its memory go.
    if (window_->offscreen()) glFlush();
}

void RenderSystem::RequestCapture(std::function<void(const Bitmap&)> onFrame) {
    captures_.push_back(std::move(onFrame));
}

void RenderSystem::RequestScreenshot(std::string path) {
    RequestCapture([path = std::move(path)](const Bitmap& frame) {
        std::string error;
        if (frame.SavePng(path, error))
            Log::Warn(logtag::kRender, "screenshot saved to " + path);
        else
            Log::Warn(logtag::kRender, "screenshot not saved: " + error);
    });
}

Bitmap RenderSystem::ReadFrame() const {
    Bitmap b;
    if (!ready_) return b;
    b.width = window_->drawableWidth();
    b.height = window_->drawableHeight();
    const size_t row = static_cast<size_t>(b.width) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(b.height));
    // Rows are four bytes per pixel, so this alignment adds no padding and raw has exactly the
    // size GL writes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, b.width, b.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // GL's first row is the bottom one.
    b.pixels.resize(raw.size());
    // In a picture 720 high, row 0 is copied from GL's row 719.
    for (int y = 0; y < b.height; ++y)
        std::memcpy(&b.pixels[static_cast<size_t>(y) * row],
                    &raw[static_cast<size_t>(b.height - 1 - y) * row], row);
    for (size_t i = 3; i < b.pixels.size(); i += 4)
        b.pixels[i] = 255; // the picture is opaque
    return b;
}

void RenderSystem::Present() {
    if (window_) window_->Present();
}

void RenderSystem::Finish() {
    if (ready_) glFinish();
}

void RenderSystem::WaitForFrame() {
    if (!ready_) return;
    glFinish();
    uint8_t pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

int RenderSystem::samples() const {
    if (!ready_) return 0;
    GLint n = 0;
    glGetIntegerv(GL_SAMPLES, &n);
    return n > 0 ? n : 1; // a frame without multisampling has one sample a pixel
}

} // namespace engine
