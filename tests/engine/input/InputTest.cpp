// Touch phases over frames, the back key, and the SDL mapping of the desktop and the phone.
#include "engine/input/Input.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "support/Harness.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::TouchPhase;

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a phase is added. A value outside the enum ends up as "?".
const char* PhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "Began";
    case TouchPhase::Moved:
        return "Moved";
    case TouchPhase::Stationary:
        return "Stationary";
    case TouchPhase::Ended:
        return "Ended";
    case TouchPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

// This frame's touches as "id Phase x,y d=dx,dy", joined by " | ".
std::string Describe() {
    // Touches are written in index order, so an expected string pins their order as well as their
    // contents. Whole floats stream without a decimal point (10.0f gives "10"), and a frame
    // without touches gives "".
    std::ostringstream out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        const engine::Touch& t = Input::GetTouch(i);
        if (i) out << " | ";
        out << t.fingerId << ' ' << PhaseName(t.phase) << ' ' << t.position.x << ',' << t.position.y
            << " d=" << t.deltaPosition.x << ',' << t.deltaPosition.y;
    }
    return out.str();
}

using Feed = std::function<void()>;
// Down, Move, Up and CancelAll only build a closure over copied values; nothing reaches Input
// until it is called. The case table can therefore be built before a test has its Context.
Feed Down(int id, float x, float y) {
    return [=] { Input::FeedPointerDown(id, {x, y}); };
}
Feed Move(int id, float x, float y) {
    return [=] { Input::FeedPointerMove(id, {x, y}); };
}
Feed Up(int id, float x, float y) {
    return [=] { Input::FeedPointerUp(id, {x, y}); };
}
Feed CancelAll() {
    return [] { Input::FeedCancelAll(); };
}

// One step of a case: the feeds run in order, then a single sample is taken and compared. An empty
// `fed` still samples, which is how a phase held back from an earlier frame comes out.
struct Frame {
    std::vector<Feed> fed; // fed before this frame's sample
    std::string seen;      // the touches this frame
};

