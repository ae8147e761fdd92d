// A headless engine stepping one physics step per frame, a probe behaviour that writes down the
// trigger-enter events it hears, and shorthands for making colliders and bodies in code.
#pragma once

#include "support/Harness.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace physicstest {

// "Bottle<-Bullet": the object "Bottle" heard that the collider of "Bullet" entered.
inline std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

class TriggerProbe : public engine::Behaviour {
public:
    std::function<void(engine::Collider&)> onEnter; // runs after the event is written down
    void OnTriggerEnter(engine::Collider& other) override {
        Heard().push_back(gameObject().name() + "<-" + other.gameObject().name());
        if (onEnter) onEnter(other);
    }
};

void RegisterTestClasses();

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        Heard().clear();
        h.frameSeconds = 0.02f; // one physics step per frame
    }

    engine::GameObject* Make(const std::string& name, const glm::vec3& position,
                             engine::GameObject* parent = nullptr) {
        engine::GameObject* o = h.world().CreateObject(name, parent);
        o->transform().SetPosition(position);
        return o;
    }
    engine::BoxCollider* Box(engine::GameObject* o, const glm::vec3& size, bool trigger = false) {
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return c;
    }
    engine::SphereCollider* Ball(engine::GameObject* o, float radius, bool trigger = false) {
        auto* c = o->AddComponent<engine::SphereCollider>();
        c->SetRadius(radius);
        c->SetTrigger(trigger);
        return c;
    }
    engine::Rigidbody* Body(engine::GameObject* o, bool gravity = false, bool kinematic = false) {
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->SetUseGravity(gravity);
        rb->SetKinematic(kinematic);
        return rb;
    }
    TriggerProbe* Probe(engine::GameObject* o) { return o->AddComponent<TriggerProbe>(); }

    testsupport::Harness h;
};

} // namespace physicstest
