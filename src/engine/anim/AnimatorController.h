// AnimatorController: a state machine of animation states driven by boolean parameters, read
// from assets/anim/*.controller.json (format: docs/animation-format.md) and shared by every
// Animator that names the same file. Each state plays a clip (or none) at a speed; transitions
// lead from a state, or from any state, to another when all their conditions hold and, if they
// have one, once the state has played the given fraction of its clip.
// Depends on: AnimationClip, core (FieldCodec).
#pragma once

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorState {
    std::string name;
    AnimationClip clip; // may be empty: the state holds the rest pose
    float speed = 1.0f; // clip seconds per second of game time
};

struct AnimatorCondition {
    int parameter = 0; // index into the controller's parameters
    bool value = true; // the transition needs the parameter to equal this
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState; // a state index, or any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime; // fraction of the from-state's clip that must have played
};

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorControllerData {
    std::string file; // the file it came from; empty when inline
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions; // checked in this order

    int FindState(std::string_view name) const;     // -1 when there is none
    int FindParameter(std::string_view name) const; // -1 when there is none
};

class AnimatorController {
public:
    AnimatorController() = default;
    // Loads (once) a controller file relative to the asset folder. Throws LoadError naming the
    // file, the JSON path and the reason.
    static AnimatorController Load(const std::string& relativePath);
    static AnimatorController Parse(const nlohmann::json& j, LoadContext& ctx);

    bool valid() const { return data_ != nullptr; }
    const AnimatorControllerData* data() const { return data_.get(); }
    const AnimatorControllerData* operator->() const { return data_.get(); }
    const std::string& file() const;
    bool operator==(const AnimatorController& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const AnimatorControllerData> data_;
};

// A controller field is written as its file path ("anim/camera_zoom.controller.json"), inline as
// the controller object itself, or null for none.
template <> struct FieldCodec<AnimatorController> {
    static void Read(const nlohmann::json& j, AnimatorController& out, LoadContext& ctx);
};

} // namespace engine
