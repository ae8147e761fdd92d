// HitFeedback: what the player feels of a hit, on a canvas of its own over the play overlay and
// under the result panel. A bottle broken: a hit marker round the centre for a moment and a
// short click. The player shot by a gunman: a red flash that fades and cracks across the view,
// which stay until the next level. A shot that strikes someone who must not be shot: at that
// moment a red mark at the crosshair with its words, a short flash and a sting, which stay until
// the result. It reads the score, the referee's outcome and the count of such shots; it decides
// nothing.
// Depends on: engine core (Behaviour, Time, GameObject), ui (Image), audio; ScoreCollection and
// GameOver (read only).
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
} // namespace engine

namespace game {

class HitFeedback : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> marker; // shown for `markerSeconds` after each break
    engine::Ref<engine::GameObject> flash;  // a full-screen Image, faded out over `flashSeconds`
    engine::Ref<engine::GameObject> cracks; // shown once the player is shot
    engine::AudioClip click;                // played on this object's audio source at a break
    engine::Ref<engine::GameObject> civilianMark; // shown from a civilian's hit to the result
    engine::AudioClip civilianSting;              // played at a civilian's hit
    float markerSeconds = 0.25f;
    float flashSeconds = 0.7f;
    float flashAlpha = 0.55f;

    void Start() override;
    void Update() override;

    static void Register();

private:
    void Show(engine::GameObject* object, bool on);
    void Reset();

    int lastScore_ = 0;
    int lastCivilianHits_ = 0;
    bool shotShown_ = false;
    double flashFrom_ = -1.0; // unscaled
    double markerUntil_ = -1.0;
};

} // namespace game
