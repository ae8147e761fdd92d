/*
 * Bursts glass into shards, drops and dust, each a separate world object moved by hand rather than
 * by a physics body. Start calls Spawn, which fills pieces_ once and runs a first Update; later
 * Updates age the burst and derive each piece's place, size and alpha from that shared age. Sizes
 * and launch speed have a floor measured in screen pixels, so a distant break still shows. The
 * pieces are not parented to the burst, so OnDestroy has to remove them.
 */
#include "targets/GlassBurst.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace game {
namespace {

constexpr float kViewHeightPixels = 720.0f;
constexpr float kGround = 0.02f; // pieces that reach the ground lie on it

// A seed from where the burst is, so that the same break bursts the same way.
uint32_t SeedAt(const glm::vec3& p) {
    // Rounds to thousandths, so 1.2341 and 1.2344 both give 1234 and tiny position differences
    // keep the seed. Negative values wrap to large unsigned ones.
    auto bits = [](float v) { return static_cast<uint32_t>(std::lround(v * 1000.0f)); };
    // The differing multipliers keep swapped coordinates, such as (1, 2, 0) and (2, 1, 0), from
    // giving the same seed.
    return bits(p.x) * 73856093u ^ bits(p.y) * 19349663u ^ bits(p.z) * 83492791u;
}

// The glass made to glint: as smooth as glass gets, catching the light at every turn, and a
// little light of its own so that a shard in shadow still shows.
engine::Material Glinting(const engine::Material& glass) {
    // Works on a copy, so the glass material passed in keeps its look; with no valid glass the
    // defaults are the base.
    engine::MaterialData data = glass.valid() ? *glass.data() : engine::MaterialData{};
    data.file.clear();
    data.shader = engine::Shader::Transparent;
    data.specular = 1.0f;
    data.smoothness = 0.97f;
    // Only raises the alpha: 0.3 becomes 0.65, while 0.8 stays.
    data.color.a = std::max(data.color.a, 0.65f);
    data.emission = glm::vec3(data.color) * 0.25f + glm::vec3(0.05f);
    return engine::Material::FromData(std::move(data));
}

} // namespace

// Converts minShardPixels to world units at the burst's distance, for a view 720 pixels high. With
// a 60 degree field of view at distance 10 the view is about 11.5 high, so 4 pixels are about
// 0.064. Without a camera the result is 0 and only the burst's own size counts.
float GlassBurst::PixelFloor() const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return 0.0f;
    const float distance = glm::length(transform().position() - camera->transform().position());
    const float viewHeight = 2.0f * distance * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    return minShardPixels / kViewHeightPixels * viewHeight;
}

engine::GameObject* GlassBurst::MakeSprite(const engine::Sprite& sprite, const glm::vec4& colour) {
    engine::GameObject* object = engine::World::Current()->CreateObject("BurstPiece");
    auto* picture = object->AddComponent<engine::SpriteRenderer>();
    picture->sprite = sprite;
    picture->color = colour;
    return object;
}

void GlassBurst::Start() {
    Spawn();
}

