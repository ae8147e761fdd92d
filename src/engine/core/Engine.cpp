/*
 * Drives each frame as a fixed series of steps over the world and the systems, with nearly all of
 * the work passed through Guarded so that a throw ends only the call it came from. The constructor
 * and destructor keep a chain of engines through previous_, with the newest one current. Systems
 * are owned here and visited in the order they were added.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <exception>

namespace engine {
namespace {
Engine* g_engine = nullptr;

// A behaviour's error must not end the frame loop: report it and go on.
template <class Fn> void Guarded(const char* step, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Warn(logtag::kFrame, std::string(step) + ": " + e.what());
    } catch (...) {
        Log::Warn(logtag::kFrame, std::string(step) + ": unknown error");
    }
}
} // namespace

Engine::Engine() : previous_(g_engine) {
    // Set before the world is made, so code run by the World constructor already finds this engine
    // through Current().
    g_engine = this;
    world_ = std::make_unique<World>();
}

Engine::~Engine() {
    world_.reset(); // objects leave while the systems they registered with still exist
    // Popped from the back, so a system goes before those added ahead of it.
    while (!systems_.empty())
        systems_.pop_back();
    g_engine = previous_;
}

Engine* Engine::Current() {
    return g_engine;
}

System& Engine::AddSystem(std::unique_ptr<System> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
}

void Engine::RequestQuit(int status) {
    // The first failure wins: requests of 0, 3, then 1 leave 3, and a later 0 cannot hide it.
    if (!quitRequested_ || (status != 0 && exitStatus_ == 0)) exitStatus_ = status;
    quitRequested_ = true;
}

void Engine::RemoveSceneObjects() {
    world_->RemoveSceneObjects();
    world_->FlushRemovals();
}

void Engine::Frame(float unscaledSeconds) {
    World& world = *world_;
    const int fixedSteps = Time::BeginFrame(unscaledSeconds);
    const int64_t frame = Time::frameCount();

    for (const auto& s : systems_)
        Guarded("input", [&] { s->BeginFrame(); });
    // Systems take each step together: with two steps and systems A and B the order is A, B, A, B.
    for (int i = 0; i < fixedSteps; ++i)
        for (const auto& s : systems_)
            Guarded("physics", [&] { s->FixedStep(Time::fixedDeltaTime()); });

    Guarded("start", [&] { world.RunStarts(); });
    Guarded("update", [&] { world.RunUpdates(); });

    Guarded("sequences", [&] { world.scheduler().ResumeDue(Time::Now(), frame); });
    Guarded("delayed calls", [&] { world.scheduler().RunDueCalls(Time::Now(), frame); });

    for (const auto& s : systems_)
        Guarded("animation", [&] { s->Animate(Time::deltaTime()); });
    Guarded("late update", [&] { world.RunLateUpdates(); });

    Guarded("overlay", [&] { world.RunOnGUI(); });
    for (const auto& s : systems_)
        Guarded("render", [&] { s->Render(); });

    // Flushed before the scene load, so objects marked during this frame are gone when a new scene
    // is applied.
    Guarded("removals", [&] { world.FlushRemovals(); });
    Guarded("scene load", [&] {
        if (scenes_) scenes_->ApplyPending();
    });
    for (const auto& s : systems_)
        Guarded("end of frame", [&] { s->EndFrame(); });
}

} // namespace engine