struct PhaseCase {
    const char* name;
    std::vector<Frame> frames;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PhaseCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PhaseCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchPhases : public ::testing::TestWithParam<PhaseCase> {
protected:
    // GoogleTest builds a new fixture for each case, so each one gets its own Context. The cases
    // rely on that: some end with finger 0 still down, and the next one expects its Down to be a
    // Began.
    engine::Context context_;
};

TEST_P(TouchPhases, EveryPhaseIsSeenInOrder) {
    const PhaseCase& c = GetParam();
    for (size_t f = 0; f < c.frames.size(); ++f) {
        for (const Feed& feed : c.frames[f].fed)
            feed();
        Input::Sample();
        // EXPECT rather than ASSERT, so one wrong frame does not hide the ones after it. Frames
        // are counted from 1 in the message.
        EXPECT_EQ(Describe(), c.frames[f].seen) << c.name << ", frame " << f + 1;
    }
}

// A finger shows one phase per sample, and what does not fit waits for the next: Down and Up fed
// together come out as Began, then Ended a frame later. Moves within a frame merge, and the delta
// runs from the last sampled position: from 100,300 through 120,300 to 150,310 is one Moved with
// d=50,10. A lift at a new place counts as a move first, so its Ended has no delta. A moved finger
// that is back at its sampled place is Stationary.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchPhases,
    ::testing::Values(
        PhaseCase{"tap within one frame",
                  {{{Down(0, 10, 20), Up(0, 10, 20)}, "0 Began 10,20 d=0,0"},
                   {{}, "0 Ended 10,20 d=0,0"},
                   {{}, ""}}},
        PhaseCase{"drag over frames",
                  {{{Down(0, 100, 300)}, "0 Began 100,300 d=0,0"},
                   {{Move(0, 120, 300), Move(0, 150, 310)}, "0 Moved 150,310 d=50,10"},
                   {{}, "0 Stationary 150,310 d=0,0"},
                   {{Move(0, 140, 310)}, "0 Moved 140,310 d=-10,0"},
                   {{Up(0, 140, 310)}, "0 Ended 140,310 d=0,0"},
                   {{}, ""}}},
        PhaseCase{"down and move in one frame keep the starting point",
                  {{{Down(0, 10, 10), Move(0, 60, 10)}, "0 Began 10,10 d=0,0"},
                   {{}, "0 Moved 60,10 d=50,0"},
                   {{}, "0 Stationary 60,10 d=0,0"}}},
        PhaseCase{"move and lift in one frame show the move first",
                  {{{Down(0, 10, 10)}, "0 Began 10,10 d=0,0"},
                   {{Move(0, 30, 10), Up(0, 30, 10)}, "0 Moved 30,10 d=20,0"},
                   {{}, "0 Ended 30,10 d=0,0"}}},
        PhaseCase{"a lift elsewhere is a move, then the lift",
                  {{{Down(0, 10, 10)}, "0 Began 10,10 d=0,0"},
                   {{Up(0, 40, 50)}, "0 Moved 40,50 d=30,40"},
                   {{}, "0 Ended 40,50 d=0,0"}}},
        PhaseCase{"moving back to where it was is stationary",
                  {{{Down(0, 10, 10)}, "0 Began 10,10 d=0,0"},
                   {{Move(0, 30, 10), Move(0, 10, 10)}, "0 Stationary 10,10 d=0,0"}}},
        PhaseCase{"two quick taps of one finger in one frame",
                  {{{Down(0, 1, 1), Up(0, 1, 1), Down(0, 5, 5), Up(0, 5, 5)}, "0 Began 1,1 d=0,0"},
                   {{}, "0 Ended 1,1 d=0,0"},
                   {{}, "0 Began 5,5 d=0,0"},
                   {{}, "0 Ended 5,5 d=0,0"},
                   {{}, ""}}},
        PhaseCase{"a second down without a lift ends the first touch",
                  {{{Down(0, 1, 1)}, "0 Began 1,1 d=0,0"},
                   {{Down(0, 9, 9)}, "0 Ended 1,1 d=0,0"},
                   {{}, "0 Began 9,9 d=0,0"}}},
        PhaseCase{"cancel ends every finger as cancelled",
                  {{{Down(0, 1, 1), Down(1, 2, 2)}, "0 Began 1,1 d=0,0 | 1 Began 2,2 d=0,0"},
                   {{CancelAll()}, "0 Canceled 1,1 d=0,0 | 1 Canceled 2,2 d=0,0"},
                   {{Move(0, 5, 5)}, ""}}},
        PhaseCase{"fingers keep the order they went down in",
                  {{{Down(3, 1, 1)}, "3 Began 1,1 d=0,0"},
                   {{Down(1, 2, 2)}, "3 Stationary 1,1 d=0,0 | 1 Began 2,2 d=0,0"},
                   {{Up(3, 1, 1)}, "3 Ended 1,1 d=0,0 | 1 Stationary 2,2 d=0,0"},
                   {{}, "1 Stationary 2,2 d=0,0"}}},
        PhaseCase{"moves and lifts of a finger that is not down are ignored",
                  {{{Move(2, 5, 5), Up(2, 5, 5)}, ""}}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "tap within one frame"
        // becomes "tap_within_one_frame". They must also be unique: two cases that differ only in
        // spaces or punctuation would collide.
        std::string n = info.param.name;
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char can hold.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(BackKey, EachPressIsSeenInItsOwnFrame) {
    engine::Context context;
    Input::Sample();
    EXPECT_FALSE(Input::backKeyDown());
    // Two presses before one sample are not merged: they make the next two samples true and the
    // third false.
    Input::FeedBackKey();
    Input::FeedBackKey();
    Input::Sample();
    EXPECT_TRUE(Input::backKeyDown());
    Input::Sample();
    EXPECT_TRUE(Input::backKeyDown());
    Input::Sample();
    EXPECT_FALSE(Input::backKeyDown());
}

// While the interface holds the input: a finger the game followed ends for it as cancelled, one
// that went down meanwhile stays hidden until it lifts (even once the hold is over), the back key
// is swallowed; the interface's own list has every touch all along.
TEST(UiExclusive, TheGameSeesNothingWhileTheInterfaceHoldsTheInput) {
    engine::Context context;
    Input::FeedPointerDown(0, {10, 10});
    Input::Sample();
    ASSERT_EQ(Describe(), "0 Began 10,10 d=0,0");

    // Finger 0 is still down here. The next sample turns it into Canceled for the game although no
    // lift was fed.
    Input::SetUiExclusive(true);
    Input::FeedPointerDown(1, {50, 50});
    Input::FeedBackKey();
    Input::Sample();
    EXPECT_EQ(Describe(), "0 Canceled 10,10 d=0,0");
    EXPECT_FALSE(Input::backKeyDown());
    // Both fingers are in the interface's list, while the game's list above holds only the
    // cancelled one.
    EXPECT_EQ(Input::uiTouches().size(), 2u);
    // Canceled lasts a single frame; after it finger 0 is gone for the game, not Stationary, even
    // though it is still held.
    Input::Sample();
    EXPECT_EQ(Describe(), "");

    Input::SetUiExclusive(false);
    Input::FeedPointerMove(1, {60, 50});
    Input::Sample();
    EXPECT_EQ(Describe(), "") << "a finger that went down during the hold stays the interface's";
    // Both fingers lift after the hold has ended. The two samples that follow let these lifts run
    // their course before a new finger goes down.
    Input::FeedPointerUp(0, {10, 10});
    Input::FeedPointerUp(1, {60, 50});
    Input::Sample();
    Input::Sample();
    // A finger that goes down after the hold is seen at once, so the hiding belongs to the touches
    // of the hold and does not outlast them.
    Input::FeedPointerDown(2, {70, 70});
    Input::Sample();
    EXPECT_EQ(Describe(), "2 Began 70,70 d=0,0");
}

// What a behaviour sees in Update, frame by frame.
class TouchRecorder : public engine::Behaviour {
public:
    // Each Update adds one entry, so the length of `seen` is the number of frames run. Only the
    // touch at index 0 is looked at, which is enough for one finger; "back " is put in front when
    // the key is down in the same frame.
    void Update() override {
        std::string frame = Input::backKeyDown() ? "back " : "";
        frame += Input::touchCount() ? PhaseName(Input::GetTouch(0).phase) : "none";
        seen.push_back(frame);
    }
    std::vector<std::string> seen;
};

TEST(InputSystem, BehavioursSeeTheSampledTouchesEachFrame) {
    testsupport::Harness h;
    auto* recorder = h.world().CreateObject("Recorder")->AddComponent<TouchRecorder>();
    h.Step();
    // Down, up and back are all fed between two steps. The first of the three frames shows the
    // back key together with Began, the second Ended, the third nothing.
    h.TouchDown(0, 50, 50);
    h.TouchUp(0, 50, 50);
    h.PressBack();
    h.Step(3);
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"none", "back Began", "Ended", "none"}));

