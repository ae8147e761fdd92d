// Rigidbody: makes its object move under physics. The body is made of the colliders on its own
// object and on child objects (down to a child that has a rigid body of its own); dynamic bodies
// fall, are pushed and collide, and their pose is written back to the object's transform after
// every physics step. Kinematic bodies are moved by code through their transform and push what
// they meet. A body pushed hard (bullets) is swept along its path each step, so it never passes
// a trigger or a small collider without its enter event.
// Depends on: core (Component), GLM.
#pragma once

#include "engine/core/Component.h"

#include <glm/glm.hpp>

namespace engine {

namespace physics_detail {
class PhysicsWorld;
struct BodyState;
} // namespace physics_detail

enum class ForceMode {
    Force,          // newtons, acting for one physics step (impulse = force * fixed step)
    Acceleration,   // metres per second squared for one physics step, whatever the mass
    Impulse,        // newton seconds, at once
    VelocityChange, // metres per second, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    struct Settings {
        float mass = 1.0f;         // kilograms, > 0
        bool useGravity = true;    // falls under the world's gravity
        bool kinematic = false;    // moved by code through the transform, not by forces
        float drag = 0.0f;         // linear damping per second, >= 0
        float angularDrag = 0.05f; // angular damping per second, >= 0
        bool continuous = false;   // solid contacts use continuous detection (fast bodies)
    };

    ~Rigidbody() override;

    const Settings& settings() const { return settings_; }
    float mass() const { return settings_.mass; }
    void SetMass(float kilograms);
    bool useGravity() const { return settings_.useGravity; }
    void SetUseGravity(bool on);
    bool isKinematic() const { return settings_.kinematic; }
    void SetKinematic(bool on);
    float drag() const { return settings_.drag; }
    void SetDrag(float perSecond);
    float angularDrag() const { return settings_.angularDrag; }
    void SetAngularDrag(float perSecond);
    bool continuous() const { return settings_.continuous; }
    void SetContinuous(bool on);

    // World-space metres per second (zero while not in the physics world).
    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& metresPerSecond);
    // World-space radians per second.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& radiansPerSecond);

    // Pushes the body through its centre of mass. Ignored by kinematic bodies and while the body
    // is not in the physics world.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A radial push from `position`: a body whose nearest collider point lies within `radius`
    // is pushed away from the centre, with `force` at the centre falling off linearly to nothing
    // at the radius; nothing happens outside the radius. `upwardsModifier` moves the apparent
    // centre that many metres down, so the push also lifts.
    void AddExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // The world-space centre of mass (the object's position while not in the physics world).
    glm::vec3 worldCenterOfMass() const;
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_detail::PhysicsWorld;
    void SettingsChanged();

    Settings settings_;
    physics_detail::BodyState* state_ = nullptr; // set while in a physics world
    physics_detail::PhysicsWorld* world_ = nullptr;
};

} // namespace engine
