/*
 * Matches bottles by object identity through their refs. A listed shot ends either because its
 * bottle is gone or, once its due time passes, as a miss in the tally that later lookups read. The
 * weapon check keeps its own state from one call to the next.
 */
#include "app/PilotLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace app {

bool PilotLevel::IsPending(const engine::GameObject& bottle) const {
    return std::any_of(shots.begin(), shots.end(),
                       [&](const Shot& s) { return s.bottle.Get() == &bottle; });
}

int PilotLevel::MissesOf(const engine::GameObject& bottle) const {
    for (const Miss& m : misses)
        if (m.bottle.Get() == &bottle) return m.count;
    return 0;
}

void PilotLevel::CountMiss(engine::GameObject& bottle) {
    for (Miss& m : misses)
        if (m.bottle.Get() == &bottle) {
            ++m.count;
            return;
        }
    misses.push_back(Miss{engine::Ref<engine::GameObject>(&bottle), 1});
}

void PilotLevel::ForgetBrokenShots() {
    const double now = engine::Time::Now();
    for (auto it = shots.begin(); it != shots.end();) {
        engine::GameObject* bottle = it->bottle.Get();
        // Tested before the deadline, so a bottle that broke late is dropped without counting as a
        // miss.
        if (!bottle || bottle->isRemoving() || !bottle->activeInHierarchy()) {
            it = shots.erase(it);
        } else if (now > it->due) {
            CountMiss(*bottle);
            it = shots.erase(it);
        } else {
            ++it;
        }
    }
}

// Meant for one call a frame, since stableFrames counts calls. The first has no earlier muzzle and
// leaves 0, so an unmoved muzzle reaches 2 on the third.
bool PilotLevel::WeaponSettled(const AimRig& rig) {
    const glm::mat4 muzzle = rig.MuzzleInView();
    bool same = haveMuzzle;
    for (int c = 0; c < 4 && same; ++c)
        for (int r = 0; r < 4 && same; ++r)
            same = std::abs(muzzle[c][r] - lastMuzzle[c][r]) < 1e-4f;
    lastMuzzle = muzzle;
    haveMuzzle = true;
    stableFrames = same ? stableFrames + 1 : 0;
    // A negative lastShotAt means no shot yet, so there is no clip to wait for.
    const bool quiet = lastShotAt < 0.0 || engine::Time::unscaledTime() - lastShotAt > 2.0;
    return stableFrames >= 2 || quiet;
}

bool PilotLevel::HasSeen(const engine::GameObject& bottle) const {
    return std::any_of(seen.begin(), seen.end(), [&](const engine::Ref<engine::GameObject>& b) {
        return b.Get() == &bottle;
    });
}

void PilotLevel::NoteSeen(engine::GameObject& bottle) {
    if (!HasSeen(bottle)) seen.emplace_back(&bottle);
}

} // namespace app
