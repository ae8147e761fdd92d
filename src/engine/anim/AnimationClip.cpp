/*
 * Turns clip JSON into immutable, shared clip data and samples it at a given time. The field codec
 * sends a path to Load and an inline object to Parse; both go through ReadClip, which reads the
 * tracks and their keys and rejects bad input with its place in the file. The samplers rely on
 * what reading guarantees: a track has at least one key, its times do not go down, and its value
 * list runs parallel to its times. Data filled in by code and passed to FromData gets none of
 * these checks.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// Cuts at the first dot, not the last: "anim/rifle_shoot.clip.json" gives "rifle_shoot". With no
// slash, find_last_of returns npos and adding 1 wraps to 0, so the whole string is the name. A
// leading dot is not a cut, which would leave nothing.
std::string StemOf(const std::string& file) {
    std::string name = file.substr(file.find_last_of('/') + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

AnimatedProperty ReadProperty(const nlohmann::json& j, LoadContext& ctx) {
    std::string s;
    FieldCodec<std::string>::Read(j, s, ctx);
    if (s == "position") return AnimatedProperty::Position;
    if (s == "rotation") return AnimatedProperty::Rotation;
    if (s == "scale") return AnimatedProperty::Scale;
    if (s == "field_of_view") return AnimatedProperty::FieldOfView;
    // There is no return after this, so the function depends on Fail throwing.
    ctx.Fail("unknown property \"" + s + "\" (position, rotation, scale or field_of_view)");
}

void ReadTarget(const nlohmann::json& j, std::string& target, LoadContext& ctx) {
    FieldCodec<std::string>::Read(j, target, ctx);
    if (target.empty()) return;
    // These three tests rule out empty names in the path. The empty path itself was accepted
    // above, as it means the animated object.
    if (target.front() == '/' || target.back() == '/' || target.find("//") != std::string::npos)
        ctx.Fail(
            "a target is a path of names below the animated object, like \"Gun/Barrel\"; got \"" +
            target + "\"");
}

// Needs track.property to be set already, since it decides whether a value is one number or a
// vector and whether quaternions are made.
void ReadKeys(const nlohmann::json& j, AnimationTrack& track, LoadContext& ctx) {
    if (!j.is_array() || j.empty())
        codec::WrongType(j, "a non-empty array of [time, value] keys", ctx);
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope at(ctx, i);
        const nlohmann::json& key = j[i];
        if (!key.is_array() || key.size() != 2) codec::WrongType(key, "a key [time, value]", ctx);
        float time = 0.0f;
        {
            PathScope t(ctx, size_t{0});
            time = codec::Number(key[0], ctx);
            if (time < 0.0f)
                ctx.Fail("a key time is seconds from the clip's start, got " + key[0].dump());
            // Equal times are allowed and make a jump: with keys at 0, 0.5, 0.5 and 1, sampling at
            // 0.5 gives the second of the pair, and just before it nearly the first.
            if (!track.times.empty() && time < track.times.back())
                ctx.Fail("key times must not go down: " + key[0].dump() + " after " +
                         std::to_string(track.times.back()));
        }
        PathScope v(ctx, size_t{1});
        glm::vec3 value(0.0f);
        if (track.property == AnimatedProperty::FieldOfView) {
            value.x = codec::Number(key[1], ctx);
            if (value.x <= 0.0f || value.x >= 180.0f)
                ctx.Fail("a field of view is in degrees between 0 and 180, got " + key[1].dump());
        } else {
            value = codec::Vector<3>(key[1], ctx);
        }
        track.times.push_back(time);
        track.values.push_back(value);
        // Converted once here, so sampling needs no Euler maths. For rotation tracks this list has
        // the same indices as `times`; for the others it stays empty, and SampleRotation must not
        // be called on them.
        if (track.property == AnimatedProperty::Rotation)
            track.rotations.push_back(Transform::FromEuler(value));
    }
}

AnimationTrack ReadTrack(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::WrongType(j, "a track object", ctx);
    AnimationTrack track;
    auto property = j.find("property");
    // Read ahead of the member loop because the keys cannot be understood without it, and "keys"
    // may come first in the object.
    if (property == j.end()) ctx.Fail("a track needs its \"property\"");
    {
        PathScope at(ctx, "property");
        track.property = ReadProperty(*property, ctx);
    }
    for (const auto& [key, value] : j.items()) {
        PathScope at(ctx, key);
        if (key == "target")
            ReadTarget(value, track.target, ctx);
        else if (key == "keys")
            ReadKeys(value, track, ctx);
        else if (key != "property")
            ctx.Fail("unknown member \"" + key + "\" of a track");
    }
    // Catches a track with no "keys" member at all. ReadClip and Locate call front() or back() on
    // the times, which is undefined on an empty vector.
    if (track.times.empty()) ctx.Fail("a track needs its \"keys\"");
    return track;
}

AnimationClipData ReadClip(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::WrongType(j, "a clip object", ctx);
    AnimationClipData clip;
    // Tells a length written as 0 from one left out; only the missing one is derived from the
    // keys.
    bool haveLength = false;
    for (const auto& [key, value] : j.items()) {
        PathScope at(ctx, key);
        if (key == "name") {
            FieldCodec<std::string>::Read(value, clip.name, ctx);
        } else if (key == "length") {
            clip.length = codec::Number(value, ctx);
            if (clip.length < 0.0f) ctx.Fail("a clip's length is seconds, got " + value.dump());
            haveLength = true;
        } else if (key == "loop") {
            FieldCodec<bool>::Read(value, clip.loop, ctx);
        } else if (key == "tracks") {
            if (!value.is_array()) codec::WrongType(value, "an array of tracks", ctx);
            for (size_t i = 0; i < value.size(); ++i) {
                PathScope track(ctx, i);
                AnimationTrack t = ReadTrack(value[i], ctx);
                // Two tracks for the same property of the same target would both write it, and the
                // result would hang on their order.
                for (const AnimationTrack& other : clip.tracks)
                    if (other.target == t.target && other.property == t.property)
                        ctx.Fail(std::string("a second track for the ") + PropertyName(t.property) +
                                 " of \"" + t.target + "\"");
                clip.tracks.push_back(std::move(t));
            }
        } else {
            ctx.Fail("unknown member \"" + key + "\" of a clip");
        }
    }
    // The length must cover the last key. With a last key at 0.8 s, a missing length becomes 0.8,
    // a length of 1.0 leaves a hold of 0.2 s, and 0.5 is an error. A clip without tracks or length
    // gets 0.
    float lastKey = 0.0f;
    for (const AnimationTrack& t : clip.tracks)
        lastKey = std::max(lastKey, t.times.back());
    if (!haveLength) {
        clip.length = lastKey;
    } else if (clip.length < lastKey) {
        PathScope at(ctx, "length");
        ctx.Fail("the clip is " + std::to_string(clip.length) + " s long but has a key at " +
                 std::to_string(lastKey) + " s");
    }
    return clip;
}

// Index of the key at or before `time` and the fraction of the way to the next one.
std::pair<size_t, float> Locate(const std::vector<float>& times, float time) {
    // Both ends return a fraction of 0, which tells the samplers to read one key only; the last
    // key has no next one. In between, times 0, 0.5 and 1 at 0.75 give next = 2, at = 1 and (0.75
    // - 0.5) / 0.5 = 0.5.
    if (time <= times.front()) return {0, 0.0f};
    if (time >= times.back()) return {times.size() - 1, 0.0f};
    const size_t next =
        static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    const size_t at = next - 1;
    const float span = times[next] - times[at];
    return {at, span > 0.0f ? (time - times[at]) / span : 1.0f};
}

} // namespace

const char* PropertyName(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::Position:
        return "position";
    case AnimatedProperty::Rotation:
        return "rotation";
    case AnimatedProperty::Scale:
        return "scale";
    case AnimatedProperty::FieldOfView:
        return "field_of_view";
    }
    return "?";
}

glm::vec3 AnimationTrack::SampleVector(float time) const {
    const auto [at, f] = Locate(times, time);
    // More than a shortcut: at the last key, values[at + 1] would be past the end.
    if (f == 0.0f) return values[at];
    return glm::mix(values[at], values[at + 1], f);
}

glm::quat AnimationTrack::SampleRotation(float time) const {
    const auto [at, f] = Locate(times, time);
    if (f == 0.0f) return rotations[at];
    // Slerp takes the shorter way round, so keys of 0 and 270 degrees about one axis turn 90
    // degrees backwards. Normalizing removes the rounding error in the quaternion's length.
    return glm::normalize(glm::slerp(rotations[at], rotations[at + 1], f));
}

// With a length of 2, a looping clip maps 5 s to 1 and -0.5 s to 1.5, because fmod keeps the sign
// of its first argument. A looping clip of length 0 takes the clamp instead, as fmod by zero gives
// NaN.
float AnimationClipData::LocalTime(float seconds) const {
    if (loop && length > 0.0f) {
        const float t = std::fmod(seconds, length);
        return t < 0.0f ? t + length : t;
    }
    return std::clamp(seconds, 0.0f, length);
}

const std::string& AnimationClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

// The data is const from here on, so handles can share it. Equality of clips compares this
// pointer: two clips built from equal data are still different.
AnimationClip AnimationClip::FromData(AnimationClipData data) {
    AnimationClip clip;
    clip.data_ = std::make_shared<const AnimationClipData>(std::move(data));
    return clip;
}

AnimationClip AnimationClip::Parse(const nlohmann::json& j, LoadContext& ctx) {
    return FromData(ReadClip(j, ctx));
}

AnimationClip AnimationClip::Load(const std::string& relativePath) {
    return SceneLoader::LoadOnce<AnimationClip>(relativePath,
                                                [&](const nlohmann::json& j, LoadContext& ctx) {
                                                    // The file and the default name are filled in before
                                                    // FromData makes the data const. Parse does neither,
                                                    // so an inline clip without a name stays nameless.
                                                    AnimationClipData data = ReadClip(j, ctx);
                                                    data.file = relativePath;
                                                    if (data.name.empty())
                                                        data.name = StemOf(relativePath);
                                                    return FromData(std::move(data));
                                                });
}

void FieldCodec<AnimationClip>::Read(const nlohmann::json& j, AnimationClip& out,
                                     LoadContext& ctx) {
    if (j.is_null()) {
        out = AnimationClip();
    } else if (j.is_string()) {
        const std::string path = j.get<std::string>();
        ctx.AssetPath(path);
        try {
            out = AnimationClip::Load(path);
        } catch (const LoadError& e) {
            // Reported again through this context, so the message also carries the place that
            // refers to the clip file.
            ctx.Fail(std::string("clip ") + e.what());
        }
    } else {
        out = AnimationClip::Parse(j, ctx);
    }
}

} // namespace engine
