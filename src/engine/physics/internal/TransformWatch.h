// TransformWatch: tells whether code has moved an object (or any of its parents) since the
// physics world last looked, by comparing the local placements of the chain with a copy taken
// then; far cheaper than composing world matrices for every collider at every step. Also the
// world-pose composition the physics world uses, so that poses written back read back equal.
// Internal to the physics module. Depends on: core (Transform), GLM.
#pragma once

#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine::physics_detail {

struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f}; // lossy: the product of the chain's scales
};

// The world pose of `t`, composed from its chain of local placements.
Pose WorldPose(const Transform& t);
// Places `t` at a world position and rotation, keeping its local scale.
void SetWorldPose(Transform& t, const glm::vec3& position, const glm::quat& rotation);
void SetWorldPosition(Transform& t, const glm::vec3& position);

class TransformWatch {
public:
    // Remembers the chain from `t` up to, not including, `stop` (null: up to the root).
    void Capture(const Transform& t, const Transform* stop = nullptr);
    // The same as Capture(t) for a chain whose links above `t` cannot have changed since the last
    // capture (after a body's pose was written back): a root object's single link is refreshed
    // in place, anything longer is captured again.
    void Recapture(const Transform& t);
    // The chain differs from the captured one: a placement changed or a parent was swapped.
    bool Changed(const Transform& t, const Transform* stop = nullptr) const;

private:
    struct Link {
        const Transform* transform; // identity only; never followed
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // Most chains are short: they live here, without a trip to the heap; longer ones spill over.
    static constexpr size_t kInline = 3;
    Link inline_[kInline];
    std::vector<Link> more_;
    size_t count_ = 0;
};

} // namespace engine::physics_detail
