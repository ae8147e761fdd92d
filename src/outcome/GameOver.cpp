#include "outcome/GameOver.h"
#include "shared/Missing.h"
#include "shared/Tags.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "level/GameplayLoader.h"
#include "progress/GameLoader.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"

#include "engine/core/Compat.h"
#include <cmath>
#include <cstdlib>
#include <exception>

namespace game {
namespace {

// An active object by name. The enable step runs while the gameplay scene is still waking, when
// root objects placed after the player have not been brought to life yet; a root whose own flag
// is on is active in the scene all the same.
engine::GameObject* FindActive(const char* name) {
    engine::World& world = *engine::World::Current();
    if (engine::GameObject* found = world.Find(name)) return found;
    engine::GameObject* root = world.FindRoot(name);
    return root && root->activeSelf() ? root : nullptr;
}

// The play overlay, reached by name: "CanvasInput", "Canvas", first child.
engine::GameObject* PlayOverlayByName() {
    engine::GameObject* input = FindActive("CanvasInput");
    engine::GameObject* canvas = input ? input->FindChild("Canvas") : nullptr;
    return canvas ? canvas->GetChild(0) : nullptr;
}

// The play overlay, reached by index: "CanvasInput", first child, first child.
engine::GameObject* PlayOverlayByIndex() {
    engine::GameObject* input = FindActive("CanvasInput");
    engine::GameObject* canvas = input ? input->GetChild(0) : nullptr;
    return canvas ? canvas->GetChild(0) : nullptr;
}

engine::GameObject* OverlayChild(engine::GameObject* overlay, const char* name) {
    return overlay ? overlay->FindChild(name) : nullptr;
}

// At least two digits, the sign in front: 5 -> "05", 125 -> "125", -3 -> "-03".
std::string TwoDigits(int value) {
    std::string digits = std::to_string(std::abs(value));
    if (digits.size() < 2) digits.insert(0, 1, '0');
    return value < 0 ? "-" + digits : digits;
}

// The shortest decimal text that reads back as the same float: 33 -> "33", 27.5 -> "27.5".
std::string Shortest(float value) {
    return engine::compat::ShortestText(value);
}

} // namespace

std::string GameOver::CountdownText(float seconds) {
    const int minutes = static_cast<int>(std::floor(seconds / 60.0f));
    // The remainder keeps the sign of `seconds`; rounding (not truncating) is why 59.6 s shows
    // as " 00 : 60".
    const int rest = static_cast<int>(std::round(std::fmod(seconds, 60.0f)));
    return " " + TwoDigits(minutes) + " : " + TwoDigits(rest);
}

void GameOver::OnEnable() {
    engine::GameObject* overlay = PlayOverlayByName();
    engine::GameObject* levelNo = OverlayChild(overlay, "txtlevelno");
    auto* levelText = levelNo ? levelNo->GetComponent<engine::Text>() : nullptr;
    if (!levelText) return Missing(logtag::kOutcome, "GameOver::OnEnable", "level text");
    levelText->text = " " + std::to_string(GameLoader::CurrentLevel);

    engine::GameObject* timeLabel = OverlayChild(overlay, "txttimner");
    timeText = timeLabel ? timeLabel->GetComponent<engine::Text>() : nullptr;
    if (!timeText) return Missing(logtag::kOutcome, "GameOver::OnEnable", "time text");

    GameplayLoader::timer =
        static_cast<float>(GameLoader::CurrentLevelRule(GameLoader::LevelFinishTime));
    tmr = GameplayLoader::timer;
    timeText->text = "Time : " + Shortest(tmr);
}

void GameOver::Update() {
    if (isGameOver || isLevelFinish) return;
    // All three rules run in the same frame even when an earlier one decided the outcome.
    CheckForTimeUp();
    CheckForLevelFinish();
    checkForBulletFinish();
}

void GameOver::CheckForTimeUp() {
    const float before = tmr;
    tmr -= engine::Time::deltaTime();
    // When a frame takes the time below zero the label keeps its last text.
    if (tmr >= 0.0f && timeText) timeText->text = CountdownText(tmr);
    SoundAlarm(before);
    if (tmr <= 0.0f) {
        isGameOver = true;
        strReason4GameOver = "Time UP";
        PrepareGameOver();
        StopAlarm();
    }
}

void GameOver::CheckForLevelFinish() {
    if (ScoreCollection::score < GameLoader::CurrentLevelRule(GameLoader::LevelFinishNeedShoot))
        return;
    PlayOnce(levelfinishSound);
    isLevelFinish = true;
    PrepareGameOver();
}

// While the allowance is spent and the level undecided, every frame starts another check; each
// one decides on its own when its wait ends.
void GameOver::checkForBulletFinish() {
    if (PlayerTendency::playerBulletCount <
        GameLoader::CurrentLevelRule(GameLoader::LevelGivenBullet))
        return;
    StartRoutine(_waittocheckifPlayerDead());
    engine::GameObject* shoot = OverlayChild(PlayOverlayByIndex(), "btnshoot");
    if (auto* button = shoot ? shoot->GetComponent<engine::Button>() : nullptr)
        button->interactable = false;
}

engine::Routine GameOver::_waittocheckifPlayerDead() {
    co_await engine::wait(3.0f);
    if (isLevelFinish) co_return;
    isGameOver = true;
    strReason4GameOver = "Bullets Finished";
    PrepareGameOver();
}

void GameOver::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(tags::kGunmanBullet)) {
        enemyShoots();
    } else if (other.gameObject().CompareTag("Finish")) {
        engine::Log::Line("PRINT : : : FINISH");
    }
}

