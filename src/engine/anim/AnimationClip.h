// AnimationClip: key-framed motion of an object and its descendants, read from
// assets/anim/*.clip.json (format: docs/animation-format.md) and shared by every component that
// names the same file. Each track animates one property of one target below the animated object
// ("" the object itself, "Gun/Barrel" a descendant): local position, local rotation (keys in
// Euler degrees, interpolated as quaternions), local scale, or a Camera's field of view. Values
// between keys are linear; before the first key the first value holds, after the last the last.
// Depends on: core (FieldCodec, Transform), GLM.
#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale, FieldOfView };

// The file name of a property ("position", "rotation", "scale", "field_of_view").
const char* PropertyName(AnimatedProperty property);

struct AnimationTrack {
    std::string target; // path of names below the animated object; "" is the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    std::vector<float> times;         // seconds, rising
    std::vector<glm::vec3> values;    // position and scale: the vector; field of view: x, degrees
    std::vector<glm::quat> rotations; // rotation keys, made from the Euler degrees of the file

    glm::vec3 SampleVector(float time) const;
    glm::quat SampleRotation(float time) const;
    float SampleNumber(float time) const { return SampleVector(time).x; }
};

struct AnimationClipData {
    std::string file;    // the file it came from; empty when inline or made in code
    std::string name;    // clips are played by this name ("Shoot"); default: the file's stem
    float length = 0.0f; // seconds; default: the time of the last key
    bool loop = false;   // starts over at its end; otherwise holds its last pose and ends
    std::vector<AnimationTrack> tracks;

    // The time inside the clip for `seconds` since it started: wrapped when looping, else
    // clamped to the clip.
    float LocalTime(float seconds) const;
};

class AnimationClip {
public:
    AnimationClip() = default;
    // Loads (once) a clip file relative to the asset folder. Throws LoadError.
    static AnimationClip Load(const std::string& relativePath);
    // Reads a clip from its JSON (a file's content or an inline entry). Throws LoadError.
    static AnimationClip Parse(const nlohmann::json& j, LoadContext& ctx);
    static AnimationClip FromData(AnimationClipData data);

    bool valid() const { return data_ != nullptr; }
    const AnimationClipData* data() const { return data_.get(); }
    const AnimationClipData* operator->() const { return data_.get(); }
    const std::string& name() const;
    float length() const { return data_ ? data_->length : 0.0f; }
    bool operator==(const AnimationClip& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const AnimationClipData> data_;
};

// A clip field is written as its file path ("anim/rifle_shoot.clip.json"), inline as the clip
// object itself, or null for none.
template <> struct FieldCodec<AnimationClip> {
    static void Read(const nlohmann::json& j, AnimationClip& out, LoadContext& ctx);
};

} // namespace engine
