// BottleDestroy: a bottle that breaks when the player's bullet reaches it. Breaking adds one to
// the level's score, restarts the glass sound on the scene's "Sound" object, leaves a broken-glass
// effect in the bottle's place and removes the bottle at the end of the frame.
// Depends on: engine core, assets (Template), audio, physics (Collider); ScoreCollection.
#pragma once

#include "engine/assets/Template.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
} // namespace engine

namespace game {

class BottleDestroy : public engine::Behaviour {
public:
    engine::Template glass_break; // broken-glass effect spawned at the bottle's place

    void OnTriggerEnter(engine::Collider& other) override;

    static void Register();

private:
    // Gives the spawned effect this bottle's size, glass and (a burst) contents.
    void ShardsLike(engine::GameObject& shards) const;
};

} // namespace game
