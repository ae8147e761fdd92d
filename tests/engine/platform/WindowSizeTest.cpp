// The window on a real X server: an Xvfb of its own with no window manager, so that fullscreen is
// asked for and never granted, and SDL, which takes the desktop's size as soon as fullscreen is
// asked for, is left with a size the window does not have. Through F11 once and twice, the
// screen the game lays out and the taps it reads keep to the size the window really has.
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// An X server on a free display of its own, for as long as the object lives.
class XServer {
public:
    // Empty display() when none could be started.
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        log_ = std::filesystem::temp_directory_path() /
               ("shardwick-xvfb-" + std::to_string(::getpid()) + ".log");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            if (FILE* log = std::fopen(log_.c_str(), "w")) {
                ::dup2(::fileno(log), 1);
                ::dup2(::fileno(log), 2);
            }
            const std::string fd = std::to_string(fds[1]);
            ::execl(kXvfb, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24",
                    "-nolisten", "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // The server writes its display number once it takes connections.
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (::poll(&p, 1, 20000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ec;
        std::filesystem::remove(log_, ec);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::filesystem::path log_;
};

class WindowOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (::access(kXvfb, X_OK) != 0) GTEST_SKIP() << "no " << kXvfb << " (Debian's xvfb)";
        server_ = std::make_unique<XServer>();
        ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
        ::setenv("DISPLAY", server_->display().c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        engine::WindowSettings s;
        s.width = 1280;
        s.height = 720;
        s.samples = 1;
        s.vsync = false;
        render_ = std::make_unique<engine::RenderSystem>(s.width, s.height);
        ASSERT_TRUE(render_->Open(s)) << render_->error();
        ASSERT_EQ(render_->window()->driver(), "x11");
        pump_ = engine::EventPump::ForWindow(*render_->window());
        events_.input = [](const SDL_Event& e, int windowHeight) {
            engine::Input::FeedSdlEvent(e, windowHeight);
        };
        engine::Input::Reset();
        Settle();
    }
    void TearDown() override {
        pump_.reset();
        render_.reset();
        server_.reset();
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
    }

    // Events for a while, as frames would take them; then a frame's start.
    void Settle() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < end) {
            pump_->Poll(events_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        render_->BeginFrame();
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    void PressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = render_->window()->id();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        Push(e);
        Settle();
    }
    // A left click at window coordinates (y down), as the mouse gives it.
    void ClickAt(int x, int y) {
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = render_->window()->id();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            Push(e);
        }
        pump_->Poll(events_);
    }

    std::unique_ptr<XServer> server_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::EventPump> pump_;
    engine::PlatformEvents events_;
};

TEST_F(WindowOnX11, TheScreenAndTheTapsKeepToTheWindowsRealSizeThroughF11) {
    EXPECT_EQ(engine::Screen::width(), 1280);
    EXPECT_EQ(engine::Screen::height(), 720);
    for (const int presses : {1, 2}) {
        SCOPED_TRACE(std::to_string(presses) + " F11");
        PressF11();
        // Nothing grants fullscreen here: the window stays as it was.
        EXPECT_EQ(engine::Screen::width(), 1280);
        EXPECT_EQ(engine::Screen::height(), 720);
        EXPECT_EQ(render_->window()->drawableWidth(), 1280);
        EXPECT_EQ(render_->window()->drawableHeight(), 720);
        EXPECT_EQ(render_->window()->windowHeight(), 720);
        // A click near the top-right corner, where an advert's close button sits, reaches the
        // game there: screen pixels from the bottom-left corner.
        ClickAt(1228, 52);
        engine::Input::Sample();
        ASSERT_EQ(engine::Input::uiTouches().size(), 1u);
        EXPECT_NEAR(engine::Input::uiTouches()[0].position.x, 1228.0f, 0.5f);
        EXPECT_NEAR(engine::Input::uiTouches()[0].position.y, 720.0f - 52.0f, 0.5f);
        engine::Input::Sample(); // the lift
    }
}

} // namespace
