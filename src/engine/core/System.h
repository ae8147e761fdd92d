// System: what a module plugs into the engine's frame loop (engine/core/Engine.h says when each
// hook runs), and SceneHost, what the loop needs of scene management. Kept apart from Engine.h
// so that a module's system needs neither the engine nor the world to be declared.
// Depends on: nothing.
#pragma once

#include <string>

namespace engine {

class System {
public:
    virtual ~System() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*seconds*/) {}
    virtual void Animate(float /*seconds*/) {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Around a scene change: before the old scene's objects go, after the new one woke.
    virtual void SceneUnloading() {}
    virtual void SceneLoaded(const std::string& /*name*/) {}
};

// What the frame loop needs of scene management: the end-of-frame scene change.
class SceneHost {
public:
    virtual ~SceneHost() = default;
    virtual void ApplyPending() = 0;
};

} // namespace engine
