// The level referee: the countdown and its label, every way a level ends and the reason it
// leaves for the result screen, the order of the rules within a frame, the delay to the result
// panel, the pause, and the time alarm with its off button.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "level/LevelScene.h"
#include "outcome/GameOver.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using game::GameOver;
using game::PlayerTendency;
using game::ScoreCollection;
using testsupport::Harness;

// This object carries the referee and its sound source, and it is also where the player's trigger
// events are sent.
engine::GameObject* Holder(Harness& h) {
    return h.Find("Player/Main Camera/GunAndHands");
}
GameOver& Referee(Harness& h) {
    return *Holder(h)->GetComponent<GameOver>();
}
// The overlay is found by its position, the first child of the first child, so reordering the
// canvas in the scene would make the tests watch something else.
engine::GameObject* Overlay(Harness& h) {
    return h.world().FindRoot("CanvasInput")->GetChild(0)->GetChild(0);
}
// The panel is the first child of the canvas. The canvas itself being active says nothing about
// the result.
bool ResultOpen(Harness& h) {
    return h.world().FindRoot("CanvasGameOver")->GetChild(0)->activeSelf();
}
bool Playing(Harness& h, const char* path) {
    return h.Find(path)->GetComponent<engine::AudioSource>()->isPlaying();
}
// The alarm has its own source on a child of the holder, apart from the holder's source, which
// plays the finish and shot sounds.
bool AlarmOn(Harness& h) {
    return Playing(h, "Player/Main Camera/GunAndHands/Alarm");
}
bool MusicOn(Harness& h) {
    return Playing(h, "Bakcground_musics");
}
bool HolderSoundOn(Harness& h) {
    return Holder(h)->GetComponent<engine::AudioSource>()->isPlaying();
}

// Steps frames until `done` holds (or `limit` seconds pass); returns the seconds stepped.
float StepUntil(Harness& h, const std::function<bool()>& done, float limit = 10.0f) {
    // The condition is tested before the first step, so a thing already true gives 0. The frame
    // length must be above zero, since otherwise the time never reaches the limit.
    float t = 0.0f;
    while (!done() && t < limit) {
        h.Step();
        t += h.frameSeconds;
    }
    return t;
}

// A gunman's bullet entering the player's trigger volume.
void GunmanBulletArrives(Harness& h) {
    // The event is sent straight to the holder, so no physics or flight time is involved. The tag
    // must match in its exact spelling for the referee to react.
    engine::GameObject* bullet = h.world().CreateObject("Enemy bullet");
    bullet->SetTag("Enemybullet");
    auto* collider = bullet->AddComponent<engine::SphereCollider>();
    h.world().SendTriggerEnter(*Holder(h), *collider);
}

// A level being played: the game start, the level's scene and its first frame.
class RefereeTest : public testing::Test {
protected:
    void Play(int level) {
        run.StartGame();
        ASSERT_TRUE(run.LoadLevel(level));
        run.h.Step();
    }
    // The run owns the harness and must be declared before the reference to it, because members
    // are initialised in the order they are declared.
    levelscene::Run run;
    Harness& h = run.h;
};

// At loading the label shows the plain limit in seconds, and from the first frame on it shows
// minutes and seconds: 125 becomes 2 x 60 + 5, so 02 : 05. That frame has already taken 1/60 s
// off, but rounding still shows the full limit.
TEST(RefereeCountdown, ShowsTheLevelAndTheLimitThenCountsDown) {
    struct Case {
        int level;
        const char* atLoad;
        const char* afterFirstFrame;
    };
    for (const Case c : {Case{1, "Time : 33", " 00 : 33"}, Case{13, "Time : 125", " 02 : 05"},
                         Case{15, "Time : 15", " 00 : 15"}}) {
        SCOPED_TRACE(c.level);
        levelscene::Run fresh;
        fresh.StartGame();
        ASSERT_TRUE(fresh.LoadLevel(c.level));
        EXPECT_EQ(fresh.h.Label("txtlevelno"), " " + std::to_string(c.level));
        EXPECT_EQ(fresh.h.Label("txttimner"), c.atLoad);
        fresh.h.Step();
        EXPECT_EQ(fresh.h.Label("txttimner"), c.afterFirstFrame);
        fresh.h.StepSeconds(1.0f);
        // One frame plus one second have passed, so the timer must stand at the limit less 1 +
        // 1/60 s.
        EXPECT_NEAR(Referee(fresh.h).tmr,
                    static_cast<float>(
                        game::GameLoader::LevelRule(game::GameLoader::LevelFinishTime, c.level)) -
                        1.0f - 1.0f / 60.0f,
                    1e-3f);
    }
}

