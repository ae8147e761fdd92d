#include "targets/BottleDestroy.h"
#include "game/Missing.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "targets/ScoreCollectin.h"

namespace game {

void BottleDestroy::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Bullet")) return;
    ScoreCollectin::score += 1;

    engine::World& world = *engine::World::Current();
    engine::GameObject* sound = world.Find("Sound");
    engine::AudioSource* source = sound ? sound->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) return Missing(logtag::kTargets, "BottleDestroy::OnTriggerEnter", "source");
    // Play restarts the clip, so bottles breaking together give one glass sound, not a pile.
    source->Play();

    engine::Transform& place = transform();
    engine::Instantiate(glass_breck, place.position(), place.rotation());
    world.Destroy(gameObject());
}

void BottleDestroy::Register() {
    engine::ClassRegistry::Register<BottleDestroy>("BottleDestroy")
        .Field("glass_breck", &BottleDestroy::glass_breck);
}

} // namespace game
