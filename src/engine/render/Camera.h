// Camera and Skybox: the perspective camera that the renderer draws from (its field of view is
// what the zoom animations change) and the sky it shows behind everything.
// Depends on: core, Material.
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <glm/glm.hpp>

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees, 1..179
    float nearClip = 0.1f;     // metres
    float farClip = 1000.0f;   // metres
    int depth = 0;             // cameras draw in rising depth; the highest is the main one
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f}; // shown where there is no sky

    // The enabled camera of highest depth on an active object, or null.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;
};

class Skybox : public Component {
public:
    Material material; // a "sky" material
};

void RegisterCameraClasses();

} // namespace engine
