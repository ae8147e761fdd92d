// Engine: the frame loop and the systems (input, physics, animation, audio, rendering, network)
// that plug into it. One frame, in order:
//   1. systems' BeginFrame (input sampled, user-interface events, network polled);
//   2. fixed steps from scaled time (none while the time scale is 0): systems' FixedStep
//      (physics step, then trigger-enter events);
//   3. Start for behaviours that have not run yet, then Update, in scene order;
//   4. timed sequences resume, then delayed calls and delayed removals that are due;
//   5. systems' Animate; LateUpdate;
//   6. OnGUI (the overlay is collected), then systems' Render (3D, canvases, overlay);
//   7. end of frame: removals take effect, then a requested scene load; systems' EndFrame.
// The loop never throws: a behaviour's error is logged and the frame goes on.
// Scene changes belong to the scene module above core: the engine holds its scene manager only
// through the SceneHost interface, and engine/scene/SceneManager.cpp defines scenes().
// Depends on: Context, System (World and SceneManager by name only).
#pragma once

#include "engine/core/Context.h"
#include "engine/core/System.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneManager; // engine/scene/SceneManager.h
class World;        // engine/core/World.h

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // This engine's state (current while the engine lives; see Context.h).
    Context& context() { return context_; }

    World& world() { return *world_; }
    // The scene manager, made on first use (defined by the scene module, which users link).
    SceneManager& scenes();

    System& AddSystem(std::unique_ptr<System> system);
    template <class T> T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<System>>& systems() const { return systems_; }

    // Runs one frame of `unscaledSeconds`.
    void Frame(float unscaledSeconds);

    // Asks the loop to stop after this frame with this exit status (0 done, 3 bad content).
    void RequestQuit(int status = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitStatus() const { return exitStatus_; }

    // Scene change: every object that does not survive scene loads is removed, now.
    void RemoveSceneObjects();

private:
    Context context_; // first in, last out: everything below may read it as it goes
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneHost> scenes_;
    std::vector<std::unique_ptr<System>> systems_;
    bool quitRequested_ = false;
    int exitStatus_ = 0;
    Engine* previous_ = nullptr;
};

} // namespace engine
