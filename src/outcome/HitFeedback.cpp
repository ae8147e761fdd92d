/*
 * Polls the score, the civilian hit count and the referee's flags once a frame and turns changes
 * into marks and sounds. Start takes the first readings and Update compares with the last ones, so
 * the code that scores or ends a level never has to call this object. Times are unscaled, so a
 * fade goes on while the result panel holds the game clock at zero.
 */
#include "outcome/HitFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "outcome/GameOver.h"
#include "targets/ScoreCollection.h"

namespace game {
namespace {

// The referee's reason when a gunman's round reached the player.
constexpr const char* kPlayerShot = "Player Shot";

} // namespace

void HitFeedback::Show(engine::GameObject* object, bool on) {
    if (object && object->activeSelf() != on) object->SetActive(on);
}

// Here -1 means that a timer is not running. The last seen score and civilian count are left
// alone, so a reset is not itself taken for a new hit.
void HitFeedback::Reset() {
    Show(marker.Get(), false);
    Show(flash.Get(), false);
    Show(cracks.Get(), false);
    Show(civilianMark.Get(), false);
    shotShown_ = false;
    flashFrom_ = markerUntil_ = -1.0;
}

void HitFeedback::Start() {
    lastScore_ = ScoreCollection::score;
    lastCivilianHits_ = Referee::civilianHits;
    Reset();
}

void HitFeedback::Update() {
    const double now = engine::Time::unscaledTime();
    const int score = ScoreCollection::score;
    if (score < lastScore_) Reset(); // a new level
    // Several breaks in one frame give one marker and one click. A break while the marker is up
    // moves its end: breaks at 10.0 s and 10.1 s with 0.25 s hide it at 10.35 s.
    if (score > lastScore_) {
        Show(marker.Get(), true);
        markerUntil_ = now + markerSeconds;
        if (auto* source = gameObject().GetComponent<engine::AudioSource>();
            source && click.valid())
            source->PlayOneShot(click);
    }
    lastScore_ = score;
    if (markerUntil_ >= 0.0 && now >= markerUntil_) {
        Show(marker.Get(), false);
        markerUntil_ = -1.0;
    }

    if (Referee::civilianHits != lastCivilianHits_) {
        lastCivilianHits_ = Referee::civilianHits;
        Show(civilianMark.Get(), true);
        flashFrom_ = now;
        Show(flash.Get(), true);
        if (auto* source = gameObject().GetComponent<engine::AudioSource>();
            source && civilianSting.valid())
            source->PlayOneShot(civilianSting);
    }
    // A level started again: the marks of the last one go.
    if (!GameOver::isGameOver && civilianMark.Get() && civilianMark.Get()->activeSelf())
        Show(civilianMark.Get(), false);

    // Must equal the text GameOver::enemyShoots stores, or the shot goes unnoticed.
    const bool shot = GameOver::isGameOver && GameOver::strReason4GameOver == kPlayerShot;
    // Needed after a level lost with no bottle broken, where the score cannot fall.
    if (!GameOver::isGameOver && shotShown_) Reset();
    if (shot && !shotShown_) {
        shotShown_ = true;
        flashFrom_ = now;
        Show(cracks.Get(), true);
        Show(flash.Get(), true);
    }
    if (flashFrom_ >= 0.0) {
        // Runs from 1 down to 0: 0.35 s into a 0.7 s flash it is 0.5, so an alpha of 0.55 becomes
        // 0.275.
        const float left = 1.0f - static_cast<float>((now - flashFrom_) / flashSeconds);
        engine::GameObject* f = flash.Get();
        auto* picture = f ? f->GetComponent<engine::Image>() : nullptr;
        if (left <= 0.0f || !picture) {
            Show(f, false);
            flashFrom_ = -1.0;
        } else {
            picture->color.a = flashAlpha * left;
        }
    }
}

void HitFeedback::Register() {
    engine::ClassRegistry::Register<HitFeedback>("HitFeedback")
        .Field("marker", &HitFeedback::marker)
        .Field("flash", &HitFeedback::flash)
        .Field("cracks", &HitFeedback::cracks)
        .Field("click", &HitFeedback::click)
        .Field("civilianMark", &HitFeedback::civilianMark)
        .Field("civilianSting", &HitFeedback::civilianSting)
        .Field("markerSeconds", &HitFeedback::markerSeconds)
        .Field("flashSeconds", &HitFeedback::flashSeconds)
        .Field("flashAlpha", &HitFeedback::flashAlpha);
}

} // namespace game
