// BulletCam: the slow-motion look at the shot that breaks the level's last needed bottle. It
// starts as the shot leaves, before the bullet arrives: the game runs very slowly while the
// bullet flies (at most `kFlightRealSeconds` of real time) and the view closes in along its path;
// from the moment the bottle breaks it runs slowed for about a second more, so the burst is seen
// slowed down. A tap ends it at once. It only slows what is seen: every rule, timer and outcome
// runs on scaled time, so the level is decided exactly as it would be at full speed, only later on
// the wall clock. The view narrows instead of moving because the camera carries the player's own
// hit volume, and moving that would change what a gunman's bullet strikes. Depends on: engine core
// (Time), input, physics (RaycastHit), render (Camera); GameLoader, GameOver, ScoreCollection,
// BottleDestroy.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace game {

class BulletCam : public engine::Behaviour {
public:
    // Whether the slow motion may start at all: on in a windowed game, off in headless runs
    // unless asked for (--slowmo).
    static inline bool allowed = false;
    // Whether one is running now (the crosshair stands aside for it).
    static inline bool showing = false;

    static constexpr float kFlightScale = 0.15f; // game seconds per real second, bullet in flight
    static constexpr float kTimeScale = 0.2f;    // the same from the break on
    static constexpr double kFlightRealSeconds = 0.8; // the longest the flight is drawn out
    static constexpr double kRealSeconds = 1.0;       // how long it runs after the break
    static constexpr float kNarrowest = 0.3f;         // the view's last width, a share of the aim's

    // Starts the slow motion on `holder` when `hit` (the shot ray of a bullet just fired) strikes
    // a bottle that is the last the level needs.
    static void Consider(engine::GameObject& holder, const engine::RaycastHit& hit);
    // Whether a shot ray striking `hit` breaks the level's last needed bottle.
    static bool BreaksLastBottle(const engine::RaycastHit& hit);

    bool running() const { return running_; }
    void Begin();
    void End();

    void LateUpdate() override;
    void OnDisable() override;

    static void Register();

private:
    bool running_ = false;
    bool broken_ = false;    // the bottle has broken: the second, longer stage
    double startedAt_ = 0.0; // unscaled time
    double endsAt_ = 0.0;    // unscaled time
    float baseView_ = 0.0f;  // the field of view the aim gives, degrees
    float shownView_ = 0.0f; // the field of view this camera shows now
};

} // namespace game