TEST_F(RefereeTest, CountdownTextRoundsTheSeconds) {
    Play(13);
    struct Case {
        float left;
        const char* text;
    };
    // Minutes are cut down and seconds are rounded, each on its own. So 59.6 reads 00 : 60, 61.4
    // reads 01 : 01 and 9.5 reads 00 : 10.
    const Case cases[] = {{125.0f, " 02 : 05"}, {33.0f, " 00 : 33"}, {59.6f, " 00 : 60"},
                          {60.0f, " 01 : 00"},  {61.4f, " 01 : 01"}, {9.5f, " 00 : 10"},
                          {0.4f, " 00 : 00"},   {97.0f, " 01 : 37"}};
    // With a frame length of 0 a step updates the label but takes nothing off the timer, so each
    // value is shown exactly as set.
    h.frameSeconds = 0.0f;
    for (const Case& c : cases) {
        Referee(h).tmr = c.left;
        h.Step();
        EXPECT_EQ(h.Label("txttimner"), c.text) << c.left << " s left";
        EXPECT_EQ(GameOver::CountdownText(c.left), c.text);
    }
    // Even 0.4 s left, which already reads 00 : 00, does not lose the level. The timer itself has
    // to reach zero.
    EXPECT_FALSE(GameOver::isGameOver);
}

TEST_F(RefereeTest, TimeLandingOnZeroShowsZeroAndLoses) {
    Play(1);
    h.frameSeconds = 0.0f;
    // The frame takes nothing off, so the timer is exactly 0 when the rules run: the label is
    // still written and the level is lost.
    Referee(h).tmr = 0.0f;
    h.Step();
    EXPECT_EQ(Referee(h).timeText->text, " 00 : 00");
    EXPECT_TRUE(GameOver::isGameOver);
    EXPECT_EQ(GameOver::strReason4GameOver, "Time UP");
}

TEST_F(RefereeTest, TimeGoingBelowZeroKeepsTheLastText) {
    Play(1);
    // One frame takes the timer from 0.01 to about -0.007. A negative time is not written to the
    // label, so the text from the first frame stays.
    Referee(h).tmr = 0.01f;
    h.Step();
    EXPECT_EQ(Referee(h).timeText->text, " 00 : 33");
    EXPECT_TRUE(GameOver::isGameOver);
    EXPECT_EQ(GameOver::strReason4GameOver, "Time UP");
}

