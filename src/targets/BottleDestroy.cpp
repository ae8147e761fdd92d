#include "targets/BottleDestroy.h"
#include "shared/Missing.h"
#include "shared/Tags.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "targets/GlassBurst.h"
#include "targets/ScoreCollection.h"

namespace game {
namespace {

// Visits the object itself first and then each child's whole subtree, so renderers at any depth of
// the effect are reached.
template <class F> void EachObject(engine::GameObject& object, const F& visit) {
    visit(object);
    for (const auto& child : object.children())
        EachObject(*child, visit);
}

} // namespace

void BottleDestroy::ShardsLike(engine::GameObject& shards) const {
    const auto* glass = gameObject().GetComponent<engine::MeshRenderer>();
    if (auto* burst = shards.GetComponent<GlassBurst>()) {
        // A burst of this bottle: its height, its glass, and what it held. A bottle still capped
        // was full: it splashes its drink, the colour of the glass it was seen through.
        burst->size = transform().lossyScale().y;
        if (glass && glass->material.valid()) burst->glass = glass->material;
        if (gameObject().FindChild("Cap") && glass && glass->material.valid()) {
            const glm::vec3 tint(glass->material.data()->color);
            burst->contents =
                glm::vec4(glm::mix(tint, glm::vec3(0.95f, 0.72f, 0.25f), 0.55f), 0.9f);
        }
        return;
    }
    // The shards are of this bottle: its size, and its own glass.
    shards.transform().SetLocalScale(transform().lossyScale());
    if (!glass) return;
    EachObject(shards, [&](engine::GameObject& piece) {
        for (engine::MeshRenderer* r : piece.GetComponents<engine::MeshRenderer>())
            r->material = glass->material;
    });
}

void BottleDestroy::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(tags::kPlayerBullet)) return;
    ScoreCollection::score += 1;

    engine::World& world = *engine::World::Current();
    engine::GameObject* sound = world.Find("Sound");
    engine::AudioSource* source = sound ? sound->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return Missing(logtag::kTargets, "BottleDestroy::OnTriggerEnter", "source");
    // Play restarts the clip, so bottles breaking together give one glass sound, not a pile.
    source->Play();

    engine::Transform& place = transform();
    engine::GameObject* shards =
        engine::Instantiate(glass_break, place.position(), place.rotation());
    if (shards) ShardsLike(*shards);
    world.Destroy(gameObject());
}

void BottleDestroy::Register() {
    engine::ClassRegistry::Register<BottleDestroy>("BottleDestroy")
        .Field("glass_breck", &BottleDestroy::glass_break);
}

} // namespace game
