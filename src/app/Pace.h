// Pace: how quickly and how well the pilot aims. The fast pace fires the moment a safe shot is
// lined up and aims exactly; the human pace plays as a person does: it takes a reaction time for
// each target (from the last shot, or from the first moment it could fire) and its aim lands a
// little off the bottle, drawn afresh for every target from the run's own seeded dice.
//
// The idle pace never fires: what the gunmen do to a player who only watches.
//
// The human defaults: 0.8 to 1.2 s a target (uniform) and 0.1 s more for every 10 degrees the
// view has to turn to it, and an aim error of even direction whose
// size is Rayleigh-distributed so that the aimed point lies within 5 pixels of the bottle's
// centre 90% of the time on a 720-pixel-tall screen (the same share of the view on any other):
// the width of the narrowest bottles. A finger is as exact on the screen whatever it looks at,
// so the error is a share of the view, and a scope's zoom narrows it.
// Depends on: engine core (GameObject, Ref), glm; the pilot's ViewAngles.
#pragma once

#include "app/ViewTurn.h"
#include "engine/core/Object.h"

#include <optional>
#include <random>
#include <string>

namespace engine {
class GameObject;
} // namespace engine

namespace app {

struct Pace {
    bool human = false;
    bool idle = false;
    double reactionMin = 0.8; // seconds from one target to the next shot
    double reactionMax = 1.2;
    double secondsPerDegree = 0.01; // finding a target: a tenth of a second per 10 degrees of turn
    float aimErrorPixels = 5.0f;    // at 720 pixels of screen height: the radius that holds...
    float onTargetShare = 0.9f;     // ...this share of aims
    unsigned seed = 1;

    // "fast", "human" or "idle"; nullopt for anything else.
    static std::optional<Pace> Named(const std::string& name);
};

// One level's dice and timing under a pace; a fresh one starts every level.
class PaceKeeper {
public:
    explicit PaceKeeper(Pace pace = {});

    const Pace& pace() const { return pace_; }
    // A new level: no shot yet, no target.
    void StartLevel(int level);
    // The view to aim with at `target`, whose exact aim is `exact`, with the camera's vertical
    // field of view `fieldOfView` (degrees): `exact` under the fast pace; under the human pace
    // `exact` plus this target's error, kept until the next shot or another target. `turn` is
    // how far the view has to turn to it, degrees: a new target's reaction grows with it.
    ViewAngles Aim(const engine::GameObject& target, ViewAngles exact, float fieldOfView,
                   float turn = 0.0f);
    // Whether the trigger may be pulled at unscaled time `now`: at once under the fast pace,
    // never under the idle one, else once this target's reaction time has passed.
    bool ReadyToFire(double now);
    // The aim ended where the shot is not safe (a person next to the line) at unscaled time
    // `now`: aim again, with a fresh error, which takes a fresh reaction from now.
    void AimAgain(double now);
    void Fired(double now);

    // The Rayleigh spread that puts `onTargetShare` of draws within 1, and one draw of the
    // error in units of `aimErrorPixels`.
    static float SpreadFor(float onTargetShare);
    ViewAngles DrawError();

private:
    Pace pace_;
    std::mt19937 dice_;
    engine::Ref<engine::GameObject> target_;
    ViewAngles error_{};          // this target's error, degrees
    float unit_ = 0.0f;           // degrees of error per unit of a draw, for this target
    std::optional<double> since_; // unscaled time the reaction started from
    double reaction_ = 0.0;
};

} // namespace app
