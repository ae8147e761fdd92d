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
// This is the state machine; the finger is TouchDriver, what it looks at on the screen is
// SceneLookup, the aim is ViewTurn, AimRig and Ballistics, the safety of a shot LineOfFire, and
// what it keeps about the level under way PilotLevel.
// Depends on: engine (World, ui, Time), TouchDriver, SceneLookup, PilotLevel, LineOfFire,
// the game's weapon, referee, score and level classes (read only).
#pragma once

#include "app/Pace.h"
#include "app/PilotLevel.h"
#include "app/TouchDriver.h"
#include "engine/core/Engine.h"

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
    int lastLevel = 15;
    int weapon = 0; // 0 pistol, 1..3 rifles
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
    // The best bottle to shoot next and its aim, if any is safe to shoot.
    std::optional<std::pair<engine::GameObject*, BulletAim>> ChooseTarget(engine::World& world,
                                                                          const AimRig& rig);
    // Bottles still to break before the level is finished, by its rules.
    int BottlesStillNeeded() const;

    PilotOptions options_;
    LevelStarter startLevel_;
    std::FILE* out_;
    TouchDriver driver_;
    State state_ = State::GameStart;
    int framesInState_ = 0;
    double stateSince_ = 0.0; // unscaled
    PilotLevel level_;        // the level under way
    PaceKeeper pace_;
    std::vector<LevelResult> results_;
};

} // namespace app