    // Cleared so that the list below holds the frames of the drag alone. Its length of 2/60 s
    // gives two Moved frames between Began and Ended.
    recorder->seen.clear();
    h.Drag(100, 400, 300, 400, 2.0f / 60.0f);
    EXPECT_EQ(recorder->seen, (std::vector<std::string>{"Began", "Moved", "Moved", "Ended"}));
}

TEST(InputSystem, ANewEngineStartsWithNoTouches) {
    {
        // This harness goes away without a step, so its touch and back press are fed but never
        // sampled. The next engine must not find them waiting when it takes its first sample.
        testsupport::Harness h;
        h.TouchDown(0, 5, 5);
        h.PressBack();
    }
    testsupport::Harness h;
    h.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::backKeyDown());
    EXPECT_FALSE(Input::IsPointerHeld(0));
}

// The SDL mapping: window coordinates (y down) become screen pixels (y up).
class SdlMapping : public ::testing::Test {
protected:
    engine::Context context_; // 1280 x 720, no touches

    // SDL_Event is a union, so only the member that belongs to `type` is filled in. A motion
    // carries the left button in its state and so counts as a drag; y is given from the top of the
    // window.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not as pixels, with y
    // down as for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Key(SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
};

// With a window height of 720, y 20 becomes 700 and y 120 becomes 600. Dragging down the window is
// thus a negative delta: 600 - 700 = -100, and 140 - 100 = 40 across.
TEST_F(SdlMapping, LeftMouseButtonIsTouchZero) {
    Input::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20), 720);
    Input::Sample();
    Input::FeedSdlEvent(Mouse(SDL_MOUSEMOTION, 140, 120), 720);
    Input::Sample();
    EXPECT_EQ(Describe(), "0 Moved 140,600 d=40,-100");
    Input::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONUP, 140, 120), 720);
    Input::Sample();
    EXPECT_EQ(Describe(), "0 Ended 140,600 d=0,0");
}

