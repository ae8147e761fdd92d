#include "engine/EngineClasses.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiModule.h"

#include <mutex>

namespace engine {

void RegisterEngineClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Each module registers its component classes here.
        RegisterCameraClasses();
        RegisterUiClasses();
        RegisterAudioClasses();
        RegisterAnimationClasses();
        RenderSettings::DeclareSceneSettings();
    });
}

} // namespace engine
