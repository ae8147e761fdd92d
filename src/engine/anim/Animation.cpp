/*
 * Plays one clip at a time on a game object. Both Play overloads only choose the clip and zero the
 * clock; the pose is written when the animation system next calls Evaluate. Enabling the component
 * registers it with the current system, and disabling removes it but leaves clip and time as they
 * are.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/internal/PoseBinder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

namespace engine {

// Defined here because the header only forward-declares PoseBinder, and unique_ptr needs the full
// type to delete it.
Animation::Animation() = default;
Animation::~Animation() = default;

const AnimationClip& Animation::defaultClip() const {
    static const AnimationClip none;
    if (clip.valid()) return clip;
    return clips.empty() ? none : clips.front();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    for (const AnimationClip& c : clips)
        if (c.valid() && c.name() == name) return &c;
    if (clip.valid() && clip.name() == name) return &clip;
    return nullptr;
}

bool Animation::Play() {
    const AnimationClip& c = defaultClip();
    if (!c.valid()) return false;
    playing_ = c;
    time_ = 0.0f;
    return true;
}

bool Animation::Play(std::string_view name) {
    const AnimationClip* c = GetClip(name);
    if (!c) {
        Log::Warn(logtag::kAnim, "the animation of \"" + gameObject().name() +
                                     "\" has no clip named \"" + std::string(name) + "\"");
        return false;
    }
    playing_ = *c;
    time_ = 0.0f;
    return true;
}

void Animation::Stop() {
    playing_ = AnimationClip();
    time_ = 0.0f;
}

void Animation::Evaluate(float seconds) {
    if (!playing_.valid()) return;
    if (!pose_) pose_ = std::make_unique<PoseBinder>(gameObject());
    time_ += seconds;
    pose_->Apply(playing_, time_);
    // The pose is applied before this check so that the clip's end is written: with length 0.5, a
    // step from 0.48 to 0.51 applies the pose clamped to 0.5, then goes idle.
    if (!playing_->loop && time_ >= playing_.length()) {
        playing_ = AnimationClip();
        time_ = 0.0f;
    }
}

void Animation::OnEnable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Add(*this);
    if (playAutomatically && !isPlaying()) Play();
}

void Animation::OnDisable() {
    if (AnimationSystem* system = AnimationSystem::Current()) system->Remove(*this);
}

} // namespace engine
