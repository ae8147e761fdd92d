// Pilot: the autoplay player (--autoplay). It plays levels through the game's own input only —
// touch drags that turn the view and taps on buttons — and never writes game state; it reads the
// scene to decide, as a player looks at the screen.
//
// From the main menu it goes the player's way (MenuRoute): past the loading screen, Play, the
// weapon carousel to the weapon wanted, select, and the level's button in level selection. A
// level that level selection shows locked, or a main-menu scene without the menus, is started
// the way --level starts one (the level starter). Per level: tap the start message away, zoom
// in with a rifle's scope, then break bottles until the result panel opens: pick the bottle
// that needs the least turn, aim so that the bullet's predicted flight passes through it, and
// fire only when no person is in the shot ray (which loses the level at once) or in the
// bullet's path. Then read the outcome, print one line, and go on with the result panel's
// next-level button, or after a loss back to the main menu and through the menus again. A
// full-screen advert is closed with its "btnAdClose" whenever that button can be pressed.
//
// This is the state machine; the finger is TouchDriver, what it looks at on the screen is
// SceneLookup, the way through the menus MenuRoute, the aim is ViewTurn, AimRig and Ballistics,
// the safety of a shot LineOfFire, and what it keeps about the level under way PilotLevel.
// Depends on: engine (World, ui, Time, Log), TouchDriver, SceneLookup, MenuRoute, PilotLevel,
// LineOfFire, the game's weapon table, referee, score, level and progress classes (read only).
#pragma once

#include "app/MenuRoute.h"
#include "app/Pace.h"
#include "app/PilotLevel.h"
#include "app/TouchDriver.h"
#include "engine/core/Engine.h"
#include "progress/PPs.h"

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Button;
class GameObject;
class World;
} // namespace engine

namespace app {

struct PilotOptions {
    int firstLevel = 1;
    int lastLevel = game::PPs::TOTAL_LEVEL;
    int weapon = 0; // as the weapon table numbers them: 0 pistol, 1..3 rifles
    int rounds = 1; // the range is played this many times over, one round after the other
    Pace pace;      // how quickly and how well it aims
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
    // Starts a level the way --level does; the pilot calls it for a level that level selection
    // shows locked, in a main-menu scene without the menus, and whenever the result panel's
    // button does not lead to the next level.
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
    // The levels asked for: the range times the rounds.
    int requested() const;
    // 0 when every requested level was finished, else 1.
    int exitStatus() const;

    // Seconds of unscaled time a level may take before the pilot gives it up.
    double levelTimeout = 300.0;
    // Seconds, of game time and of real time both, a level's scene may take to load.
    double loadTimeout = 30.0;
    // Seconds a drag that turns the view lasts.
    double dragSeconds = 0.05;

private:
    enum class State { GameStart, Menus, Loading, Intro, Zoom, Play, Result, Done };

    void Enter(State state);
    // Starts a level: through the menus (`menuShowing`: the main menu is loaded now), with a tap
    // on the result panel's next-level button, or through the level starter.
    void StartThroughMenus(int level, bool menuShowing);
    void StartWithButton(const engine::World& world, int level, const engine::Button& nextButton);
    void StartDirectly(int level);
    void Fresh(int level, PilotLevel::Way way);
    void NextLevel(engine::World& world, bool finished);
    // Closes a full-screen advert; true while one is showing (nothing else is done then).
    bool HandleAdvert(engine::World& world);
    void StepMenus(engine::World& world);
    void KeepToTheClock();
    static bool LoadKeepsToFrames();
    void StepLoading(engine::World& world);
    void StepIntro(engine::World& world);
    void StepZoom(engine::World& world);
    void StepPlay(engine::World& world);
    void StepResult(engine::World& world);
    bool ResultPanelOpen(const engine::World& world) const;
    void RecordResult(const engine::World& world);
    void Report(const LevelResult& result);
    void Finish();
    // Taps the button where a finger can press it; false while it is covered or not pressable.
    bool Tap(const engine::World& world, const engine::Button& button);
    // The best bottle to shoot next and its aim, if any is safe to shoot: `prefer` when it is
    // one, and, with `seenOnly`, among the bottles the typical hand has seen.
    std::optional<std::pair<engine::GameObject*, BulletAim>>
    ChooseTarget(engine::World& world, const AimRig& rig,
                 const engine::GameObject* prefer = nullptr, bool seenOnly = false);
    // The typical pace: what is on the screen now is remembered; then one step of its hand.
    void LookAtScreen(const engine::World& world, const AimRig& rig);
    void StepTypical(engine::World& world, const AimRig& rig, const engine::Button& fire);
    // No bottle in mind: a drag of most of a view's width to look further along.
    void LookFurther(const engine::World& world, const AimRig& rig);
    // Bottles still to break before the level is finished, by its rules.
    int BottlesStillNeeded() const;

    PilotOptions options_;
    LevelStarter startLevel_;
    std::FILE* out_;
    TouchDriver driver_;
    State state_ = State::GameStart;
    int framesInState_ = 0;
    double stateSince_ = 0.0; // unscaled
    std::chrono::steady_clock::time_point stateSinceWall_;
    std::optional<std::chrono::steady_clock::time_point> lastFrameWall_;
    PilotLevel level_;   // the level under way
    bool menus_ = false; // the main-menu scene has its menus
    MenuRoute route_;
    PaceKeeper pace_;
    std::vector<LevelResult> results_;
    int roundsDone_ = 0;
};

} // namespace app
