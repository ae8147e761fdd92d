// GameOver: the referee of a level, on the weapon holder "GunAndHands". It counts the time limit
// down and shows it, and decides the outcome: finished when enough bottles are broken; lost when
// the time runs out, when the bullets are spent without finishing, when a gunman's bullet enters
// the player's trigger volume, or when the player hits a person. Once decided it hides the play
// overlay, stops the music and, one second later, opens the result panel, which reads the two
// outcome flags and the reason kept here. It also sounds the time alarm in the last 10 seconds.
// Depends on: GameLoader (current level, rule tables), GameplayLoader (timer), ScoreCollection
// (bottles broken), PlayerTendency (bullets fired), engine core, audio, ui (Text, Button).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "shared/Referee.h"

#include <string>

namespace game {

// The outcome flags, the reason and the countdown `tmr` are the Referee's (shared/Referee.h).
class GameOver : public Referee {
public:
    engine::Ref<engine::Text> timeText; // "txttimner", found at the enable step
    // Editor fields.
    engine::AudioClip levelfinishSound;           // played once when the level is finished
    engine::AudioClip playerDead;                 // played once when a gunman's bullet hits
    engine::Ref<engine::AudioSource> timeupsound; // the time alarm (a looping source)

    // The alarm starts when this many seconds are left.
    static constexpr float kAlarmSeconds = 10.0f;

    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // A gunman's bullet reached the player: the level is lost at once.
    void enemyShoots();
    // A person was hit: the level is lost 3 seconds later ("civilance dead").
    void CheckForManDead() override;
    // Button "btnOffAlarm": silences the alarm and hides the button.
    void OnClickOffAlarm();

    engine::Routine man_dead();
    engine::Routine _waittocheckifPlayerDead();
    engine::Routine WaittoGameResult();

    // The countdown label for `seconds` left: " mm : ss", e.g. " 02 : 05".
    static std::string CountdownText(float seconds);

    static void ResetShared();
    static void Register();

private:
    void CheckForTimeUp();
    void CheckForLevelFinish();
    void checkForBulletFinish();
    void PrepareGameOver();
    void SoundAlarm(float secondsBefore);
    void StopAlarm();
    void PlayOnce(const engine::AudioClip& clip);
};

} // namespace game
