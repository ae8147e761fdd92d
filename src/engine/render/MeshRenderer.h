// MeshRenderer: draws a shape (Mesh.h: a primitive or one the game registered) at its object's
// transform with a material. Scene files write { "type": "MeshRenderer", "mesh": "box",
// "material": ... }.
// Light: the scene's directional light (sun); it shines along its object's forward axis.
// Depends on: core, Mesh, Material.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshShape mesh = MeshShape::Box;
    Material material; // none: plain white, lit

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

    // Every mesh renderer that is active and enabled, in no particular order.
    static const std::vector<MeshRenderer*>& All();

private:
    void Unlist();
    size_t slot_ = 0;
    bool listed_ = false;
};

class Light : public Component {
public:
    glm::vec3 color{1.0f, 0.96f, 0.9f}; // linear
    float intensity = 1.0f;             // 0..8

    glm::vec3 direction() const; // the way the light travels (the object's forward)
    // The first active, enabled light, or null.
    static Light* Main();

    void OnEnable() override;
    void OnDisable() override;
};

// A shape is written by name: "box", "sphere", "cylinder", "capsule", "plane", "quad", or a name
// the game registered; an unknown name fails naming them all.
template <> struct FieldCodec<MeshShape> {
    static void Read(const nlohmann::json& j, MeshShape& out, LoadContext& ctx);
};

void RegisterRenderClasses();

} // namespace engine
