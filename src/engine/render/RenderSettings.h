// RenderSettings: the scene's fog and ambient light. Each scene file may set them under
// "settings" ("fog_colour", "fog", "fog_start", "fog_end", "ambient"); a scene load without them
// resets them to the defaults.
// Depends on: core, scene loader.
#pragma once

#include <glm/glm.hpp>

namespace engine {

class RenderSettings {
public:
    static inline bool fog = true;
    static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline float fogStart = 20.0f; // metres from the camera where fog begins
    static inline float fogEnd = 160.0f;  // metres where it is complete
    static inline glm::vec3 ambient{0.35f, 0.35f, 0.38f};

    static void ResetToDefaults();
    // Declares the scene settings keys with the scene loader (once).
    static void DeclareSceneSettings();
};

} // namespace engine
