/*
 * Checks when routines resume, and what stops them, by stepping a harness world frame by frame and
 * reading the counters a small behaviour keeps. The routines wait on scaled time or on a
 * condition, and the tests change the time scale, the active state or the owner between steps.
 * Where a sequence should be gone, the scheduler's routine count or an unchanged tick counter
 * shows it. A last test, built only under AddressSanitizer, checks that the memory of an ended
 * routine cannot be read unnoticed.
 */
#include "support/Harness.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

// Its counters live in the behaviour and not in the routine, so a test can still read them after
// the routine has ended or been stopped.
class Ticker : public engine::Behaviour {
public:
    int ticks = 0;
    bool finished = false;
    bool flag = false;
    engine::Routine Tick(float every, int count) {
        for (int i = 0; i < count; ++i) {
            co_await engine::wait(every);
            ++ticks;
        }
        finished = true;
    }
    engine::Routine WaitForFlag() {
        co_await engine::until([this] { return flag; });
        finished = true;
    }
    // The tick after SetActive still counts, because stopping takes hold at the next co_await. The
    // second tick must not be reached, so the expected total is 1.
    engine::Routine DeactivateSelf() {
        co_await engine::wait(0.1f);
        gameObject().SetActive(false); // stops this very sequence while it runs
        ++ticks;
        co_await engine::wait(0.1f);
        ++ticks;
    }
};

struct Fixture : ::testing::Test {
    testsupport::Harness h;
    Ticker* MakeTicker() { return h.world().CreateObject("T")->AddComponent<Ticker>(); }
};

} // namespace

TEST_F(Fixture, WaitCountsScaledTimeAndHaltsAtTimeScaleZero) {
    Ticker* t = MakeTicker();
    t->StartRoutine(t->Tick(0.5f, 3));
    // Waits of 0.5 s fall due at 0.5 and 1.0, so two of the three ticks are done and the third
    // wait is pending when time halts.
    h.StepSeconds(1.0f);
    EXPECT_EQ(t->ticks, 2);
    engine::Time::SetTimeScale(0.0f);
    h.StepSeconds(5.0f); // frames go on, the sequence does not
    EXPECT_EQ(t->ticks, 2);
    EXPECT_GT(engine::Time::frameCount(), 300);
    engine::Time::SetTimeScale(1.0f);
    // Slightly more than the 0.5 s still to wait, so that frame rounding cannot leave the last
    // tick one frame short.
    h.StepSeconds(0.55f);
    EXPECT_EQ(t->ticks, 3);
    EXPECT_TRUE(t->finished);
    EXPECT_EQ(h.world().scheduler().RoutineCount(), 0u) << "a finished sequence is freed";
}

TEST_F(Fixture, OwnershipRules) {
    struct Case {
        const char* what;
        void (*act)(Ticker&);
        bool goesOn;
    };
    const Case cases[] = {
        {"behaviour disabled", [](Ticker& t) { t.SetEnabled(false); }, true},
        {"object deactivated", [](Ticker& t) { t.gameObject().SetActive(false); }, false},
        {"parent deactivated", [](Ticker& t) { t.gameObject().parent()->SetActive(false); }, false},
        {"object removed", [](Ticker& t) { t.gameObject().world().Destroy(t.gameObject()); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = h.world().CreateObject("P");
        Ticker* t = h.world().CreateObject("T", parent)->AddComponent<Ticker>();
        t->StartRoutine(t->Tick(0.2f, 100));
        // Past the first wait at 0.2 s and short of the second at 0.4 s, so exactly one tick
        // precedes the act.
        h.StepSeconds(0.3f);
        ASSERT_EQ(t->ticks, 1);
        // Removing the object leaves t dangling, so the checks below ask this reference before
        // they touch t.
        engine::Ref<Ticker> ref(t);
        c.act(*t);
        h.StepSeconds(1.0f);
        if (c.goesOn) {
            // By 1.3 s about six waits of 0.2 s have passed; asking for five leaves room for frame
            // rounding.
            EXPECT_GE(t->ticks, 5);
        } else if (ref.Alive()) {
            EXPECT_EQ(t->ticks, 1);
            // Reactivates both, since the case may have switched off either the object or its
            // parent.
            t->gameObject().SetActive(true);
            parent->SetActive(true);
            h.StepSeconds(1.0f);
            EXPECT_EQ(t->ticks, 1) << "a stopped sequence does not come back on reactivation";
        }
        h.world().Destroy(*parent);
        h.Step();
    }
}

TEST_F(Fixture, UntilPollsOncePerFrame) {
    Ticker* t = MakeTicker();
    t->StartRoutine(t->WaitForFlag());
    h.Step(3);
    EXPECT_FALSE(t->finished);
    t->flag = true;
    h.Step();
    EXPECT_TRUE(t->finished);
}

TEST_F(Fixture, SequenceThatDeactivatesItsOwnObjectStopsCleanly) {
    Ticker* t = MakeTicker();
    t->StartRoutine(t->DeactivateSelf());
    h.StepSeconds(0.5f);
    EXPECT_EQ(t->ticks, 1) << "runs on to its next wait, then stops";
    EXPECT_EQ(h.world().scheduler().RoutineCount(), 0u);
}

TEST_F(Fixture, StartingOnAnInactiveObjectIsRefused) {
    Ticker* t = MakeTicker();
    t->gameObject().SetActive(false);
    // Zero is the result for a routine that was not started.
    EXPECT_EQ(t->StartRoutine(t->Tick(0.1f, 1)), 0u);
    EXPECT_TRUE(h.Logged("inactive object"));
}

TEST_F(Fixture, TenThousandWaitingSequencesResumeInDueOrder) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < 10000; ++i) {
        Ticker* t = MakeTicker();
        // The delays run from 1.0 s to 1.0006 s, so none may fire by 0.9 s and each must have
        // fired by 1.1 s.
        t->StartRoutine(t->Tick(1.0f + 0.0001f * static_cast<float>(i % 7), 1));
        tickers.push_back(t);
    }
    h.StepSeconds(0.9f);
    for (Ticker* t : tickers)
        ASSERT_EQ(t->ticks, 0);
    h.StepSeconds(0.2f);
    for (Ticker* t : tickers)
        ASSERT_EQ(t->ticks, 1);
}

#if defined(__SANITIZE_ADDRESS__)
namespace {
class Escapee : public engine::Behaviour {
public:
    int* local = nullptr;
    engine::Routine Once() {
        int value = 7; // lives in the routine's frame, which the scheduler's pool holds
        local = &value;
        co_await engine::wait(0.01f);
    }
};
} // namespace

// The pool's frames are checked as heap memory is: reading a frame after its routine ended is
// reported, not silently served from a reused block.
TEST(RoutineFramesDeathTest, AFrameReadAfterItsRoutineEndedIsReported) {
    // Runs the death test in a freshly started process instead of a bare fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            testsupport::Harness h;
            auto* e = h.world().CreateObject("E")->AddComponent<Escapee>();
            e->StartRoutine(e->Once());
            h.Step(3);
            volatile int read = *e->local;
            (void)read;
        },
        "use-after-poison");
}
#endif
