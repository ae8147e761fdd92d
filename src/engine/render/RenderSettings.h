// RenderSettings: the scene's fog and ambient light. Each scene file may set them under
// "settings" ("fog_colour", "fog", "fog_start", "fog_end", "ambient"); they are the current
// engine's scene state (see Context.h), so a scene load without them starts from the defaults.
// Depends on: core, scene loader.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct RenderSettings {
    bool fog = true;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogStart = 20.0f; // metres from the camera where fog begins
    float fogEnd = 160.0f;  // metres where it is complete
    glm::vec3 ambient{0.35f, 0.35f, 0.38f};

    // The current scene's.
    static RenderSettings& Current();
    // Declares the scene settings keys with the scene loader (once).
    static void DeclareSceneSettings();
};

} // namespace engine
