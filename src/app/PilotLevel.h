// PilotLevel: what the pilot keeps about the level under way — how it was started, what it has
// tapped, the shots on their way and the bottles it missed, and whether the weapon has come to
// rest. Each level starts from a fresh one, so nothing of one level leaks into the next.
// Depends on: engine core (Ref, GameObject, Time), AimRig, Ballistics.
#pragma once

#include "app/AimRig.h"
#include "app/Ballistics.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
} // namespace engine

namespace app {

struct PilotLevel {
    struct Shot {
        engine::Ref<engine::GameObject> bottle;
        double due = 0.0; // scaled time by which it should have broken
    };
    struct Miss {
        engine::Ref<engine::GameObject> bottle;
        int count = 0;
    };

    // Shots still on their way to that bottle, and how often it was missed.
    bool IsPending(const engine::GameObject& bottle) const;
    int MissesOf(const engine::GameObject& bottle) const;
    void CountMiss(engine::GameObject& bottle);
    // Drops the shots whose bottle broke, and counts those overdue as misses.
    void ForgetBrokenShots();
    // A fire clip moves the weapon model and its muzzle: true once it has come to rest (or has
    // had time to), judged frame by frame.
    bool WeaponSettled(const AimRig& rig);

    int level = 0;
    double since = 0.0;         // unscaled time it was started
    bool sceneLoaded = false;   // the gameplay scene arrived since the level was started
    bool viaNextButton = false; // started with the result panel's next-level button
    double startTapped = -1.0;  // unscaled time of the last tap on the start message
    bool zoomTapped = false;
    int cooldownFrames = 0;
    double lastShotAt = -1.0; // unscaled
    bool haveMuzzle = false;
    glm::mat4 lastMuzzle{1.0f};
    int stableFrames = 0;
    int aimAttempts = 0;
    engine::Ref<engine::GameObject> aimedAt;
    std::optional<Ballistics> ballistics;
    std::vector<Shot> shots;
    std::vector<Miss> misses;
};

} // namespace app
