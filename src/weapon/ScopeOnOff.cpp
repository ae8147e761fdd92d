/*
 * A press of the button goes from the listener added in Start to Scope_Control, which flips the
 * overlay request, finds the visible weapon under the holder and either zooms or shows the note.
 * Which parts to hide and which camera parameter to set come from the weapon's row in kWeapons.
 * Whether a press zooms in or out is read from the camera's Animator and not from
 * Crosshairs::Scope_On, so the two are separate pieces of state.
 */
#include "weapon/ScopeOnOff.h"
#include "shared/Missing.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "weapon/Crosshairs.h"
#include "weapon/Weapons.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void ScopeOnOff::Start() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warn("Scope_On_Off",
                          "no Button on \"" + gameObject().name() + "\": the scope cannot be used");
        return;
    }
    // The listener captures a Ref and tests it on each press, so a press does nothing once the
    // reference no longer resolves.
    engine::Ref<ScopeOnOff> self(this);
    button->AddListener([self] {
        if (ScopeOnOff* scope = self.Get()) scope->Scope_Control();
    });
}

void ScopeOnOff::Scope_Control() {
    // Flipped before the lookups, so the request changes even when the holder is missing or the
    // weapon has no scope.
    Crosshairs::Scope_On = !Crosshairs::Scope_On;

    engine::GameObject* player = engine::World::Current()->Find("Player");
    engine::GameObject* camera = player ? player->FindChild("Main Camera") : nullptr;
    engine::GameObject* holder = camera ? camera->FindChild("GunAndHands") : nullptr;
    if (!holder) return Missing(logtag::kWeapon, "Scope_On_Off::Scope_Cantroal", "holder");

    // The first weapon whose model shows is the one in hand.
    for (int weapon = 0; weapon < kWeaponCount; ++weapon) {
        const engine::GameObject* model = holder->FindChild(kWeapons[weapon].model);
        if (!model || !model->activeInHierarchy()) continue;
        if (kWeapons[weapon].hasScope())
            ApplyZoom(weapon);
        else
            ShowPistolNote();
        return;
    }
}

void ScopeOnOff::ShowPistolNote() {
    if (!Note_MessageSe.valid()) {
        engine::Log::Warn("Scope_On_Off", "no note template set for the pistol");
        return;
    }
    engine::Instantiate(Note_MessageSe, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

namespace {

// Shows or hides the model parts a zoom hides, in the listed order. A missing part stops there:
// false.
bool ShowParts(engine::GameObject* model, const Weapon& zoom, bool shown) {
    if (!model) {
        Missing(logtag::kWeapon, "Scope_On_Off::ShowParts", "model");
        return false;
    }
    // The list ends at its first null. A missing part also stops the loop, and parts already
    // switched stay switched.
    for (const char* part : zoom.hiddenWhileZoomed) {
        if (!part) break;
        engine::GameObject* piece = model->FindChild(part);
        if (!piece) {
            Missing(logtag::kWeapon, "Scope_On_Off::ShowParts", "piece");
            return false;
        }
        piece->SetActive(shown);
    }
    return true;
}

} // namespace

void ScopeOnOff::ApplyZoom(int weapon) {
    const Weapon& zoom = kWeapons[weapon];
    engine::Animator* machine = mainCamera.Get();
    if (!machine) return Missing(logtag::kWeapon, "Scope_On_Off::ApplyZoom", "machine");
    // The scope lists skip weapons without a scope, so the 4x rifle, weapon 2, uses entry 1.
    // Scope_Control passes only weapons with a scope, so ScopeIndex does not give -1 here.
    const size_t i = static_cast<size_t>(ScopeIndex(weapon));
    engine::GameObject* model = i < Guns.size() ? Guns[i].Get() : nullptr;

    if (!machine->GetBool(zoom.zoomParameter)) {
        // Zoom in; the zoom animation and the overlay bring the scope up.
        machine->SetBool(zoom.zoomParameter, true);
        // The result is ignored because the zoom has already been set; a missing part is only
        // reported.
        ShowParts(model, zoom, false);
        return;
    }
    machine->SetBool(zoom.zoomParameter, false);
    // On the way out a missing part ends the step early, and the scope picture is left as it is.
    if (!ShowParts(model, zoom, true)) return;
    if (i < Scope_Image.size())
        if (engine::GameObject* picture = Scope_Image[i].Get()) picture->SetActive(false);
}

void ScopeOnOff::Register() {
    // The registered names "Scope_On_Off" and "Note_MessgeSe" are spelt differently from the class
    // and its member.
    engine::ClassRegistry::Register<ScopeOnOff>("Scope_On_Off")
        .Field("mainCamera", &ScopeOnOff::mainCamera)
        .Field("Guns", &ScopeOnOff::Guns)
        .Field("Scope_Image", &ScopeOnOff::Scope_Image)
        .Field("Note_MessgeSe", &ScopeOnOff::Note_MessageSe);
}

} // namespace game
