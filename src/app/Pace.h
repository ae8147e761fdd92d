// Pace: how quickly and how well the pilot aims. The fast pace fires the moment a safe shot is
// lined up and aims exactly; the expert pace ("human" is its older name) plays as a practised
// player does: it takes a reaction time for each target (from the last shot, or from the first
// moment it could fire) and its aim lands a little off the bottle, drawn afresh for every target
// from the run's own seeded dice. The typical pace plays as an ordinary player on a phone: see
// TypicalHand below.
//
// The idle pace never fires: what the gunmen do to a player who only watches.
//
// The expert defaults: 0.8 to 1.2 s a target (uniform) and 0.1 s more for every 10 degrees the
// view has to turn to it, and an aim error of even direction whose
// size is Rayleigh-distributed so that the aimed point lies within 5 pixels of the bottle's
// centre 90% of the time on a 720-pixel-tall screen (the same share of the view on any other):
// the width of the narrowest bottles. A finger is as exact on the screen whatever it looks at,
// so the error is a share of the view, and a scope's zoom narrows it.
// Depends on: engine core (GameObject, Ref), glm; the pilot's ViewAngles.
#pragma once

#include "app/ViewTurn.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <optional>
#include <random>
#include <string>

namespace engine {
class GameObject;
} // namespace engine

namespace app {

struct Pace {
    bool expert = false;
    bool typical = false;
    bool idle = false;
    double reactionMin = 0.8; // seconds from one target to the next shot
    double reactionMax = 1.2;
    double secondsPerDegree = 0.01; // finding a target: a tenth of a second per 10 degrees of turn
    float aimErrorPixels = 5.0f;    // at 720 pixels of screen height: the radius that holds...
    float onTargetShare = 0.9f;     // ...this share of aims
    unsigned seed = 1;

    // The typical pace's figures (see TypicalHand).
    double reactSeconds = 0.25;     // seeing what happened: a break, a turn that ended
    double choiceSeconds = 0.4;     // choosing the next bottle among those in view (mean)
    double choiceSpread = 0.08;     // its standard deviation
    double aimedMin = 0.5;          // an aimed touch, the drag to the bottle and the tap on the
    double aimedMax = 1.0;          // fire button, uniform between these
    double correctionSeconds = 0.2; // a short corrective drag
    float fingerErrorMm = 1.5;      // where an aimed drag ends: this standard deviation per axis
    float overshoot = 0.08;         // an aimed drag goes this share too far on average...
    float overshootSpread = 0.06;   // ...give or take this
    float correctionShare = 0.2;    // a corrective drag's error per unit of its length
    float tremorMm = 0.1;           // and the least error of any drag
    float acceptMin = 0.5;          // fires once the crosshair looks within this share...
    float acceptMax = 1.6;          // ...to this share of the bottle's half size
    float seePixels = 3.0;          // how well the crosshair's place is seen, screen pixels at 720

    // "fast", "expert" (or "human"), "typical" or "idle"; nullopt for anything else.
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
    // field of view `fieldOfView` (degrees): `exact` under the fast and typical paces; under the
    // expert pace `exact` plus this target's error, kept until the next shot or another target.
    // `turn` is how far the view has to turn to it, degrees: a new target's reaction grows with it.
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

    std::mt19937& dice() { return dice_; }

private:
    Pace pace_;
    std::mt19937 dice_;
    engine::Ref<engine::GameObject> target_;
    ViewAngles error_{};          // this target's error, degrees
    float unit_ = 0.0f;           // degrees of error per unit of a draw, for this target
    std::optional<double> since_; // unscaled time the reaction started from
    double reaction_ = 0.0;
};

// The typical pace's finger: an ordinary player on a phone, at about 2 to 3 seconds a bottle.
//
// It sees only what is on the screen and remembers what it has seen (the opening view before a
// scope narrows it): with no bottle in mind it turns to look, in drags of most of a view's
// width. For each bottle it takes a reaction (0.25 s) and a choice (about 0.4 s), then an
// aimed touch of 0.5 to 1 s: a drag that ends off its mark, by an overshoot along the drag (8% on
// average, give or take 6%) and an error of 1.5 mm of finger in each direction, then short
// corrective drags (0.2 s to see, about 0.2 s to drag; their error grows with their length)
// until the crosshair looks on the bottle, then the tap on the fire button. What a finger's
// millimetre is on the screen: a phone of 400 pixels per inch, 1080 pixels high held sideways,
// scaled to the window's height, so 1.5 mm is 23.6 pixels on such a phone and 15.7 at 720.
class TypicalHand {
public:
    static constexpr float kPhonePixelsPerInch = 400.0f;
    static constexpr float kPhoneHeight = 1080.0f;
    // Screen pixels per millimetre of finger on a window `height` pixels high.
    static float PixelsPerMillimetre(int height);

    // Where an aimed drag from `from` to `to` ends: `primary` for the drag to a new bottle, else
    // a correction. `height` is the window's height.
    static glm::vec2 DragEnd(PaceKeeper& keeper, glm::vec2 from, glm::vec2 to, bool primary,
                             int height);
    // Seconds of the reaction and the choice before a new bottle's drag.
    static double ChoiceDelay(PaceKeeper& keeper);
    // Seconds an aimed touch takes, the drag and the tap together.
    static double AimedTouch(PaceKeeper& keeper);
    // The share of a bottle's half size within which this aim is good enough to fire.
    static float Acceptance(PaceKeeper& keeper);
    // How far off the crosshair looks, in units of the seeing error: one draw per axis.
    static float SeeingError(PaceKeeper& keeper);
};

} // namespace app
