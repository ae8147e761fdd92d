/*
 * Holds a body's settings and, while it is registered with a physics world, passes calls on to its
 * Bullet body. OnEnable registers it, which sets state_ and world_; OnDisable or the destructor
 * undoes that. Settings can change at any time, since the Bullet body is rebuilt from them at the
 * next flush, whereas velocities and forces act on the Bullet body at once and are dropped when
 * there is none.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/physics/internal/PhysicsWorld.h"
#include "engine/physics/internal/ShapeMath.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace engine {
namespace {
// %g keeps small values readable in the warnings: 0.0000001 prints as 1e-07, where std::to_string
// would give 0.000000.
std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}
} // namespace

using physics_detail::ToBullet;
using physics_detail::ToGlm;

// The world keeps a raw pointer to this component, so it must be told. After OnDisable world_ is
// null and nothing is removed twice.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

// Takes the body out of Bullet and queues one rebuild, however many settings change before the
// next flush. The setters skip equal values to avoid that cost.
void Rigidbody::SettingsChanged() {
    if (world_) world_->BodyChanged(*this);
}

void Rigidbody::SetMass(float kilograms) {
    // The negated comparison also catches NaN, which fails every ordering test.
    if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
        Log::Warn(logtag::kPhysics, "mass " + Number(kilograms) + " on \"" + gameObject().name() +
                                        "\" must be above 0 kg; kept " + Number(settings_.mass));
        return;
    }
    if (kilograms == settings_.mass) return;
    settings_.mass = kilograms;
    SettingsChanged();
}

void Rigidbody::SetUseGravity(bool on) {
    if (on == settings_.useGravity) return;
    settings_.useGravity = on;
    SettingsChanged();
}

void Rigidbody::SetKinematic(bool on) {
    if (on == settings_.kinematic) return;
    settings_.kinematic = on;
    SettingsChanged();
}

void Rigidbody::SetDrag(float perSecond) {
    // NaN is refused here too, but infinity passes and ends up as full damping.
    if (!(perSecond >= 0.0f)) {
        Log::Warn(logtag::kPhysics, "drag " + Number(perSecond) + " on \"" + gameObject().name() +
                                        "\" must be 0 or more; kept " + Number(settings_.drag));
        return;
    }
    if (perSecond == settings_.drag) return;
    settings_.drag = perSecond;
    SettingsChanged();
}

void Rigidbody::SetAngularDrag(float perSecond) {
    if (!(perSecond >= 0.0f)) {
        Log::Warn(logtag::kPhysics, "angular drag " + Number(perSecond) + " on \"" +
                                        gameObject().name() + "\" must be 0 or more; kept " +
                                        Number(settings_.angularDrag));
        return;
    }
    if (perSecond == settings_.angularDrag) return;
    settings_.angularDrag = perSecond;
    SettingsChanged();
}

void Rigidbody::SetContinuous(bool on) {
    if (on == settings_.continuous) return;
    settings_.continuous = on;
    SettingsChanged();
}

glm::vec3 Rigidbody::velocity() const {
    return state_ ? ToGlm(state_->body->getLinearVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetVelocity(const glm::vec3& metresPerSecond) {
    if (!state_ || settings_.kinematic) return;
    state_->body->setLinearVelocity(ToBullet(metresPerSecond));
    // A sleeping body would hold the new velocity without moving, so it is woken.
    state_->body->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
    return state_ ? ToGlm(state_->body->getAngularVelocity()) : glm::vec3(0.0f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& radiansPerSecond) {
    if (!state_ || settings_.kinematic) return;
    state_->body->setAngularVelocity(ToBullet(radiansPerSecond));
    state_->body->activate(true);
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (!state_ || settings_.kinematic) return;
    world_->Flush(); // a mass set just before must count
    btRigidBody& body = *state_->body;
    const btVector3 f = ToBullet(force);
    // With a mass of 2, a step of 0.02 s and a vector of length 10, the speed gained before drag
    // is 0.1 for Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange.
    switch (mode) {
    case ForceMode::Force: // Bullet applies the sum of forces over the next step, then clears it
        body.applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        body.applyCentralForce(f * settings_.mass);
        break;
    case ForceMode::Impulse:
        body.applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        // Setting a velocity bypasses the per-axis linear factor that Bullet applies to forces and
        // impulses, so it is applied here.
        body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (!state_ || settings_.kinematic) return;
    world_->Flush(); // the inertia comes with the body's shape
    btRigidBody& body = *state_->body;
    const btVector3 t = ToBullet(torque);
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    // A body without colliders is built with zero inertia, which Bullet stores as a zero inverse.
    // Inverting that would divide by zero, so the modes that ignore inertia skip such a body.
    const bool canTurn = inverseInertia.getRow(0).length2() + inverseInertia.getRow(1).length2() +
                             inverseInertia.getRow(2).length2() >
                         0.0f;
    switch (mode) {
    case ForceMode::Force:
        body.applyTorque(t);
        break;
    case ForceMode::Acceleration:
        // Inverting the inverse gives the world inertia; multiplying by it cancels Bullet's own
        // division, leaving t as the angular acceleration.
        if (canTurn) body.applyTorque(inverseInertia.inverse() * t);
        break;
    case ForceMode::Impulse:
        body.applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        if (canTurn)
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
        break;
    }
    body.activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    // Written so that a NaN radius is refused as well; the falloff below divides by radius.
    if (!state_ || settings_.kinematic || !(radius > 0.0f)) return;
    world_->Flush(); // where its colliders are is where it is pushed from
    const glm::vec3 nearest = world_->NearestPoint(*state_, position);
    const float distance = glm::length(nearest - position);
    if (distance > radius) return;
    // Only the direction uses the lowered centre; the distance keeps the real one. With a modifier
    // of 2, a blast at the origin pushes a body centred at (2, 0, 0) along (2, 2, 0), 45 degrees
    // upwards.
    const glm::vec3 apparent = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 away = ToGlm(state_->body->getCenterOfMassPosition()) - apparent;
    const float length = glm::length(away);
    // With the centre of mass on the apparent centre there is no direction to normalise, so the
    // push goes straight up.
    away = length > 1e-6f ? away / length : glm::vec3(0.0f, 1.0f, 0.0f);
    // Force 100 and radius 10 with the nearest point 2.5 away give 100 * (1 - 0.25) = 75.
    AddForce(away * (force * (1.0f - distance / radius)), mode);
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (state_) {
        // A pending rebuild may shift the centre, which is weighted by the volumes of the
        // colliders.
        if (world_) world_->Flush();
        return ToGlm(state_->body->getCenterOfMassPosition());
    }
    return transform().position();
}

bool Rigidbody::IsSleeping() const {
    // A body awaiting its rebuild counts as awake, because it rejoins Bullet active.
    return state_ && state_->inWorld && !state_->body->isActive();
}

void Rigidbody::WakeUp() {
    if (state_ && !settings_.kinematic) state_->body->activate(true);
}

void Rigidbody::OnEnable() {
    // AddBody expects an unregistered body and claims the colliders below this object. Without a
    // current world the body stays unregistered.
    if (auto* world = physics_detail::PhysicsWorld::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // The Bullet body is destroyed along with its velocity, so enabling again starts from rest.
    if (world_) world_->RemoveBody(*this);
}

} // namespace engine
