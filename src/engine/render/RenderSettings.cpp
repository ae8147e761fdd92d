/*
 * Sets the default fog and ambient light and gives the scene loader a reader for each settings
 * key. Readers and reset write the same static members, which the scene renderer reads as it
 * draws, so a change shows in the next frame.
 */
#include "engine/render/RenderSettings.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/FieldCodec.h"

namespace engine {

void RenderSettings::ResetToDefaults() {
    // These values repeat the header's initialisers; both must change together.
    fog = true;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogStart = 20.0f;
    fogEnd = 160.0f;
    ambient = {0.35f, 0.35f, 0.38f};
}

void RenderSettings::DeclareSceneSettings() {
    SceneLoader::DeclareReset(&RenderSettings::ResetToDefaults);
    SceneLoader::DeclareSetting("fog_colour", [](const nlohmann::json& j, LoadContext& ctx) {
        fogColor = codec::Vector<4>(j, ctx);
    });
    SceneLoader::DeclareSetting("fog", [](const nlohmann::json& j, LoadContext& ctx) {
        FieldCodec<bool>::Read(j, fog, ctx);
    });
    SceneLoader::DeclareSetting("fog_start", [](const nlohmann::json& j, LoadContext& ctx) {
        fogStart = codec::Number(j, ctx);
    });
    SceneLoader::DeclareSetting("fog_end", [](const nlohmann::json& j, LoadContext& ctx) {
        fogEnd = codec::Number(j, ctx);
    });
    SceneLoader::DeclareSetting("ambient", [](const nlohmann::json& j, LoadContext& ctx) {
        ambient = codec::Vector<3>(j, ctx);
    });
}

} // namespace engine
