// Pilot: the autoplay player (--autoplay). It plays levels through the game's own input only —
// touch drags that turn the view and taps on buttons — and never writes game state; it reads the
// scene to decide, as a player looks at the screen.
//
// Per level: start it the way level selection does (the --level shortcut's path), tap the start
// message away, zoom in with a rifle's scope, then break bottles until the result panel opens:
// pick the bottle that needs the least turn, aim so that the bullet's predicted flight passes
// through it, and fire only when no person is in the shot ray (which loses the level at once)
// or in the bullet's path. Then read the outcome, print one line, and go on with the result
// panel's next-level button (or the shortcut path after a loss).
//
// The aiming arithmetic here is Touch_ScreenMove's, inverted: a drag of dx pixels turns the view
// by dx * 200 / W degrees of yaw, and dy pixels by -dy * 90 / H degrees of pitch, measured from
// where the finger went down.
// Depends on: engine (Input, Physics, World, ui, Time, Log), InputScript (TouchDriver),
// the game's view, weapon, referee and level classes (read only).
#pragma once

#include "app/InputScript.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <cstdio>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Collider;
class GameObject;
class Template;
class World;
} // namespace engine

namespace game {
class Touch_ScreenMove;
} // namespace game

namespace app {

// The touch-turned view's angles, degrees: yaw (positive turns right), pitch (positive looks
// down), as Touch_ScreenMove keeps them in xAngle and yAngle.
struct ViewAngles {
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// The view's forward direction at `a`, and the angles that look along a direction.
glm::vec3 ForwardOf(ViewAngles a);
ViewAngles AnglesOf(const glm::vec3& direction);
bool WithinLimits(ViewAngles a);
ViewAngles ClampToLimits(ViewAngles a);

struct DragPlan {
    glm::vec2 from{0.0f}, to{0.0f};
};
// The drag that turns the view from `current` towards `target` (held within the view's limits)
// on a width x height screen. It lies inside the screen and above its bottom quarter (where a
// finger does not turn the view), and starts and ends off buttons when `world` is given and
// there is room. A turn too large for one drag is cut short: plan again from where it ends.
DragPlan PlanTurn(ViewAngles current, ViewAngles target, int width, int height,
                  const engine::World* world = nullptr);
// Where a drag leaves the view (Touch_ScreenMove's arithmetic, forwards); `atTouch` is the view
// when the finger went down.
ViewAngles AnglesAfterDrag(ViewAngles atTouch, glm::vec2 from, glm::vec2 to, int width, int height);

struct Pose {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
};

// The player's aiming rig as the scene holds it: the view that turns by touch, the weapon holder
// whose position and forward axis are the shot ray, and the muzzle that bullets leave from.
class AimRig {
public:
    // The active Touch_ScreenMove, with the PlayerTendency holder and its muzzle below it (or,
    // in a scene without the weapon, a child "GunAndHands", else the view itself). Null if
    // there is no view.
    static std::optional<AimRig> Find(const engine::World& world);

    ViewAngles angles() const;
    game::Touch_ScreenMove* view() const;
    // The shot ray and the muzzle if the view were turned to `a` (the muzzle: the holder when
    // the weapon names none).
    Pose ShotRayAt(ViewAngles a) const;
    Pose MuzzleAt(ViewAngles a) const;
    // The muzzle's placement in the view's frame: changes while a weapon clip moves the model.
    glm::mat4 MuzzleInView() const;
    engine::GameObject* holder() const { return holder_.Get(); }

private:
    Pose Turned(const engine::GameObject& object, ViewAngles a) const;

    engine::Ref<game::Touch_ScreenMove> view_;
    engine::Ref<engine::GameObject> holder_;
    engine::Ref<engine::GameObject> muzzle_;
};

// The angles that point the shot ray through `point`.
ViewAngles AimShotRayAt(const AimRig& rig, const glm::vec3& point);

// How the player's bullet flies: pushed off the muzzle for one physics step, then falling under
// gravity and slowed by drag, step by step as the physics world moves it.
struct Ballistics {
    float speed = 60.0f;     // metres per second off the muzzle
    glm::vec3 gravity{0.0f}; // metres per second squared acting on it
    float drag = 0.0f;       // per second
    float step = 0.02f;      // seconds per physics step
    float lifetime = 10.0f;  // seconds before it is removed

