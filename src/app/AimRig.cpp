/*
 * Works out where the player's shot would start and point if the view were turned to other angles,
 * without turning anything in the scene. Find gathers references to the view, holder and muzzle;
 * ShotRayAt and MuzzleAt pass one of them to Turned, which does the geometry, and AimShotRayAt
 * repeats ShotRayAt to solve for the angles. The references are looked up again on each call, and
 * one that has gone empty gives a default or fallback result.
 */
#include "app/AimRig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "weapon/PlayerTendency.h"
#include "weapon/TouchScreenMove.h"

#include <algorithm>
#include <vector>

namespace app {

using game::TouchScreenMove;

std::optional<AimRig> AimRig::Find(const engine::World& world) {
    TouchScreenMove* view = world.FindObjectOfType<TouchScreenMove>();
    if (!view || !view->isActiveAndEnabled()) return std::nullopt;
    AimRig rig;
    rig.view_ = engine::Ref<TouchScreenMove>(view);
    engine::GameObject& viewObject = view->gameObject();
    if (auto* weapon = viewObject.GetComponentInChildren<game::PlayerTendency>()) {
        rig.holder_ = engine::Ref<engine::GameObject>(&weapon->gameObject());
        rig.muzzle_ = weapon->golistartpos;
    }
    // Without a weapon, a depth-first walk that starts at the view itself stops at the first
    // object with the expected name.
    if (!rig.holder_) {
        engine::GameObject* holder = nullptr;
        std::vector<engine::GameObject*> stack{&viewObject};
        while (!stack.empty() && !holder) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            if (o->name() == "GunAndHands") holder = o;
            for (const auto& child : o->children())
                stack.push_back(child.get());
        }
        rig.holder_ = engine::Ref<engine::GameObject>(holder ? holder : &viewObject);
    }
    if (!rig.muzzle_) rig.muzzle_ = rig.holder_;
    return rig;
}

TouchScreenMove* AimRig::view() const {
    return view_.Get();
}

ViewAngles AimRig::angles() const {
    const TouchScreenMove* v = view_.Get();
    return v ? ViewAngles{v->xAngle, v->yAngle} : ViewAngles{};
}

Pose AimRig::Turned(const engine::GameObject& object, ViewAngles a) const {
    Pose pose;
    const TouchScreenMove* v = view_.Get();
    if (!v) return pose;
    // TouchScreenMove sets its object's world rotation; what hangs below turns with it about
    // the view's own position.
    const engine::Transform& pivot = v->transform();
    const glm::vec3 centre = pivot.position();
    // Takes the view's present rotation off, then puts the wanted one on: going from yaw 30 to yaw
    // 40 at pitch 0 leaves a 10 degree turn about the vertical axis.
    const glm::quat turn = engine::Transform::FromEuler(glm::vec3(a.pitch, a.yaw, 0.0f)) *
                           glm::inverse(pivot.rotation());
    pose.position = centre + turn * (object.transform().position() - centre);
    pose.forward = glm::normalize(turn * object.transform().forward());
    return pose;
}

Pose AimRig::ShotRayAt(ViewAngles a) const {
    const engine::GameObject* h = holder_.Get();
    return h ? Turned(*h, a) : Pose{};
}

Pose AimRig::MuzzleAt(ViewAngles a) const {
    const engine::GameObject* m = muzzle_.Get();
    return m ? Turned(*m, a) : ShotRayAt(a);
}

glm::mat4 AimRig::MuzzleInView() const {
    const TouchScreenMove* v = view_.Get();
    const engine::GameObject* m = muzzle_.Get();
    if (!v || !m) return glm::mat4(1.0f);
    // Working in the view's frame cancels the view's own turning, so the result changes only when
    // the muzzle moves relative to it.
    return glm::inverse(v->transform().localToWorld()) * m->transform().localToWorld();
}

ViewAngles AimShotRayAt(const AimRig& rig, const glm::vec3& point) {
    // The ray starts off the view's centre, so the angles are corrected until it passes through.
    ViewAngles a = AnglesOf(point - rig.ShotRayAt(rig.angles()).position);
    // Turning the view also moves the ray's start, so one correction may not be enough. If the ray
    // points at yaw 10 and the point lies at yaw 12 from its start, yaw grows by 2 and the next
    // pass measures what is left, for at most eight passes.
    for (int i = 0; i < 8; ++i) {
        const Pose ray = rig.ShotRayAt(a);
        const ViewAngles error = Difference(AnglesOf(point - ray.position), AnglesOf(ray.forward));
        a.yaw += error.yaw;
        a.pitch += error.pitch;
        if (TurnSize(error) < 1e-4f) break;
    }
    return a;
}

glm::vec3 AimPointOf(const engine::GameObject& object) {
    const engine::Collider* c = object.GetComponent<engine::Collider>();
    if (!c) c = object.GetComponentInChildren<engine::Collider>();
    if (!c) return object.transform().position();
    // The centre is local to the collider's object, which may be a child, so that object's
    // transform must convert it.
    return c->gameObject().transform().TransformPoint(c->center());
}

float HitRadiusOf(const engine::GameObject& object) {
    const engine::Collider* c = object.GetComponent<engine::Collider>();
    if (!c) c = object.GetComponentInChildren<engine::Collider>();
    if (!c) return 0.05f;
    const engine::ColliderGeometry g = c->Geometry(c->gameObject().transform().lossyScale());
    switch (g.kind) {
    case engine::ColliderGeometry::Kind::Sphere:
    case engine::ColliderGeometry::Kind::Capsule:
        return g.radius;
    case engine::ColliderGeometry::Kind::Box:
        // Half the shortest side is the radius of the largest sphere that fits inside: half
        // extents of 0.5, 0.1 and 0.3 give 0.1.
        return std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
    }
    return 0.05f;
}

} // namespace app
