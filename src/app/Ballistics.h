// Ballistics: how the player's bullet flies — pushed off the muzzle for one physics step, then
// falling under gravity and slowed by drag, step by step as the physics world moves it — its
// predicted flight, and the aim whose flight passes through a point.
// Depends on: engine assets (Template), core (Time), physics (gravity), PlayerTendency's push,
// AimRig.
#pragma once

#include "app/AimRig.h"

#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Template;
} // namespace engine

namespace app {

struct Ballistics {
    float speed = 60.0f;     // metres per second off the muzzle
    glm::vec3 gravity{0.0f}; // metres per second squared acting on it
    float drag = 0.0f;       // per second
    float step = 0.02f;      // seconds per physics step
    float lifetime = 10.0f;  // seconds before it is removed

    // From the bullet template's rigid body (mass, gravity, drag), the push of PlayerTendency and
    // the physics settings; a template without a rigid body flies straight at the push's speed
    // for a mass of 1.
    static Ballistics ForBullet(const engine::Template& bullet);
};

struct Flight {
    std::vector<glm::vec3> path; // the bullet's position after each physics step, from the muzzle
    float miss = 0.0f;           // closest approach to the target, metres
    size_t closest = 0;          // index in `path` of the closest approach
    float seconds = 0.0f;        // flight time to the closest approach
};
Flight PredictFlight(const Pose& muzzle, const Ballistics& b, const glm::vec3& target);

struct BulletAim {
    ViewAngles angles;
    Flight flight;
};
// The angles whose predicted flight passes through `point`, found by correcting the aim with the
// flight's own miss a few times.
BulletAim AimBulletAt(const AimRig& rig, const Ballistics& b, const glm::vec3& point);

} // namespace app
