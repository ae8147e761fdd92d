/*
 * Works out how a bullet's physics settings bend its path and which view angles make that path
 * meet a point. Template data gives speed, gravity and drag, which drive a step-by-step flight
 * from a muzzle pose and record its nearest pass to the target. The aim search starts from the
 * straight shot ray, flies the bullet and turns the aim by the angle it missed by, until the miss
 * is small or the tries run out.
 */
#include "app/Ballistics.h"

#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "weapon/PlayerTendency.h"

#include <algorithm>
#include <string>

namespace app {
namespace {

// The closest point of segment a..b to p, as a fraction along it.
float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A step that does not move has no length to divide by, so its start counts as the closest
    // point.
    if (len2 <= 0.0f) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

} // namespace

Ballistics Ballistics::ForBullet(const engine::Template& bullet) {
    Ballistics b;
    b.step = engine::Time::fixedDeltaTime();
    float mass = 1.0f;
    bool gravity = true;
    float drag = 0.0f;
    if (const engine::TemplateData* data = bullet.data()) {
        const nlohmann::json& object = data->object;
        if (object.is_object() && object.contains("components") && object["components"].is_array())
            for (const nlohmann::json& c : object["components"]) {
                if (!c.is_object() || c.value("type", std::string()) != "Rigidbody") continue;
                auto number = [&](const char* key, float fallback) {
                    return c.contains(key) && c[key].is_number() ? c[key].get<float>() : fallback;
                };
                // The floor keeps the division by mass below finite for a template with zero or
                // negative mass.
                mass = std::max(1e-4f, number("mass", mass));
                drag = std::max(0.0f, number("drag", drag));
                if (c.contains("use_gravity") && c["use_gravity"].is_boolean())
                    gravity = c["use_gravity"].get<bool>();
            }
    }
    // The push is a force for one physics step: an impulse of force times the step.
    b.speed = game::PlayerTendency::kBulletPush * b.step / mass;
    b.gravity = gravity ? engine::Physics::gravity() : glm::vec3(0.0f);
    b.drag = drag;
    return b;
}

Flight PredictFlight(const Pose& muzzle, const Ballistics& b, const glm::vec3& target) {
    Flight f;
    glm::vec3 p = muzzle.position;
    glm::vec3 v = muzzle.forward * b.speed;
    f.path.push_back(p);
    f.miss = glm::distance(p, target);
    const float step = b.step > 0.0f ? b.step : 0.02f;
    const int steps = static_cast<int>(b.lifetime / step);
    // Dividing by 1 + drag * step can only shrink the speed, never reverse it: drag 0.5 at 0.02 s
    // keeps 1 / 1.01, about 0.99, per step.
    const float keep = 1.0f / (1.0f + b.drag * step);
    for (int i = 1; i <= steps; ++i) {
        // The new velocity, not the old one, moves the bullet in this step; swapping the two lines
        // would shift the whole path.
        v = (v + b.gravity * step) * keep;
        const glm::vec3 next = p + v * step;
        const float u = ClosestOnSegment(p, next, target);
        const float d = glm::distance(p + (next - p) * u, target);
        if (d < f.miss) {
            f.miss = d;
            // This is the far end of the nearest segment, so the nearest point lies between
            // path[closest - 1] and path[closest].
            f.closest = static_cast<size_t>(i);
            // Whole steps before this one plus the part of it flown: i = 3 and u = 0.5 at 0.02 s
            // give 0.05 s.
            f.seconds = (static_cast<float>(i - 1) + u) * step;
        }
        f.path.push_back(next);
        p = next;
        // Past the target and going away: nothing nearer follows.
        if (glm::dot(v, p - target) > 0.0f && static_cast<size_t>(i) > f.closest) break;
    }
    return f;
}

BulletAim AimBulletAt(const AimRig& rig, const Ballistics& b, const glm::vec3& point) {
    BulletAim aim;
    aim.angles = AimShotRayAt(rig, point);
    for (int i = 0; i < 10; ++i) {
        const Pose muzzle = rig.MuzzleAt(aim.angles);
        aim.flight = PredictFlight(muzzle, b, point);
        // With closest at 0 no step came nearer than the muzzle, so there is no segment before it
        // to correct from.
        if (aim.flight.miss < 0.002f || aim.flight.closest == 0) break;
        const glm::vec3& a = aim.flight.path[aim.flight.closest - 1];
        const glm::vec3& c = aim.flight.path[aim.flight.closest];
        const glm::vec3 nearest = a + (c - a) * ClosestOnSegment(a, c, point);
        // Both directions are taken from the muzzle, which itself moves as the view turns; that is
        // why one correction is not enough and the flight is run again.
        const ViewAngles error =
            Difference(AnglesOf(point - muzzle.position), AnglesOf(nearest - muzzle.position));
        aim.angles.yaw += error.yaw;
        aim.angles.pitch += error.pitch;
    }
    return aim;
}

} // namespace app
