/*
 * Connects five scene file keys to the fields of RenderSettings, which live in the current
 * context's scene state. Each callback asks for Current() when it runs, not when its key is
 * declared, so the value goes to the context that is current at that moment.
 */
#include "engine/render/RenderSettings.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Context.h"
#include "engine/core/FieldCodec.h"

namespace engine {

RenderSettings& RenderSettings::Current() {
    return Context::Current().GetSceneState<RenderSettings>();
}

void RenderSettings::DeclareSceneSettings() {
    SceneLoader::DeclareSetting("fog_colour", [](const nlohmann::json& j, LoadContext& ctx) {
        Current().fogColor = codec::Vector<4>(j, ctx);
    });
    SceneLoader::DeclareSetting("fog", [](const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<bool>::Read(j, Current().fog, ctx);
    });
    SceneLoader::DeclareSetting("fog_start", [](const nlohmann::json& j, LoadContext& ctx) {
        Current().fogStart = codec::Number(j, ctx);
    });
    SceneLoader::DeclareSetting("fog_end", [](const nlohmann::json& j, LoadContext& ctx) {
        Current().fogEnd = codec::Number(j, ctx);
    });
    SceneLoader::DeclareSetting("ambient", [](const nlohmann::json& j, LoadContext& ctx) {
        Current().ambient = codec::Vector<3>(j, ctx);
    });
}

} // namespace engine
