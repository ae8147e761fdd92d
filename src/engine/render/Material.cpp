/*
 * Builds materials from JSON and hands them out as shared, immutable MaterialData. A field's value
 * reaches FieldCodec::Read, which takes null, a file path or an inline object. Paths go through
 * Material::Load and its load-once lookup, inline objects straight to Parse. Both end in FromData,
 * after which the data can no longer be changed.
 */
#include "engine/render/Material.h"

#include "engine/assets/SceneLoader.h"

#include <map>

namespace engine {
namespace {

glm::vec3 Colour3(const nlohmann::json& j, LoadContext& ctx) {
    return codec::Vector<3>(j, ctx);
}

float UnitNumber(const nlohmann::json& j, LoadContext& ctx) {
    const float v = codec::Number(j, ctx);
    if (v < 0.0f || v > 1.0f) ctx.Fail("expected a number from 0 to 1, got " + j.dump());
    return v;
}

// Members absent from the object keep the defaults of MaterialData, so an empty object gives a
// plain lit material.
MaterialData Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::WrongType(j, "a material object", ctx);
    MaterialData m;
    // These record what was written explicitly, since a value equal to the default can't be told
    // from a missing one.
    bool specularGiven = false, smoothnessGiven = false;
    for (const auto& [key, value] : j.items()) {
        PathScope at(ctx, key);
        if (key == "shader") {
            std::string s;
            FieldCodec<std::string>::Read(value, s, ctx);
            if (s == "lit")
                m.shader = Shader::Lit;
            else if (s == "unlit")
                m.shader = Shader::Unlit;
            else if (s == "transparent")
                m.shader = Shader::Transparent;
            else if (s == "sky")
                m.shader = Shader::Sky;
            else
                ctx.Fail("unknown shader \"" + s + "\" (lit, unlit, transparent or sky)");
        } else if (key == "color") {
            // Three numbers mean an opaque colour: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
            m.color = value.size() == 3 ? glm::vec4(Colour3(value, ctx), 1.0f)
                                        : codec::Vector<4>(value, ctx);
        } else if (key == "texture") {
            FieldCodec<std::string>::Read(value, m.texture, ctx);
            ctx.AssetPath(m.texture);
            try {
                m.textureImage = Texture::Load(m.texture);
            } catch (const LoadError& e) {
                // Passes the texture's failure on through ctx, so it is reported as an error of
                // this material.
                ctx.Fail(e.reason());
            }
        } else if (key == "sky_top") {
            m.skyTop = Colour3(value, ctx);
        } else if (key == "sky_horizon") {
            m.skyHorizon = Colour3(value, ctx);
        } else if (key == "sky_bottom") {
            m.skyBottom = Colour3(value, ctx);
        } else if (key == "sun_direction") {
            // Only the direction counts, so any length may be written: [0, 3, 4] becomes (0, 0.6,
            // 0.8).
            m.sunDirection = glm::normalize(Colour3(value, ctx));
        } else if (key == "sun_color") {
            m.sunColor = Colour3(value, ctx);
        } else if (key == "specular") {
            m.specular = UnitNumber(value, ctx);
            specularGiven = true;
        } else if (key == "smoothness") {
            m.smoothness = UnitNumber(value, ctx);
            smoothnessGiven = true;
        } else if (key == "emission") {
            m.emission = Colour3(value, ctx);
        } else if (key == "tiling") {
            m.tiling = codec::Vector<2>(value, ctx);
        } else {
            ctx.Fail("unknown member \"" + key + "\" of a material");
        }
    }
    // Done after the loop because these defaults depend on the shader, whatever order the members
    // are read in. A transparent material with "specular": 0 keeps that 0 and still gets
    // smoothness 0.9.
    if (m.shader == Shader::Transparent) {
        if (!specularGiven) m.specular = 1.0f;
        if (!smoothnessGiven) m.smoothness = 0.9f;
    }
    return m;
}

} // namespace

const std::string& Material::file() const {
    // An empty string that outlives the call, so a reference can be returned even without data.
    static const std::string none;
    return data_ ? data_->file : none;
}

Material Material::FromData(MaterialData data) {
    // Each call makes a new object, and operator== compares pointers, so two materials built from
    // equal data are not equal.
    return Material(std::make_shared<const MaterialData>(std::move(data)));
}

Material Material::Load(const std::string& relativePath) {
    return SceneLoader::LoadOnce<Material>(relativePath,
                                           [&](const nlohmann::json& j, LoadContext& ctx) {
                                               MaterialData data = Parse(j, ctx);
                                               // Must be set before FromData, which makes the data
                                               // const.
                                               data.file = relativePath;
                                               return FromData(std::move(data));
                                           });
}

void FieldCodec<Material>::Read(const nlohmann::json& j, Material& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Material();
    } else if (j.is_string()) {
        const std::string path = j.get<std::string>();
        ctx.AssetPath(path);
        out = Material::Load(path);
    } else {
        // An inline material has an empty file() and is not shared with other fields, even where
        // their text is identical.
        out = Material::FromData(Parse(j, ctx));
    }
}

} // namespace engine
