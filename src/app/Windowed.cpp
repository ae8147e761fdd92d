#include "app/Windowed.h"

#include "app/FrameTimes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/StopSignals.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kMaxFrameSeconds = 0.1; // a stall (window dragged, debugger) is not a leap
constexpr double kOffscreenFrameSeconds = 1.0 / 60.0;

std::string JoinPath(const std::string& dir, const std::string& file) {
    return (std::filesystem::path(dir.empty() ? "." : dir) / file).string();
}

// "screenshot-20240131-142501.png", with a counter when several fall in one second.
std::string ScreenshotName() {
    static std::string lastStamp;
    static int sameSecond = 0;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    sameSecond = lastStamp == stamp ? sameSecond + 1 : 0;
    lastStamp = stamp;
    std::string name = "screenshot-";
    name += stamp;
    if (sameSecond) {
        name += '-';
        name += std::to_string(sameSecond);
    }
    name += ".png";
    return name;
}

class Loop {
public:
    Loop(engine::Engine& engine, engine::RenderSystem& renderer, const Options& o)
        : engine_(engine), renderer_(renderer), o_(o), window_(*renderer.window()) {
        screenshotRun_ = !o.screenshotDir.empty() || !o.shotAt.empty();
        shots_ = o.shotAt;
        // Without times, a screenshot run saves its last frame when it has a set end, else its
        // first.
        finalShot_ = screenshotRun_ && shots_.empty() && (o.frames || o.seconds);
        if (screenshotRun_ && shots_.empty() && !finalShot_) shots_.push_back(0.0);
        fixedStep_ = window_.offscreen() && screenshotRun_;
        events_.quit = [this] { engine_.RequestQuit(0); };
        events_.screenshot = [this] {
            renderer_.RequestScreenshot(JoinPath(o_.screenshotDir, ScreenshotName()));
        };
        events_.input = [](const SDL_Event& e, int windowHeight) {
            engine::Input::FeedSdlEvent(e, windowHeight);
        };
    }

    // One frame; false once the run is over (nothing was run then).
    bool Step() {
        if (Done() || (PollEvents(), engine_.quitRequested())) {
            // Stopped by a signal: end now. Taking the GL context down can keep a software
            // renderer busy for many seconds, which a stop (a system shutting down, Ctrl+C) does
            // not wait for.
            if (engine::StopSignalled()) ExitNow();
            return false;
        }
        const auto now = Clock::now();
        double dt = o_.fixedDt;
        if (!fixedStep_) {
            dt = frames_ == 0 ? kOffscreenFrameSeconds
                              : std::chrono::duration<double>(now - last_).count();
            dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
        }
        last_ = now;
        QueueShots(dt);
        const bool timed = frameTimes_ && frameTimes_->Timing(engine_.scenes().activeSceneName(),
                                                              engine::Time::UnscaledNow());
        // A timed frame starts with nothing of the earlier ones left to draw.
        if (timed) renderer_.WaitForFrame();
        const auto start = timed ? Clock::now() : now;
        engine_.Frame(static_cast<float>(dt));
        ++frames_;
        if (timed) TimeFrame(start);
        if (o_.exitAfterFirstFrame) ExitNow();
        // Nothing waits for a display's refresh offscreen: keep a played run at 60 frames a
        // second.
        if (window_.offscreen() && !fixedStep_) {
            nextPaced_ += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(kOffscreenFrameSeconds));
            std::this_thread::sleep_until(nextPaced_);
        }
        return true;
    }