TEST_F(SdlMapping, HighDensityWindowCoordinatesBecomePixels) {
    engine::Screen::SetSize(2560, 1440); // a 1280 x 720 window of points
    // The 720 passed here is the window's height in points, against 1440 pixels on the screen, so
    // the scale is 2: x is 100 * 2 = 200 and y is (720 - 20) * 2 = 1400.
    Input::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 20), 720);
    Input::Sample();
    EXPECT_EQ(Describe(), "0 Began 200,1400 d=0,0");
}

TEST_F(SdlMapping, MouseMadeUpFromFingersAndPlainHoversAreSkipped) {
    // SDL can also report a finger as a mouse, marked SDL_TOUCH_MOUSEID. Taking both events would
    // make two touches of one finger.
    Input::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), 720);
    SDL_Event hover = Mouse(SDL_MOUSEMOTION, 50, 50);
    // No button in the state makes this motion a hover.
    hover.motion.state = 0;
    Input::FeedSdlEvent(hover, 720);
    Input::Sample();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlMapping, FingersAreTouchesNumberedFromTheLowestFreeId) {
    // SDL's finger ids are arbitrary numbers; the game sees small ones instead. Finger 77 becomes
    // 0 at 0.5 * 1280 = 640 and (1 - 0.25) * 720 = 540, and finger 91 becomes 1 at the bottom left
    // corner.
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), 720);
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 91, 0.0f, 1.0f), 720);
    Input::Sample();
    EXPECT_EQ(Describe(), "0 Began 640,540 d=0,0 | 1 Began 0,0 d=0,0");
    Input::FeedSdlEvent(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f), 720);
    Input::Sample();
    // Finger 77 has lifted, so its id 0 is free and goes to finger 12. It is listed after id 1 all
    // the same, because the order is that of going down, not of the ids.
    Input::FeedSdlEvent(Finger(SDL_FINGERDOWN, 12, 1.0f, 0.0f), 720);
    Input::Sample();
    EXPECT_EQ(Describe(), "1 Stationary 0,0 d=0,0 | 0 Began 1280,720 d=0,0");
    Input::FeedSdlEvent(Finger(SDL_FINGERUP, 91, 0.0f, 1.0f), 720);
    Input::FeedSdlEvent(Finger(SDL_FINGERUP, 12, 1.0f, 0.0f), 720);
}

TEST_F(SdlMapping, EscapeAndTheSystemBackKeyAreTheBackKey) {
    const struct {
        SDL_Keycode key;
        bool repeat;
        bool back;
    } cases[] = {{SDLK_ESCAPE, false, true},
                 {SDLK_AC_BACK, false, true},
                 {SDLK_ESCAPE, true, false},
                 {SDLK_SPACE, false, false}};
    // Each case takes one sample, which uses up its press, so a true does not carry over into the
    // next case. The repeat that SDL sends while a key is held is not a new press.
    for (const auto& c : cases) {
        Input::FeedSdlEvent(Key(c.key, c.repeat), 720);
        Input::Sample();
        EXPECT_EQ(Input::backKeyDown(), c.back) << SDL_GetKeyName(c.key) << " repeat " << c.repeat;
    }
}

TEST_F(SdlMapping, LosingFocusCancelsTheHeldFinger) {
    Input::FeedSdlEvent(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10), 720);
    Input::Sample();
    // SDL wraps all window changes in one event type; the field `window.event` tells that this one
    // is the loss of focus.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::FeedSdlEvent(focus, 720);
    Input::Sample();
    // Canceled and not Ended, so the game can tell it from a real lift. The position is the last
    // one known: 720 - 10 = 710.
    EXPECT_EQ(Describe(), "0 Canceled 10,710 d=0,0");
}

} // namespace
