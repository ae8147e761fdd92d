// GlassBurst: a bottle bursting, on the object the bottle leaves behind when it breaks. Shards of
// its glass fly out, tumble (catching the light as they turn, with a glint now and then) and fall
// under gravity; a bottle that was full throws a splash of its contents; a soft cloud of glass
// dust swells and fades. Every piece is at least `minShardPixels` of a 720-pixel view tall
// however far the bottle stood, so a break reads at the pistol's view. It runs on scaled time, so
// the slow-motion last shot shows it slowed down. Its random numbers are its own (seeded from
// where it is): a break never moves the game's random draws.
// Depends on: engine core (Behaviour, Time, World), render (MeshRenderer, Material, Camera), ui
// (SpriteRenderer).
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class GlassBurst : public engine::Behaviour {
public:
    engine::Material glass;   // the shards' glass (the bottle's own when BottleDestroy gives it)
    engine::Sprite dust;      // a soft puff
    engine::Sprite drop;      // a round drop (the splash) and a glint
    glm::vec4 contents{0.0f}; // the splash's colour; alpha 0: the bottle was empty
    glm::vec4 dustColour{0.92f, 0.95f, 1.0f, 0.6f}; // fine glass: a cool white haze
    float size = 1.0f;                              // the bottle's height, metres
    int shards = 14;
    int drops = 22;
    int puffs = 7;
    float minShardPixels = 12.0f; // a shard's least size on a 720-pixel-high view
    float speed = 2.6f;           // how fast the pieces leave, metres a second at size 1
    float gravity = 9.8f;
    float seconds = 1.6f; // how long the pieces last

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Register();

private:
    enum class Kind { Shard, Drop, Dust };
    struct Piece {
        Kind kind;
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::GameObject> glint; // a shard's sparkle, or none
        glm::vec3 position, velocity;
        glm::vec3 axis;        // a shard's tumble: about this axis
        float turnRate = 0.0f; // radians a second
        float angle = 0.0f;
        glm::vec3 scale;    // world size
        float grow = 0.0f;  // dust: how much it widens over its life
        float phase = 0.0f; // a shard's glint timing; a puff's most alpha
        float drag = 0.0f;
        float landed = -1.0f; // its age when it reached the ground
    };

    void Spawn();
    engine::GameObject* MakeSprite(const engine::Sprite& sprite, const glm::vec4& colour);
    float PixelFloor() const; // metres a piece must measure to show minShardPixels

    std::vector<Piece> pieces_;
    float age_ = 0.0f;
    bool spawned_ = false;
};

} // namespace game
