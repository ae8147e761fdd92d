/*
 * Registers the component classes module by module and then declares the scene settings, all
 * behind a single once_flag, so a concurrent caller waits until the first run has finished.
 */
#include "engine/EngineClasses.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiModule.h"

#include <mutex>

namespace engine {

void RegisterEngineClasses() {
    static std::once_flag once;
    // If a registration throws, call_once leaves the flag unset and the next call starts the list
    // again from the top.
    std::call_once(once, [] {
        // Each module registers its component classes here.
        RegisterCameraClasses();
        RegisterRenderClasses();
        RegisterUiClasses();
        RegisterAudioClasses();
        RegisterAnimationClasses();
        RegisterPhysicsClasses();
        RenderSettings::DeclareSceneSettings();
    });
}

} // namespace engine