// The player is shot; this loses even a level that was just finished.
void GameOver::enemyShoots() {
    isGameOver = true;
    // This game's own reason text, so the result screen never shows one left from an earlier level.
    strReason4GameOver = "Player Shot";
    try {
        PlayOnce(playerDead);
        PrepareGameOver();
    } catch (const std::exception& e) {
        engine::Log::Line(std::string("Error : ") + e.what());
    }
}

void GameOver::CheckForManDead() {
    StartRoutine(man_dead());
}

engine::Routine GameOver::man_dead() {
    co_await engine::wait(3.0f);
    isGameOver = true;
    strReason4GameOver = "civilance dead";
    PrepareGameOver();
}

// May run more than once for a level; every run opens the result panel a second later.
void GameOver::PrepareGameOver() {
    // The alarm belongs to the running level only.
    StopAlarm();
    engine::GameObject* overlay = PlayOverlayByIndex();
    if (!overlay) return Missing(logtag::kOutcome, "GameOver::PrepareGameOver", "overlay");
    overlay->SetActive(false); // also ends the player's bullets in flight
    engine::GameObject* music = FindActive("Bakcground_musics");
    auto* musicSource = music ? music->GetComponent<engine::AudioSource>() : nullptr;
    if (!musicSource) return Missing(logtag::kOutcome, "GameOver::PrepareGameOver", "music source");
    musicSource->Stop();
    StartRoutine(WaittoGameResult());
}

engine::Routine GameOver::WaittoGameResult() {
    co_await engine::wait(1.0f);
    engine::GameObject* result = FindActive("CanvasGameOver");
    if (engine::GameObject* panel = result ? result->GetChild(0) : nullptr) panel->SetActive(true);
}

// The alarm sounds from the moment 10 seconds are left; once silenced it stays silent for the
// level.
void GameOver::SoundAlarm(float secondsBefore) {
    if (!(secondsBefore > kAlarmSeconds && tmr <= kAlarmSeconds && tmr > 0.0f)) return;
    engine::AudioSource* alarm = timeupsound.Get();
    if (alarm && !alarm->isPlaying()) alarm->Play();
}

void GameOver::StopAlarm() {
    engine::AudioSource* alarm = timeupsound.Get();
    if (alarm && alarm->isPlaying()) alarm->Stop();
}

void GameOver::OnClickOffAlarm() {
    engine::AudioSource* alarm = timeupsound.Get();
    if (!alarm || !alarm->isPlaying()) return;
    alarm->Stop();
    if (engine::GameObject* button = OverlayChild(PlayOverlayByIndex(), "btnOffAlarm"))
        button->SetActive(false);
}

void GameOver::PlayOnce(const engine::AudioClip& clip) {
    if (auto* source = gameObject().GetComponent<engine::AudioSource>()) {
        source->PlayOneShot(clip);
        return;
    }
    engine::Log::Warn("outcome", "\"" + gameObject().name() +
                                     "\" has no AudioSource; the referee's sound is not played");
}

void GameOver::ResetShared() {
    isGameOver = false;
    isLevelFinish = false;
    strReason4GameOver.clear();
}

void GameOver::Register() {
    engine::ClassRegistry::Register<GameOver>("GameOver")
        .Field("levelfinishSound", &GameOver::levelfinishSound)
        .Field("playerDead", &GameOver::playerDead)
        .Field("timeupsound", &GameOver::timeupsound)
        .Operation("enemyShoots", &GameOver::enemyShoots)
        .Operation("CheckForManDead", &GameOver::CheckForManDead)
        .Operation("OnClickOffAlarm", &GameOver::OnClickOffAlarm);
}

} // namespace game