void GlassBurst::Spawn() {
    if (spawned_) return;
    spawned_ = true;
    const glm::vec3 centre = transform().position();
    // One generator serves all the pieces in order, so adding, removing or reordering a draw
    // changes everything drawn after it.
    std::mt19937 rng(SeedAt(centre));
    auto uniform = [&rng](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    // Measured once at spawn: a later zoom or camera move does not resize the pieces.
    const float least = PixelFloor();
    const float s = std::max(size, 0.05f);
    engine::World& world = *engine::World::Current();
    const engine::Material shardGlass = Glinting(glass);

    // Pieces fly out at least fast enough to clear the crosshair's ring within a few frames.
    const float pace = std::max(speed * s, least * 18.0f);
    // The horizontal part has length 1 before normalising, so the vector is never zero; a rise of
    // 1.3 tilts it up by about 52 degrees. With a pace of 0.9 and fast at 1, speeds run from 0.45
    // to 1.17.
    auto outward = [&](float up_lo, float up_hi, float fast) {
        const float a = uniform(0.0f, 6.2831853f);
        const glm::vec3 d =
            glm::normalize(glm::vec3(std::cos(a), uniform(up_lo, up_hi), std::sin(a)));
        return d * pace * fast * uniform(0.5f, 1.3f);
    };

    for (int i = 0; i < shards; ++i) {
        Piece p{};
        p.kind = Kind::Shard;
        // The larger of a share of the burst's size and a pixel-based length. Both draws are made
        // whichever wins, so distance does not shift the random sequence.
        const float along = std::max(s * uniform(0.12f, 0.3f), least * uniform(1.0f, 2.2f));
        p.scale = glm::vec3(along * uniform(0.45f, 0.8f), along, along * 0.12f);
        p.position =
            centre +
            glm::vec3(uniform(-0.1f, 0.1f), uniform(-0.3f, 0.3f), uniform(-0.1f, 0.1f)) * s;
        p.velocity = outward(0.2f, 1.3f, 1.0f);
        // The small offset keeps an all-zero draw from reaching normalize as a zero vector.
        p.axis = glm::normalize(glm::vec3(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)) +
                                glm::vec3(0.01f));
        // Radians per second, and above zero in flight: Update takes a zero rate to mean that the
        // shard has landed and must not glint.
        p.turnRate = uniform(6.0f, 16.0f);
        p.angle = uniform(0.0f, 6.28f);
        // For a shard this offsets the glint, so that the shards do not flash together; dust uses
        // the same field as an alpha factor.
        p.phase = uniform(0.0f, 6.28f);
        engine::GameObject* o = world.CreateObject("Shard");
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::MeshShape::Box;
        r->material = shardGlass;
        p.object = o;
        // Starts invisible; Update raises the alpha for each flash. Without a drop sprite the
        // shards fly with no glint.
        if (drop.valid()) p.glint = MakeSprite(drop, glm::vec4(1.0f, 1.0f, 0.95f, 0.0f));
        pieces_.push_back(p);
    }
    // Contents with zero alpha mean nothing to spill: neither drops nor spray are made.
    if (contents.a > 0.0f && drop.valid()) {
        for (int i = 0; i < drops; ++i) {
            Piece p{};
            p.kind = Kind::Drop;
            const float d = std::max(s * uniform(0.04f, 0.09f), least * uniform(0.5f, 0.9f));
            p.scale = glm::vec3(d);
            p.position = centre + glm::vec3(0.0f, uniform(-0.2f, 0.2f) * s, 0.0f);
            p.velocity = outward(0.4f, 1.6f, 0.9f);
            // A drag of 0.6 leaves about 55% of the speed after a second; the spray's 2.5 leaves
            // about 8%.
            p.drag = 0.6f;
            p.object = MakeSprite(drop, contents);
            pieces_.push_back(p);
        }
        // The spray: a haze of the contents round the break, thinner than the dust.
        for (int i = 0; i < 3 && dust.valid(); ++i) {
            Piece p{};
            p.kind = Kind::Dust;
            p.scale = glm::vec3(std::max(s * 0.6f, least * 3.0f) * uniform(0.8f, 1.2f));
            p.position =
                centre +
                glm::vec3(uniform(-0.1f, 0.1f), uniform(0.0f, 0.2f), uniform(-0.1f, 0.1f)) * s;
            p.velocity = outward(0.0f, 0.6f, 0.25f);
            p.grow = 1.6f;
            p.drag = 2.5f;
            p.phase = contents.a * 0.7f; // its alpha at the start
            p.object = MakeSprite(dust, glm::vec4(glm::vec3(contents), 0.0f));
            pieces_.push_back(p);
        }
    }
    for (int i = 0; i < puffs && dust.valid(); ++i) {
        Piece p{};
        p.kind = Kind::Dust;
        p.scale = glm::vec3(std::max(s * 0.45f, least * 4.0f) * uniform(0.7f, 1.3f));
        p.position =
            centre +
            glm::vec3(uniform(-0.15f, 0.15f), uniform(-0.3f, 0.3f), uniform(-0.15f, 0.15f)) * s;
        p.velocity = outward(-0.2f, 0.8f, 0.3f);
        p.grow = uniform(2.0f, 3.2f);
        p.drag = 2.0f;
        p.phase = dustColour.a * uniform(0.7f, 1.0f);
        p.object = MakeSprite(dust, glm::vec4(glm::vec3(dustColour), 0.0f));
        pieces_.push_back(p);
    }
    // The new objects have no position, scale or final alpha yet; this call sets them at once. It
    // also ages the burst by one frame's delta.
    Update();
}

