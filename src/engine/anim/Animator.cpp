/*
 * Steps a state machine and poses the object from the current state's clip. Evaluate drives it: it
 * binds all clips on first use, advances the state's clock, lets CheckTransitions enter at most
 * one new state, then applies the clip of whichever state is current. Parameters set between
 * evaluations therefore take effect at the next one.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/internal/PoseBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animator::Animator() = default;
Animator::~Animator() = default;

// Drops everything tied to the old controller, the binder included, so the next Evaluate takes
// rest values afresh from the pose the object has then. Without a valid controller the state stays
// -1, which makes Evaluate do nothing.
void Animator::SetController(const AnimatorController& controller) {
    controller_ = controller;
    params_.clear();
    state_ = -1;
    stateTime_ = 0.0f;
    bound_ = false;
    pose_.reset();
    if (!controller_.valid()) return;
    // Filled in the controller's order, so one parameter index serves both lists.
    for (const AnimatorParameter& p : controller_->parameters)
        params_.push_back(p.defaultValue);
    state_ = controller_->defaultState;
}

int Animator::FindParameter(std::string_view name) const {
    const int index = controller_.valid() ? controller_->FindParameter(name) : -1;
    if (index < 0 && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.emplace_back(name);
        Log::Warn(logtag::kAnim, "the animator of \"" + gameObject().name() +
                                     "\" has no parameter \"" + std::string(name) + "\"");
    }
    return index;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (const int i = FindParameter(name); i >= 0) params_[static_cast<size_t>(i)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindParameter(name);
    return i >= 0 && params_[static_cast<size_t>(i)];
}

// Unlike GetBool, this asks the controller directly, so an unknown name is not logged.
bool Animator::HasParameter(std::string_view name) const {
    return controller_.valid() && controller_->FindParameter(name) >= 0;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return state_ >= 0 ? controller_->states[static_cast<size_t>(state_)].name : none;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.exitTime) return true;
    const AnimationClip& clip = controller_->states[static_cast<size_t>(state_)].clip;
    const float length = clip.length();
    // Returning here also keeps an empty clip from being dereferenced below.
    if (length <= 0.0f) return true; // a state without a clip is over at once
    const float played = stateTime_ / length;
    // A looping clip reaches an exit time below 1 once in every round.
    if (clip->loop && *t.exitTime < 1.0f)
        return played >= 0.0f && played - std::floor(played) >= *t.exitTime;
    // Reached by clips that do not loop and by exit times of 1 or more, which count whole rounds.
    // In the looping case above, 3.6 s of a 2 s clip is 1.8 rounds; the fraction 0.8 passes an
    // exit time of 0.75.
    return played >= *t.exitTime;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    return std::all_of(
        t.conditions.begin(), t.conditions.end(), [this](const AnimatorCondition& c) {
            return static_cast<bool>(params_[static_cast<size_t>(c.parameter)]) == c.value;
        });
}

void Animator::CheckTransitions() {
    for (const AnimatorTransition& t : controller_->transitions) {
        // Skips a transition from any state that leads to the current one, and an ordinary one
        // that starts elsewhere.
        if (t.from == AnimatorTransition::kAnyState ? t.to == state_ : t.from != state_) continue;
        if (!ConditionsHold(t) || !ExitTimeReached(t)) continue;
        EnterState(t.to);
        return;
    }
}

// Needs pose_ to exist, which holds because Evaluate binds before it checks transitions.
void Animator::EnterState(int state) {
    state_ = state;
    stateTime_ = 0.0f;
    pose_->RestoreExcept(controller_->states[static_cast<size_t>(state_)].clip);
}

// Binds the clips of all states before the first pose is written; binding later would record an
// already animated value as the rest value.
void Animator::BindAll() {
    pose_ = std::make_unique<PoseBinder>(gameObject());
    for (const AnimatorState& s : controller_->states)
        pose_->Bind(s.clip);
    bound_ = true;
}

void Animator::Evaluate(float seconds) {
    if (state_ < 0) return;
    if (!bound_) BindAll();
    // Time moves on before the transitions are checked, so an exit time is met in the frame that
    // reaches it; a newly entered state is then posed at time 0.
    stateTime_ += seconds * controller_->states[static_cast<size_t>(state_)].speed;
    CheckTransitions();
    pose_->Apply(controller_->states[static_cast<size_t>(state_)].clip, stateTime_);
}

void Animator::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Add(*this);
}

void Animator::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Remove(*this);
}

} // namespace engine
