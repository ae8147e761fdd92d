/*
 * Lights a child object while game time lies inside a window round the due time. OnEnable fixes
 * that time once from the shared delay, so a later change of the delay has no effect here until
 * the next activation. Update then asks Showing each frame and rescales the glint while it is lit.
 */
#include "targets/MuzzleGlint.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "targets/EnemyTendency.h"

#include <algorithm>
#include <cmath>

namespace game {

// The search starts at this object, so the nearest EnemyTendency up the parent chain wins; null
// when there is none.
EnemyTendency* MuzzleGlint::Gunman() const {
    for (const engine::GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* gunman = o->GetComponent<EnemyTendency>()) return gunman;
    return nullptr;
}

void MuzzleGlint::OnEnable() {
    // The gunman's wait starts at this same activation, from the delay shared now.
    due_ = engine::Time::Now() + EnemyTendency::Time_EnemyStartShoot;
    if (engine::GameObject* g = glint.Get()) g->SetActive(false);
}

// With due_ 10, warning 1 and after 0.15 the window runs from 9 up to, but not including, 10.15.
bool MuzzleGlint::Showing(double now) const {
    const EnemyTendency* gunman = Gunman();
    if (due_ < 0.0 || !gunman || !gunman->enabled()) return false;
    return now >= due_ - warning && now < due_ + after;
}

void MuzzleGlint::Update() {
    engine::GameObject* g = glint.Get();
    if (!g) return;
    const double now = engine::Time::Now();
    const bool show = Showing(now);
    if (g->activeSelf() != show) g->SetActive(show);
    if (!show) return;
    // Three flashes a second, growing as the shot nears.
    const float nearer =
        static_cast<float>(std::clamp((now - (due_ - warning)) / warning, 0.0, 1.0));
    // The pulse swings between 0.5 and 1, so the scale runs from 0.3-0.6 at the start of the
    // warning to 0.6-1.2 at the due time.
    const float pulse = 0.75f + 0.25f * std::sin(static_cast<float>(now) * 18.85f);
    g->transform().SetLocalScale(glm::vec3((0.6f + 0.6f * nearer) * pulse));
}

void MuzzleGlint::Register() {
    engine::ClassRegistry::Register<MuzzleGlint>("MuzzleGlint")
        .Field("glint", &MuzzleGlint::glint)
        .Field("warning", &MuzzleGlint::warning)
        .Field("after", &MuzzleGlint::after);
}

} // namespace game