// Every outcome: when it is decided, the reason it leaves, the overlay hidden and the music
// stopped at that moment, and the result panel one second later.
TEST(RefereeOutcome, EachOutcomeHidesTheOverlayAndOpensTheResultASecondLater) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> cause;
        float decidedAfter; // seconds from the cause to the overlay being hidden
        bool lost;
        const char* reason;
        bool holderSound; // the finish or the shot sound plays on the holder
    };
    // Spent bullets are noticed on the next frame and then get 3 s, in which a last bottle may
    // still fall. A person hit also waits 3 s, but from the call itself. The gunman's bullet
    // decides inside the trigger event, so its delay is 0, and the bottles count on the next
    // frame.
    const Case cases[] = {
        {"time up", [](Harness& h) { Referee(h).tmr = 0.5f; }, 0.5f, true, "Time UP", false},
        {"bullets spent", [](Harness&) { PlayerTendency::playerBulletCount = 10; },
         3.0f + 1.0f / 60.0f, true, "Bullets Finished", false},
        {"person hit",
         [](Harness& h) {
             // The game is marked as over at once, long before the 3 s have passed, so the flag
             // cannot tell when the outcome is decided. That is why the loop below waits for the
             // overlay.
             Referee(h).CheckForManDead();
             GameOver::isGameOver = true; // as the weapon does in the same step
         },
         3.0f, true, "civilance dead", false},
        {"gunman's bullet", GunmanBulletArrives, 0.0f, true, "Player Shot", true},
        {"bottles broken", [](Harness&) { ScoreCollection::score = 6; }, 1.0f / 60.0f, false,
         "from before", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levelscene::Run run;
        Harness& h = run.h;
        run.StartGame();
        ASSERT_TRUE(run.LoadLevel(1));
        h.Step();
        // The row for the broken bottles expects this very text afterwards, which shows that
        // winning writes no reason.
        GameOver::strReason4GameOver = "from before"; // the reason is never cleared between levels
        ASSERT_TRUE(MusicOn(h));

        c.cause(h);
        const float decided = StepUntil(h, [&] { return !Overlay(h)->activeSelf(); });
        // Time moves in whole frames, so the moment may be off by up to two of them.
        EXPECT_NEAR(decided, c.decidedAfter, 2.5f / 60.0f);
        EXPECT_EQ(GameOver::isGameOver, c.lost);
        EXPECT_EQ(GameOver::isLevelFinish, !c.lost);
        EXPECT_EQ(GameOver::strReason4GameOver, c.reason);
        EXPECT_FALSE(MusicOn(h));
        EXPECT_EQ(HolderSoundOn(h), c.holderSound);

        // The panel must be closed at 0.9 s and open at 1.05 s, which encloses the delay of one
        // second.
        h.StepSeconds(0.9f);
        EXPECT_FALSE(ResultOpen(h));
        h.StepSeconds(0.15f);
        EXPECT_TRUE(ResultOpen(h));
    }
}

// Both rules come true in the same step, and neither keeps the other from acting: the time sets
// the loss and its reason, the score sets the finish.
TEST_F(RefereeTest, TimeUpAndTheLastBottleInOneFrameIsALossWithBothFlags) {
    Play(1);
    Referee(h).tmr = 0.01f;
    ScoreCollection::score = 6;
    h.Step();
    EXPECT_TRUE(GameOver::isGameOver);
    EXPECT_TRUE(GameOver::isLevelFinish);
    EXPECT_EQ(GameOver::strReason4GameOver, "Time UP");
    EXPECT_TRUE(HolderSoundOn(h)); // the finish sound still plays
}

TEST_F(RefereeTest, SpentBulletsTurnTheFireButtonOffAndABottleCanStillFinish) {
    Play(1);
    // Level 1 gives 10 bullets, so a count of 10 means that none is left.
    PlayerTendency::playerBulletCount = 10;
    h.Step();
    EXPECT_FALSE(
        h.Find("CanvasInput/Canvas/Panel/btnshoot")->GetComponent<engine::Button>()->interactable);

    // Two seconds lie within the 3 s wait after the last bullet, so the level is still undecided
    // when the sixth bottle breaks.
    h.StepSeconds(2.0f);
    EXPECT_FALSE(GameOver::isGameOver);
    ScoreCollection::score = 6;
    h.Step();
    EXPECT_TRUE(GameOver::isLevelFinish);
    h.StepSeconds(3.0f); // the pending bullets checks end without effect
    EXPECT_FALSE(GameOver::isGameOver);
    EXPECT_TRUE(ResultOpen(h));
}

TEST_F(RefereeTest, GunmansBulletAfterTheFinishTurnsItIntoALoss) {
    Play(1);
    ScoreCollection::score = 6;
    h.Step();
    ASSERT_TRUE(GameOver::isLevelFinish);
    // Half a second is inside the delay before the result panel, when the level is already
    // finished but the result is not yet open.
    h.StepSeconds(0.5f);
    GunmanBulletArrives(h);
    EXPECT_TRUE(GameOver::isGameOver);
    EXPECT_EQ(GameOver::strReason4GameOver, "Player Shot");
}

