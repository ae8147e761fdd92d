/*
 * Composes world poses by walking up the parent chain, inverts that composition to write world
 * placements back as local ones, and detects movement by comparing a chain with a stored copy.
 * WorldPose supplies the parent pose that both setters undo, so the three must keep the same order
 * of scale, rotation and translation. Changed relies on an earlier Capture or Recapture with the
 * same stop.
 */
#include "engine/physics/internal/TransformWatch.h"

#include "engine/core/GameObject.h"

namespace engine::physics_detail {

Pose WorldPose(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return Pose{t.localPosition(), t.localRotation(), t.localScale()};
    const Pose p = WorldPose(*parent);
    // Scale is applied per axis before rotation: a parent at x = 10 with scale 2 and no rotation
    // puts local x = 1 at 12.
    return Pose{p.position + p.rotation * (p.scale * t.localPosition()),
                p.rotation * t.localRotation(), p.scale * t.localScale()};
}

void SetWorldPose(Transform& t, const glm::vec3& position, const glm::quat& rotation) {
    const Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        return;
    }
    const Pose p = WorldPose(*parent);
    const glm::quat inverse = glm::inverse(p.rotation);
    glm::vec3 local = inverse * (position - p.position);
    // A zero scale maps every local value on that axis to the same world position, so skipping the
    // division avoids infinities or NaN.
    for (int i = 0; i < 3; ++i)
        if (p.scale[i] != 0.0f) local[i] /= p.scale[i];
    t.SetLocalPosition(local);
    t.SetLocalRotation(inverse * rotation);
}

namespace {
const Transform* ParentOf(const Transform& t) {
    const GameObject* parent = t.gameObject().parent();
    return parent ? &parent->transform() : nullptr;
}
} // namespace

void SetWorldPosition(Transform& t, const glm::vec3& position) {
    const Transform* parent = t.parent();
    if (!parent) {
        t.SetLocalPosition(position);
        return;
    }
    const Pose p = WorldPose(*parent);
    glm::vec3 local = glm::inverse(p.rotation) * (position - p.position);
    for (int i = 0; i < 3; ++i)
        if (p.scale[i] != 0.0f) local[i] /= p.scale[i];
    t.SetLocalPosition(local);
}

void TransformWatch::Capture(const Transform& t, const Transform* stop) {
    count_ = 0;
    more_.clear();
    for (const Transform* link = &t; link && link != stop; link = ParentOf(*link)) {
        const Link l{link, link->localPosition(), link->localRotation(), link->localScale()};
        // Link 4 (counting from 0) goes to more_[1]; Changed uses the same split.
        if (count_ < kInline)
            inline_[count_] = l;
        else
            more_.push_back(l);
        ++count_;
    }
}

void TransformWatch::Recapture(const Transform& t) {
    if (count_ != 1 || inline_[0].transform != &t || ParentOf(t)) {
        Capture(t);
        return;
    }
    inline_[0].position = t.localPosition();
    inline_[0].rotation = t.localRotation();
    inline_[0].scale = t.localScale();
}

bool TransformWatch::Changed(const Transform& t, const Transform* stop) const {
    const Transform* link = &t;
    for (size_t i = 0; i < count_; ++i) {
        const Link& seen = i < kInline ? inline_[i] : more_[i - kInline];
        // If the chain has shrunk, link is null here and differs from the stored pointer, so this
        // test must precede the dereferences below.
        if (link != seen.transform || link == stop) return true;
        if (link->localPosition() != seen.position || link->localRotation() != seen.rotation ||
            link->localScale() != seen.scale)
            return true;
        link = ParentOf(*link);
    }
    return link != stop; // the chain grew (the object was moved under a new parent)
}

} // namespace engine::physics_detail
