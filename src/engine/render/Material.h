// Material: how a surface or the sky is drawn. Loaded from assets/materials/*.json (shared by
// every field that names the same file) or made in code.
//   { "shader": "lit" | "unlit" | "transparent" | "sky",
//     "color": [r, g, b, a], "texture": "textures/stone.png",
//     "sky_top": [r, g, b], "sky_horizon": [r, g, b], "sky_bottom": [r, g, b],
//     "sun_direction": [x, y, z], "sun_color": [r, g, b],
//     "specular": 0, "smoothness": 0.4, "emission": [r, g, b], "tiling": [u, v] }
// "transparent" is for glass and fading effects: alpha from the colour (and texture), a bright
// highlight and a reflection of the sky at grazing angles; its specular defaults to 1 and its
// smoothness to 0.9.
// Depends on: core (FieldCodec), Texture, GLM.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

enum class Shader { Lit, Unlit, Transparent, Sky };

struct MaterialData {
    std::string file; // the file it came from; empty when made in code
    Shader shader = Shader::Lit;
    glm::vec4 color{1.0f}; // linear 0..1; alpha below 1 only matters for Transparent
    std::string texture;   // asset path of a picture, or empty
    Texture textureImage;  // that picture, loaded with the material file (code may leave it
                           // empty: the renderer then loads `texture` when first drawn)
    glm::vec3 skyTop{0.25f, 0.45f, 0.85f};
    glm::vec3 skyHorizon{0.75f, 0.85f, 0.95f};
    glm::vec3 skyBottom{0.45f, 0.42f, 0.38f};
    glm::vec3 sunDirection{0.3f, 0.6f, 0.75f}; // towards the sun
    glm::vec3 sunColor{1.0f, 0.95f, 0.8f};
    float specular = 0.0f;   // strength of the light's highlight, 0..1 (0: matte, the cheapest)
    float smoothness = 0.4f; // 0 a broad, dull highlight .. 1 a small, sharp one
    glm::vec3 emission{
        0.0f};              // light the surface gives off itself (linear, added to the lit colour)
    glm::vec2 tiling{1.0f}; // how often the texture repeats across each face
};

class Material {
public:
    Material() = default;
    explicit Material(std::shared_ptr<const MaterialData> data) : data_(std::move(data)) {}
    // Loads (once) a material file relative to the asset folder. Throws LoadError.
    static Material Load(const std::string& relativePath);
    static Material FromData(MaterialData data);

    bool valid() const { return data_ != nullptr; }
    const MaterialData* data() const { return data_.get(); }
    const std::string& file() const;
    bool operator==(const Material& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const MaterialData> data_;
};

// A material field is written as its file path, or inline as the object itself.
template <> struct FieldCodec<Material> {
    static void Read(const nlohmann::json& j, Material& out, LoadContext& ctx);
};

} // namespace engine
