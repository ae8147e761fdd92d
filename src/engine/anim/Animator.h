// Animator: runs an AnimatorController on its object. Behaviours set its boolean parameters; at
// each evaluation (once a frame, in scaled time, so a time scale of 0 freezes the pose) the
// current state's time moves on, the transitions are checked in the controller's order and the
// first that holds is taken (one per evaluation, no blending), and the state's clip is applied.
// A transition from "any" state never re-enters the state it leads to, so a parameter that stays
// true does not restart that state's clip. Entering a state puts back the rest value of every
// property that the new state's clip leaves alone (the rest values are those from before the
// first evaluation). Parameters and state are kept while the object is inactive.
//   { "type": "Animator", "controller": "anim/camera_zoom.controller.json" }
// Depends on: AnimatorController, PoseBinder, core.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PoseBinder;

class Animator : public Component {
public:
    Animator();
    ~Animator() override;

    const AnimatorController& controller() const { return controller_; }
    // Sets the controller: parameters take their defaults and the default state is entered.
    void SetController(const AnimatorController& controller);

    // Unknown parameter names are reported in the log (once per name) and change nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // The current state's name; empty with no controller.
    const std::string& currentState() const;
    bool IsInState(std::string_view name) const { return currentState() == name; }
    // Seconds of clip time played in the current state (its speed applied).
    float stateTime() const { return stateTime_; }

    // Moves the state machine on by `seconds` of game time and applies the pose. The animation
    // system calls this once a frame while the animator is active and enabled.
    void Evaluate(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    int FindParameter(std::string_view name) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    void CheckTransitions();
    void EnterState(int state);
    void BindAll();

    AnimatorController controller_;
    std::vector<char> params_;
    int state_ = -1;
    float stateTime_ = 0.0f;
    bool bound_ = false;
    std::unique_ptr<PoseBinder> pose_;
    mutable std::vector<std::string> reported_; // unknown parameter names already logged
};

} // namespace engine