TEST_F(RefereeTest, OtherCollidersEnteringDecideNothing) {
    Play(1);
    // A collider tagged Finish is only logged. The last tag differs from the gunman's bullet by
    // its first letter alone, so the comparison minds letter case.
    for (const char* tag : {"Finish", "Bullet", "Untagged", "enemybullet"}) {
        engine::GameObject* thing = h.world().CreateObject(tag);
        thing->SetTag(tag);
        h.world().SendTriggerEnter(*Holder(h), *thing->AddComponent<engine::SphereCollider>());
    }
    EXPECT_TRUE(h.Logged("PRINT : : : FINISH"));
    EXPECT_FALSE(GameOver::isGameOver);
    // The wait is longer than the delay to the result, and the overlay still showing means that no
    // ending was started.
    h.StepSeconds(1.5f);
    EXPECT_TRUE(Overlay(h)->activeSelf());
}

TEST_F(RefereeTest, NothingMovesWhilePaused) {
    Play(1);
    PlayerTendency::playerBulletCount = 10;
    engine::Time::SetTimeScale(0.0f);
    const float left = Referee(h).tmr;
    // Five seconds is more than the 3 s wait for spent bullets, so both the countdown and that
    // wait must follow the scaled time.
    h.StepSeconds(5.0f);
    EXPECT_FLOAT_EQ(Referee(h).tmr, left);
    EXPECT_FALSE(GameOver::isGameOver);

    engine::Time::SetTimeScale(1.0f);
    // Once time runs again, the wait takes its full 3 s, and the extra 0.1 s covers the frame that
    // notices the empty gun.
    h.StepSeconds(3.1f);
    EXPECT_TRUE(GameOver::isGameOver);
    EXPECT_EQ(GameOver::strReason4GameOver, "Bullets Finished");
}

TEST_F(RefereeTest, AlarmSoundsInTheLastTenSecondsUntilSilenced) {
    Play(1);
    EXPECT_TRUE(h.Tap("btnOffAlarm")); // silent: nothing happens, the button stays
    EXPECT_TRUE(h.Find("CanvasInput/Canvas/Panel/btnOffAlarm"));

    // From 10.3 the timer falls to 10.05 after the first wait, still above the limit, and to 9.95
    // after the second, where the alarm must sound.
    Referee(h).tmr = 10.3f;
    h.StepSeconds(0.25f);
    EXPECT_FALSE(AlarmOn(h));
    h.StepSeconds(0.1f);
    EXPECT_TRUE(AlarmOn(h));

    EXPECT_TRUE(h.Tap("btnOffAlarm"));
    EXPECT_FALSE(AlarmOn(h));
    // Pressed while the alarm sounds, the button is also gone from the scene, unlike after the
    // press made in silence.
    EXPECT_EQ(h.Find("CanvasInput/Canvas/Panel/btnOffAlarm"), nullptr);
    h.StepSeconds(2.0f);
    EXPECT_FALSE(AlarmOn(h)); // silenced for the rest of the level
}

// Either way of ending a level must stop an alarm that is already sounding, and each row gets its
// own run so that the first ending does not reach the second.
TEST(RefereeAlarm, StopsWhenTheLevelEnds) {
    struct Case {
        const char* name;
        std::function<void(Harness&)> end;
    };
    const Case cases[] = {
        {"time up",
         [](Harness& h) {
             Referee(h).tmr = 0.5f;
             h.StepSeconds(1.0f);
         }},
        {"finished",
         [](Harness& h) {
             ScoreCollection::score = 6;
             h.Step();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        levelscene::Run fresh;
        fresh.StartGame();
        ASSERT_TRUE(fresh.LoadLevel(1));
        fresh.h.Step();
        // One frame takes 10.01 to about 9.99, just below ten seconds, so the alarm is on before
        // the level is ended.
        Referee(fresh.h).tmr = 10.01f;
        fresh.h.Step();
        ASSERT_TRUE(AlarmOn(fresh.h));
        c.end(fresh.h);
        EXPECT_TRUE(GameOver::isGameOver || GameOver::isLevelFinish);
        EXPECT_FALSE(AlarmOn(fresh.h));
    }
}

} // namespace
