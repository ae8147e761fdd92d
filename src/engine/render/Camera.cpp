/*
 * Keeps a per-engine list of enabled cameras, filled and emptied by the enable callbacks, from
 * which the main camera is picked on request, and registers the camera and sky fields by name.
 */
#include "engine/render/Camera.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Context.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {
// The enabled cameras of the current engine (see Context.h).
struct EnabledCameras {
    std::vector<Ref<Camera>> list;
};

std::vector<Ref<Camera>>& Cameras() {
    return Context::Current().Get<EnabledCameras>().list;
}
} // namespace

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (const Ref<Camera>& ref : Cameras()) {
        Camera* c = ref.Get();
        // Strictly greater, so on equal depth the camera enabled first wins: depths 0, 5, 5 give
        // the second.
        if (c && c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

void Camera::OnEnable() {
    Cameras().emplace_back(this);
}

void Camera::OnDisable() {
    auto& list = Cameras();
    // Dead references go too, so they don't pile up in the list.
    std::erase_if(list, [this](const Ref<Camera>& r) { return r.Get() == this || !r.Alive(); });
}

void RegisterCameraClasses() {
    ClassRegistry::Register<Camera>("Camera")
        .Field("field_of_view", &Camera::fieldOfView)
        .Field("near", &Camera::nearClip)
        .Field("far", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("background", &Camera::backgroundColor);
    ClassRegistry::Register<Skybox>("Skybox").Field("material", &Skybox::material);
}

} // namespace engine
