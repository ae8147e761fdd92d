// The physics module against bare Bullet doing the same work on the same world, in one run:
//  (a) 1,000 ray casts through Physics::Raycast, each hit mapped back to its object and a
//      behaviour on it, against btCollisionWorld::rayTest with the same rays (target 1.2x);
//  (b) one fixed step with 20 bullets in flight among 200 colliders, trigger events delivered to
//      behaviours, against btDiscreteDynamicsWorld::stepSimulation followed by a plain loop over
//      its contact manifolds gathering the touching pairs a trigger takes part in (what a game
//      on bare Bullet reads its trigger events from) (target 1.15x).
// The program ends by printing both ratios.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/internal/PhysicsWorld.h"

#include "Ratio.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

using engine::GameObject;
using engine::physics_detail::PhysicsWorld;

class Target : public engine::Behaviour {
public:
    int hits = 0;
    void OnTriggerEnter(engine::Collider&) override { ++hits; }
};

// An engine with the physics system alone, and 200 colliders of the three kinds spread through a
// 100 m field ahead of the player: bottles, crates, people and trigger zones.
struct Scene {
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
    engine::PhysicsSystem* physics = nullptr;
    std::vector<GameObject*> bullets;
    std::mt19937 random{12345};

    Scene() {
        physics = static_cast<engine::PhysicsSystem*>(
            &engine->AddSystem(std::make_unique<engine::PhysicsSystem>()));
        std::uniform_real_distribution<float> x(-10, 10), y(0, 4), z(10, 110);
        engine::World& world = engine->world();
        for (int i = 0; i < 200; ++i) {
            GameObject* o = world.CreateObject("Target " + std::to_string(i));
            o->transform().SetPosition({x(random), y(random), z(random)});
            o->AddComponent<Target>();
            switch (i % 4) {
            case 0: // a bottle
                o->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 0.3f, 0.3f});
                break;
            case 1: // a crate
                o->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
                break;
            case 2: { // a person
                auto* c = o->AddComponent<engine::CapsuleCollider>();
                c->SetRadius(0.3f);
                c->SetHeight(1.8f);
                break;
            }
            default: { // a trigger zone
                auto* c = o->AddComponent<engine::SphereCollider>();
                c->SetRadius(0.8f);
                c->SetTrigger(true);
                break;
            }
            }
        }
        world_().Flush();
    }

    PhysicsWorld& world_() { return physics->world(); }

    void AddBullets() {
        for (int i = 0; i < 20; ++i) {
            GameObject* b = engine->world().CreateObject("Bullet " + std::to_string(i));
            auto* c = b->AddComponent<engine::SphereCollider>();
            c->SetRadius(0.05f);
            c->SetTrigger(true);
            b->AddComponent<Target>();
            auto* rb = b->AddComponent<engine::Rigidbody>();
            rb->SetMass(0.2f);
            bullets.push_back(b);
        }
        world_().Flush();
    }

    // Bullets leave the muzzle area at 300 m/s; after 20 steps (120 m) they are past the field.
    glm::vec3 Muzzle(int i) const { return {-9.5f + i, 0.2f * (i % 20), 0}; }
    static constexpr glm::vec3 kVelocity{0, 3, 300};
};

void BM_EngineRaycast(benchmark::State& state) {
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-10, 10), y(0, 4), z(10, 110);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 from(0, 1.6f, 0);
        rays.emplace_back(from, glm::normalize(glm::vec3(x(random), y(random), z(random)) - from));
    }
    int found = 0;
    for (auto _ : state) {
        for (const auto& [from, direction] : rays) {
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(from, direction, hit)) continue;
            if (Target* t = hit.gameObject()->GetComponent<Target>()) found += t->hits + 1;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits_per_1000"] = static_cast<double>(found) / state.iterations();
}

void BM_BareRaycast(benchmark::State& state) {
    Scene scene;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-10, 10), y(0, 4), z(10, 110);
    // The same rays, each as long as the engine lets it reach within the world's bounds.
    std::vector<std::pair<btVector3, btVector3>> rays;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 from(0, 1.6f, 0);
        const glm::vec3 d = glm::normalize(glm::vec3(x(random), y(random), z(random)) - from);
        const btVector3 f(from.x, from.y, from.z), dir(d.x, d.y, d.z);
        rays.emplace_back(f, f + dir * scene.world_().RayReach(f, dir, 1e30f));
    }
    btCollisionWorld& world = scene.world_().bullet();
    int found = 0;
    for (auto _ : state) {
        for (const auto& [from, to] : rays) {
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            world.rayTest(from, to, callback);
            found += callback.hasHit();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["hits_per_1000"] = static_cast<double>(found) / state.iterations();
}

void BM_EngineStep(benchmark::State& state) {
    Scene scene;
    scene.AddBullets();
    int step = 0;
    for (auto _ : state) {
        if (step++ % 20 == 0)
            for (int i = 0; i < 20; ++i) {
                scene.bullets[i]->transform().SetPosition(scene.Muzzle(i));
                scene.bullets[i]->GetComponent<engine::Rigidbody>()->SetVelocity(Scene::kVelocity);
            }
        scene.physics->FixedStep(0.02f);
    }
    int events = 0;
    for (const auto& root : scene.engine->world().roots())
        if (auto* t = root->GetComponent<Target>()) events += t->hits;
    state.counters["events_per_step"] = static_cast<double>(events) / state.iterations();
}

void BM_BareStep(benchmark::State& state) {
    Scene scene;
    scene.AddBullets();
    btDiscreteDynamicsWorld& world = scene.world_().bullet();
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> touching;
    size_t pairs = 0;
    std::vector<btRigidBody*> bodies;
    for (const auto& b : scene.world_().bodies())
        bodies.push_back(b->body.get());
    int step = 0;
    for (auto _ : state) {
        if (step++ % 20 == 0)
            for (int i = 0; i < 20; ++i) {
                const glm::vec3 p = scene.Muzzle(i);
                btTransform place(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
                bodies[i]->setWorldTransform(place);
                bodies[i]->setInterpolationWorldTransform(place);
                bodies[i]->setLinearVelocity(
                    btVector3(Scene::kVelocity.x, Scene::kVelocity.y, Scene::kVelocity.z));
                bodies[i]->activate(true);
            }
        world.stepSimulation(0.02f, 0, 0.02f);
        touching.clear();
        btDispatcher& dispatcher = *world.getDispatcher();
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
                  btCollisionObject::CF_NO_CONTACT_RESPONSE))
                continue;
            for (int p = 0; p < m->getNumContacts(); ++p)
                if (m->getContactPoint(p).getDistance() <= 0.0f) {
                    touching.emplace_back(a, b);
                    break;
                }
        }
        pairs += touching.size();
    }
    state.counters["touching_per_step"] = static_cast<double>(pairs) / state.iterations();
}

BENCHMARK(BM_EngineRaycast);
BENCHMARK(BM_BareRaycast);
BENCHMARK(BM_EngineStep);
BENCHMARK(BM_BareStep);

} // namespace

int main(int argc, char** argv) {
    bench::UseAssetFolder();
    engine::Log::SetStderr(true);
    return bench::RunAndReport(argc, argv,
                               {{"raycast engine/bare", "BM_EngineRaycast", "BM_BareRaycast", 1.2},
                                {"step engine/bare", "BM_EngineStep", "BM_BareStep", 1.15}});
}
