/*
 * Maps clip tracks to the transforms and cameras they drive, and writes or restores their values.
 * BindingsFor resolves a clip once into a list of indices parallel to its tracks, and the bindings
 * behind those indices are shared by all clips that animate the same target and property. Apply
 * samples through that list; RestoreExcept uses it to find what a clip leaves alone. Indices stay
 * valid because bindings are only ever appended.
 */
#include "engine/anim/internal/PoseBinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace engine {

// The returned reference points into clips_, so it holds only until another clip is added; callers
// use it before binding anything else.
const PoseBinder::ClipBindings& PoseBinder::BindingsFor(const AnimationClip& clip) {
    for (const ClipBindings& c : clips_)
        if (c.clip == clip) return c;
    ClipBindings added{clip, {}};
    for (const AnimationTrack& track : clip->tracks)
        added.trackBinding.push_back(BindTrack(clip, track));
    clips_.push_back(std::move(added));
    return clips_.back();
}

// Returns the index of the binding, or -1 when the target or its camera is not found. The first
// clip to use a target and property fixes the rest value; later clips reuse it.
int PoseBinder::BindTrack(const AnimationClip& clip, const AnimationTrack& track) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].target == track.target && bindings_[i].property == track.property)
            return bindings_[i].bound ? static_cast<int>(i) : -1;

    Binding b{track.target, track.property, {}, {}};
    GameObject* object = track.target.empty() ? &root_ : root_.FindChild(track.target);
    const std::string where = "clip \"" + clip.name() + "\" on \"" + root_.name() + "\": ";
    if (!object) {
        Log::Warn(logtag::kAnim,
                  where + "no object \"" + track.target + "\" below it; track skipped");
    } else if (track.property == AnimatedProperty::FieldOfView) {
        if (Camera* camera = object->GetComponent<Camera>()) {
            b.object = object;
            b.camera = camera;
            // A field of view is a single number and is kept in x, where Restore reads it.
            b.restVector.x = camera->fieldOfView;
            b.bound = true;
        } else {
            Log::Warn(logtag::kAnim,
                      where + "\"" + object->name() + "\" has no Camera for field_of_view");
        }
    } else {
        b.object = object;
        const Transform& t = object->transform();
        // A rotation binding also stores the position here, but Restore uses only its rotation.
        b.restVector =
            track.property == AnimatedProperty::Scale ? t.localScale() : t.localPosition();
        b.restRotation = t.localRotation();
        b.bound = true;
    }
    // Failed bindings are stored too, so another clip with the same track gets -1 without a second
    // warning.
    bindings_.push_back(std::move(b));
    return bindings_.back().bound ? static_cast<int>(bindings_.size() - 1) : -1;
}

void PoseBinder::Write(Binding& b, const AnimationTrack& track, float time) {
    switch (b.property) {
    case AnimatedProperty::FieldOfView:
        // The reference gives null once the camera is gone, and the write is skipped; the object
        // cases below do the same.
        if (Camera* camera = b.camera.Get()) camera->fieldOfView = track.SampleNumber(time);
        return;
    case AnimatedProperty::Position:
        if (GameObject* o = b.object.Get())
            o->transform().SetLocalPosition(track.SampleVector(time));
        return;
    case AnimatedProperty::Rotation:
        if (GameObject* o = b.object.Get())
            o->transform().SetLocalRotation(track.SampleRotation(time));
        return;
    case AnimatedProperty::Scale:
        if (GameObject* o = b.object.Get()) o->transform().SetLocalScale(track.SampleVector(time));
        return;
    }
}

void PoseBinder::Restore(Binding& b) {
    if (!b.bound) return;
    switch (b.property) {
    case AnimatedProperty::FieldOfView:
        if (Camera* camera = b.camera.Get()) camera->fieldOfView = b.restVector.x;
        return;
    case AnimatedProperty::Position:
        if (GameObject* o = b.object.Get()) o->transform().SetLocalPosition(b.restVector);
        return;
    case AnimatedProperty::Rotation:
        if (GameObject* o = b.object.Get()) o->transform().SetLocalRotation(b.restRotation);
        return;
    case AnimatedProperty::Scale:
        if (GameObject* o = b.object.Get()) o->transform().SetLocalScale(b.restVector);
        return;
    }
}

void PoseBinder::Bind(const AnimationClip& clip) {
    if (clip.valid()) BindingsFor(clip);
}

void PoseBinder::Apply(const AnimationClip& clip, float seconds) {
    if (!clip.valid()) return;
    const ClipBindings& c = BindingsFor(clip);
    // Converted once, so all tracks are sampled at the same moment of the clip.
    const float time = clip->LocalTime(seconds);
    for (size_t i = 0; i < clip->tracks.size(); ++i)
        if (const int b = c.trackBinding[i]; b >= 0)
            Write(bindings_[static_cast<size_t>(b)], clip->tracks[i], time);
}

// With bindings 0, 1 and 2 and a clip whose tracks map to {1, -1}, only 1 is marked, so 0 and 2 go
// back to rest. An empty clip marks nothing, and everything is restored.
void PoseBinder::RestoreExcept(const AnimationClip& clip) {
    const std::vector<int> none;
    const std::vector<int>& used = clip.valid() ? BindingsFor(clip).trackBinding : none;
    // Sized after BindingsFor has run, because that call may append bindings and the indices in
    // used must fit.
    std::vector<bool> animated(bindings_.size(), false);
    for (int b : used)
        if (b >= 0) animated[static_cast<size_t>(b)] = true;
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (!animated[i]) Restore(bindings_[i]);
}

} // namespace engine