void GlassBurst::Update() {
    const float dt = engine::Time::deltaTime();
    age_ += dt;
    // Share of the burst's life, held at 1 once over; the floor on seconds avoids dividing by
    // zero. At the end the pieces are shrunk or faded, not destroyed.
    const float f = std::clamp(age_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
    const engine::Camera* camera = engine::Camera::Main();
    const glm::quat facing =
        camera ? camera->transform().rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    for (Piece& p : pieces_) {
        engine::GameObject* o = p.object.Get();
        if (!o) continue;
        if (p.kind == Kind::Dust) {
            // Exponential decay gives the same slowing per second at any frame rate.
            p.velocity *= std::exp(-p.drag * dt);
            p.velocity.y += 0.25f * dt; // warm, fine dust drifts up a little
        } else {
            p.velocity *= std::exp(-p.drag * dt);
            p.velocity.y -= gravity * dt;
        }
        p.position += p.velocity * dt;
        // The ground is a fixed world height, not a query of the scene's colliders. Dust is exempt
        // and may drift below it.
        if (p.kind != Kind::Dust && p.position.y < kGround) {
            p.position.y = kGround;
            p.velocity = glm::vec3(0.0f);
            p.turnRate = 0.0f;
            // Gravity pushes a resting piece under the ground again on the next frame, so this
            // branch repeats. Only the first landing time is kept; otherwise settled would never
            // fall.
            if (p.landed < 0.0f) p.landed = age_;
        }
        // What has landed goes quickly: a drop soaks in, a shard is lost in the sand.
        const float settled =
            p.landed < 0.0f ? 1.0f : std::max(0.0f, 1.0f - (age_ - p.landed) / 0.25f);
        p.angle += p.turnRate * dt;
        engine::Transform& t = o->transform();
        t.SetPosition(p.position);
        switch (p.kind) {
        case Kind::Shard: {
            // Full size until three quarters through, then gone to nothing.
            const float left = f < 0.75f ? 1.0f : std::max(0.0f, 1.0f - (f - 0.75f) / 0.25f);
            t.SetRotation(glm::angleAxis(p.angle, p.axis));
            // The floor keeps the scale from reaching zero, which would leave a transform that
            // cannot be inverted.
            t.SetLocalScale(p.scale * std::max(left * settled, 0.001f));
            // The high power narrows the sine to a brief flash: 0.9 drops to about 0.08. Half the
            // angle goes in, so a shard flashes once in two turns.
            if (engine::GameObject* g = p.glint.Get()) {
                // A flash each time the shard turns its face to the light.
                const float flash =
                    std::pow(std::max(0.0f, std::sin(p.angle * 0.5f + p.phase)), 24.0f);
                g->transform().SetPosition(p.position);
                g->transform().SetRotation(facing);
                // Dividing by the sprite's own size makes the glint a chosen width: 0.1 across
                // from a sprite 0.5 wide needs a scale of 0.2.
                const glm::vec2 world = drop.worldSize();
                const float across = p.scale.y * 1.1f;
                g->transform().SetLocalScale(glm::vec3(across / std::max(world.x, 1e-4f),
                                                       across / std::max(world.y, 1e-4f), 1.0f));
                if (auto* sprite = g->GetComponent<engine::SpriteRenderer>())
                    sprite->color.a = flash * left * (p.turnRate > 0.0f ? 1.0f : 0.0f);
            }
            break;
        }
        case Kind::Drop:
        case Kind::Dust: {
            const engine::Sprite& sprite = p.kind == Kind::Drop ? drop : dust;
            const glm::vec2 world = sprite.worldSize();
            // The square root puts growth early: with grow at 3 a puff is 2.5 times its first
            // width at a quarter of its life and 4 times at the end.
            const float across = p.scale.x * (1.0f + p.grow * std::sqrt(f));
            t.SetRotation(facing);
            t.SetLocalScale(glm::vec3(across / std::max(world.x, 1e-4f),
                                      across / std::max(world.y, 1e-4f), 1.0f));
            if (auto* s = o->GetComponent<engine::SpriteRenderer>()) {
                // Drops hold their alpha until 0.6 of the life, then fade evenly, to half at 0.8.
                // Dust is fully in after a twelfth of the life.
                if (p.kind == Kind::Drop)
                    s->color.a = contents.a * settled *
                                 (f < 0.6f ? 1.0f : std::max(0.0f, (1.0f - f) / 0.4f));
                else // soft in, then a long fade
                    s->color.a = p.phase * std::min(1.0f, f * 12.0f) * std::pow(1.0f - f, 1.6f);
            }
            break;
        }
        }
    }
}

// The world can already be gone here, and then there is nothing to remove. Glints are objects of
// their own, so each is destroyed beside its shard; references to pieces already removed give
// null.
void GlassBurst::OnDestroy() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    for (Piece& p : pieces_) {
        if (engine::GameObject* o = p.object.Get()) world->Destroy(*o);
        if (engine::GameObject* g = p.glint.Get()) world->Destroy(*g);
    }
    pieces_.clear();
}

// Counts, size, speed and dustColour are read only at spawn, so later changes do nothing; gravity,
// seconds, the sprites and the alpha of contents are read again during Update.
void GlassBurst::Register() {
    engine::ClassRegistry::Register<GlassBurst>("GlassBurst")
        .Field("glass", &GlassBurst::glass)
        .Field("dust", &GlassBurst::dust)
        .Field("drop", &GlassBurst::drop)
        .Field("contents", &GlassBurst::contents)
        .Field("dustColour", &GlassBurst::dustColour)
        .Field("size", &GlassBurst::size)
        .Field("shards", &GlassBurst::shards)
        .Field("drops", &GlassBurst::drops)
        .Field("puffs", &GlassBurst::puffs)
        .Field("minShardPixels", &GlassBurst::minShardPixels)
        .Field("speed", &GlassBurst::speed)
        .Field("gravity", &GlassBurst::gravity)
        .Field("seconds", &GlassBurst::seconds);
}

} // namespace game
