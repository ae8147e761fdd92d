/*
 * Builds the engine's list of systems; the order of the calls below is the order the systems are
 * added in, so moving a line changes what a frame does first.
 */
#include "engine/Systems.h"

#include "engine/ads/AdSystem.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiModule.h"

namespace engine {

void InstallSystems(Engine& engine, const SystemOptions& options) {
    (void)engine;
    (void)options;
    // Systems in frame order: input first, rendering last. Each module adds its line here.
    InstallInputAndUiSystems(engine);
    InstallAdSystem(engine);
    // Without the network option no HttpClient is added, while the other systems stay the same.
    if (options.network) engine.AddSystem(std::make_unique<HttpClient>());
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    InstallAnimationSystem(engine);
    InstallAudioSystem(engine, options.headless);
    // Rendering comes last, after the systems that change what is drawn; a headless engine gets no
    // RenderSystem here.
    if (!options.headless)
        engine.AddSystem(std::make_unique<RenderSystem>(options.windowWidth, options.windowHeight));
}

} // namespace engine
