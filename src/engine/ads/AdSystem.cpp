/*
 * Drives the simulated network and its overlay from the frame loop, and clears the network and the
 * second agent when the system is destroyed.
 */
#include "engine/ads/AdSystem.h"

#include "engine/ads/AdNetwork.h"
#include "engine/ads/SecondAdAgent.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <memory>

namespace engine {

AdSystem::AdSystem() {
    AdNetwork::Get().Configure(AdNetwork::FromSettings());
}

AdSystem::~AdSystem() {
    overlay_.Forget();
    AdNetwork::Get().Reset();
    SecondAdAgent::Get().Reset();
}

void AdSystem::BeginFrame() {
    // Ticking first lets the overlay show what this tick's handlers changed; unscaled time keeps
    // adverts independent of the game's time scale.
    AdNetwork::Get().Tick(Time::unscaledDeltaTime());
    if (World* world = World::Current()) overlay_.Sync(*world);
}

void AdSystem::Render() {
    // What the frame's behaviours showed or closed is on this frame's picture.
    if (World* world = World::Current()) overlay_.Sync(*world);
}

void InstallAdSystem(Engine& engine) {
    engine.AddSystem(std::make_unique<AdSystem>());
}

} // namespace engine
