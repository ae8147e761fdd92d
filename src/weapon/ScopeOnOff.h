// ScopeOnOff: the on-screen scope button. Every press flips the scope overlay request
// (Crosshairs::Scope_On) and, with a rifle in hand, zooms the main camera in or out by that
// rifle's magnification ("2xZoom", "4xZoom", "8xZom" on the camera's state machine), hiding the
// parts of the first-person model that would block the view while zoomed. The pistol has no
// scope: the press shows a note instead.
// Depends on: engine core, anim (Animator), assets (Template), ui (Button); Crosshairs, Weapons
// (which weapon has which zoom).
#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class ScopeOnOff : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> mainCamera; // camera state machine with the zooms
    // The models and scope picture objects of the weapons with a scope, in weapon order
    // (entry ScopeIndex(n) for weapon n).
    std::vector<engine::Ref<engine::GameObject>> Guns;
    std::vector<engine::Ref<engine::GameObject>> Scope_Image;
    engine::Template
        Note_MessageSe; // note for a press with a weapon that has no scope (the pistol)

    void Start() override;

    static void Register();

private:
    // The scope button's click handler.
    void Scope_Control();
    void ApplyZoom(int weapon);
    void ShowPistolNote();
};

} // namespace game