    // From the bullet template's rigid body (mass, gravity, drag), the push of PlayerTendency and
    // the physics settings; a template without a rigid body flies straight at the push's speed
    // for a mass of 1.
    static Ballistics ForBullet(const engine::Template& bullet);
};

struct Flight {
    std::vector<glm::vec3> path; // the bullet's position after each physics step, from the muzzle
    float miss = 0.0f;           // closest approach to the target, metres
    size_t closest = 0;          // index in `path` of the closest approach
    float seconds = 0.0f;        // flight time to the closest approach
};
Flight PredictFlight(const Pose& muzzle, const Ballistics& b, const glm::vec3& target);

struct BulletAim {
    ViewAngles angles;
    Flight flight;
};
// The angles whose predicted flight passes through `point`, found by correcting the aim with the
// flight's own miss a few times.
BulletAim AimBulletAt(const AimRig& rig, const Ballistics& b, const glm::vec3& point);

// Whether a shot with the view at `a` is safe: no person ("Enemybody", "Enemyhead") is the first
// thing the game's shot ray strikes or passes within `margin` metres of that ray before it, and
// no person or stone ("StoneMate") lies on the bullet's path to `target` (null: the flight is
// not checked).
enum class FireCheck { Clear, PersonOnRay, PersonNearRay, PersonInFlight, StoneInFlight };
FireCheck CheckLineOfFire(const AimRig& rig, ViewAngles a, const Flight* flight,
                          const engine::GameObject* target, float margin = 0.15f);
const char* Describe(FireCheck check);
bool IsPerson(const engine::GameObject& object);

// The world centre of an object's collider (its own or its first child's), else its position.
glm::vec3 AimPointOf(const engine::GameObject& object);

// The active, pressable button bound to Class.Operation, or null (the start message's button).
engine::Button* FindButtonBoundTo(const engine::World& world, std::string_view className,
                                  std::string_view operation);
// The active button on an object that carries a behaviour of that class, or null (the scope
// button, whose behaviour listens to its own button).
engine::Button* FindButtonWithBehaviour(const engine::World& world, std::string_view className);

struct PilotOptions {
    int firstLevel = 1;
    int lastLevel = 15;
    int weapon = 0; // 0 pistol, 1..3 rifles
};

struct LevelResult {
    int level = 0;
    bool finished = false;
    std::string reason;   // why it was lost, as the result panel shows it
    float seconds = 0.0f; // game time from the level's start to its outcome
    int bullets = 0;
};

class Pilot : public engine::System {
public:
    // Starts a level the way level selection does; the pilot calls it once the game has started
    // and whenever the result panel's button does not lead to the next level.
    using LevelStarter = std::function<void(int level)>;

    Pilot(PilotOptions options, LevelStarter startLevel, std::FILE* out = stdout);

    void BeginFrame() override;
    void SceneLoaded(const std::string& name) override;

    bool done() const { return state_ == State::Done; }
    // The run ends before the pilot did (--frames, --seconds, a closed window): the level under
    // way counts as lost for `reason`, and the summary is printed.
    void FinishEarly(const std::string& reason);
    const std::vector<LevelResult>& results() const { return results_; }
    int finishedCount() const;
    // 0 when every requested level was finished, else 1.
    int exitStatus() const;

    // Seconds of unscaled time a level may take before the pilot gives it up.
    double levelTimeout = 300.0;
    // Seconds a drag that turns the view lasts.
    double dragSeconds = 0.05;

private:
    enum class State { GameStart, Loading, Intro, Zoom, Play, Result, Done };
    struct Shot {
        engine::Ref<engine::GameObject> bottle;
        double due = 0.0; // scaled time by which it should have broken
    };
    struct Miss {
        engine::Ref<engine::GameObject> bottle;
        int count = 0;
    };

    void Enter(State state);
    // Starts a level through the level starter, or with a tap on the result panel's next-level
    // button when one is given.
    void StartLevel(int level, const engine::Button* nextButton = nullptr);
    void NextLevel(engine::World& world, bool finished);
    void StepLoading(engine::World& world);
    void StepIntro(engine::World& world);
    void StepZoom(engine::World& world);
    void StepPlay(engine::World& world);
    void StepResult(engine::World& world);
    bool ResultPanelOpen(const engine::World& world) const;
    void RecordResult(const engine::World& world);
    void Report(const LevelResult& result);
    void Finish();
    void Tap(const engine::Button& button);
    void ForgetBrokenShots();
    bool IsPending(const engine::GameObject& bottle) const;
    int MissesOf(const engine::GameObject& bottle) const;
    void CountMiss(engine::GameObject& bottle);
    // The best bottle to shoot next and its aim, if any is safe to shoot.
    std::optional<std::pair<engine::GameObject*, BulletAim>> ChooseTarget(engine::World& world,
                                                                          const AimRig& rig);
    bool WeaponSettled(const AimRig& rig);
    // Bottles still to break before the level is finished, by its rules.
    int BottlesStillNeeded() const;

    PilotOptions options_;
    LevelStarter startLevel_;
    std::FILE* out_;
    TouchDriver driver_;
    State state_ = State::GameStart;
    int level_ = 0;
    int framesInState_ = 0;
    double stateSince_ = 0.0;    // unscaled
    double levelSince_ = 0.0;    // unscaled
    bool sceneLoaded_ = false;   // the gameplay scene arrived since the level was started
    bool viaNextButton_ = false; // the level was started with the next-level button
    double startTapped_ = -1.0;  // unscaled time of the last tap on the start message
    bool zoomTapped_ = false;
    int cooldownFrames_ = 0;
    double lastShotAt_ = -1.0; // unscaled
    bool haveMuzzle_ = false;
    glm::mat4 lastMuzzle_{1.0f};
    int stableFrames_ = 0;
    int aimAttempts_ = 0;
    engine::Ref<engine::GameObject> aimedAt_;
    std::optional<Ballistics> ballistics_;
    std::vector<Shot> shots_;
    std::vector<Miss> misses_;
    std::vector<LevelResult> results_;
};

} // namespace app
