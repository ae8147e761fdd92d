// AdSystem: plugs the advert stand-in into the frame. At the start of every frame, after input and
// the user interface's events, it advances the simulated network by the frame's unscaled time
// (raising the advert events of the frame) and brings the placeholders up to date. A new system
// starts a fresh network configured from the settings ("ads.*") and a fresh second-SDK agent.
// Depends on: core (Engine, Settings), AdNetwork, SecondAdAgent, AdOverlay.
#pragma once

#include "engine/ads/AdOverlay.h"
#include "engine/core/System.h"

namespace engine {

class Engine;

class AdSystem : public System {
public:
    AdSystem();
    ~AdSystem() override;

    void BeginFrame() override;
    void Render() override;

    AdOverlay& overlay() { return overlay_; }

private:
    AdOverlay overlay_;
};

// Adds the advert system; after the input and user-interface systems.
void InstallAdSystem(Engine& engine);

} // namespace engine