private:
    // The first frame is drawn and shown, or a stop signal came: the process ends here, as a
    // start-up timing wants it. The preference store is saved at every write and the log file
    // flushed at every line, so nothing is lost by skipping the teardown.
    [[noreturn]] void ExitNow() {
        renderer_.Finish();
        std::fflush(nullptr);
        std::_Exit(engine_.exitStatus());
    }

    bool Done() const {
        if (engine_.quitRequested()) return true;
        if (o_.frames && frames_ >= *o_.frames) return true;
        if (o_.seconds && engine::Time::UnscaledNow() + 1e-9 >= *o_.seconds) return true;
        // A screenshot run with nothing else to wait for ends with its last picture.
        if (screenshotRun_ && !finalShot_ && nextShot_ >= shots_.size() && !o_.frames &&
            !o_.seconds)
            return true;
        return false;
    }

    void PollEvents() { pump_->Poll(events_); }

    // --frame-times: the frame begun at `start` is timed to the end of its drawing; after the
    // last one the line is printed and the run ends.
    void TimeFrame(Clock::time_point start) {
        renderer_.WaitForFrame();
        if (!frameTimes_->Add(std::chrono::duration<double>(Clock::now() - start).count())) return;
        std::printf("%s\n", frameTimes_
                                ->Summary(window_.drawableWidth(), window_.drawableHeight(),
                                          renderer_.samples())
                                .c_str());
        std::fflush(stdout);
        engine_.RequestQuit(0);
    }

    // Shots are taken by running time: the frame that reaches each asked-for time is saved.
    void QueueShots(double dt) {
        const double after = static_cast<double>(engine::Time::unscaledTime()) + dt;
        bool queued = false;
        while (nextShot_ < shots_.size() && after + 1e-6 >= shots_[nextShot_]) {
            if (!queued)
                renderer_.RequestScreenshot(
                    JoinPath(o_.screenshotDir, ShotFileName(shots_[nextShot_])));
            queued = true;
            ++nextShot_;
        }
        if (finalShot_ && !finalQueued_ && IsLastFrame(dt)) {
            renderer_.RequestScreenshot(JoinPath(o_.screenshotDir, ShotFileName(after)));
            finalQueued_ = true;
        }
    }

    bool IsLastFrame(double dt) const {
        if (o_.frames && frames_ + 1 >= *o_.frames) return true;
        const double running = engine::Time::UnscaledNow() + dt;
        return o_.seconds && running + 1e-9 >= *o_.seconds;
    }

    engine::Engine& engine_;
    engine::RenderSystem& renderer_;
    const Options& o_;
    engine::Window& window_;
    std::unique_ptr<engine::EventPump> pump_ = engine::EventPump::ForWindow(window_);
    engine::PlatformEvents events_;
    std::optional<FrameTimes> frameTimes_ =
        o_.frameTimes ? std::optional<FrameTimes>(*o_.frameTimes) : std::nullopt;
    bool screenshotRun_ = false;
    bool finalShot_ = false;
    bool finalQueued_ = false;
    bool fixedStep_ = false;
    std::vector<double> shots_;
    size_t nextShot_ = 0;
    long long frames_ = 0;
    Clock::time_point last_ = Clock::now();
    Clock::time_point nextPaced_ = last_;
};

} // namespace

std::string ShotFileName(double seconds) {
    char text[64];
    std::snprintf(text, sizeof text, "shot-%g.png", seconds);
    return text;
}

bool OpenWindow(engine::RenderSystem& renderer, const Options& o, std::string& error) {
    if (!o.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.screenshotDir, ec);
        if (ec) {
            error = "cannot make the screenshot folder " + o.screenshotDir + ": " + ec.message();
            return false;
        }
    }
    engine::WindowSettings s;
    s.width = o.windowWidth;
    s.height = o.windowHeight;
    s.fullscreen = o.fullscreen;
    s.samples = o.samples;
    s.offscreen = o.headless; // a headless run that saves screenshots never opens a window
    if (!renderer.Open(s)) {
        error = renderer.error();
        return false;
    }
    return true;
}

std::function<bool()> WindowedFrames(engine::Engine& engine, engine::RenderSystem& renderer,
                                     const Options& o) {
    auto loop = std::make_shared<Loop>(engine, renderer, o);
    return [loop] { return loop->Step(); };
}

int RunWindowed(engine::Engine& engine, engine::RenderSystem& renderer, const Options& o) {
    const std::function<bool()> frame = WindowedFrames(engine, renderer, o);
    while (frame()) {
    }
    return engine.exitStatus();
}

} // namespace app
