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
    // How the level was started: through the menus, with the result panel's next-level button,
    // or directly the way --level starts one.
    enum class Way { Menus, NextButton, Direct };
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
    double since = 0.0;       // unscaled time it was started
    bool sceneLoaded = false; // the gameplay scene arrived since the level was started
    Way way = Way::Direct;
    double startTapped = -1.0; // unscaled time of the last tap on the start message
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

    // The typical pace's hand: the bottles it has seen, the one it is after, and when it may act.
    bool HasSeen(const engine::GameObject& bottle) const;
    void NoteSeen(engine::GameObject& bottle);
    std::vector<engine::Ref<engine::GameObject>> seen;
    engine::Ref<engine::GameObject> handTarget;
    double handFree = 0.0;        // unscaled time the hand may act again
    std::optional<double> fireAt; // the crosshair looks on the bottle: the tap's time
    double aimedTouch = 0.0;      // this bottle's aimed touch, seconds
    float accept = 1.0f;          // this bottle's share of its half size that looks good enough
    int handDrags = 0;            // drags made at this bottle
    int sweep = 1;                // the way it turns to look: 1 right, -1 left
    int sweepRow = 0;             // and the height it looks at: rows up and down from level
};

} // namespace app
