/*
 * This scope button works from its own three-row kZoomTable instead of the shared weapon table.
 * Start attaches the click, Scope_Cantroal flips Crosshairs::Scope_On and looks for the active
 * weapon under the holder, and ApplyZoom switches that rifle's zoom. One row number ties together
 * the table, Guns and Scope_Image, so all three must keep the same order. The camera's Animator
 * holds the zoom state that decides the direction of the next press.
 */
#include "weapon/Scope_On_Off.h"
#include "game/Missing.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "weapon/Crosshairs.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

// Row 0 is holder child "2", since the pistol, child "1", has no row. A null in the second slot
// ends that row's list of parts.
const Scope_On_Off::ZoomRow Scope_On_Off::kZoomTable[3] = {
    {"2", "2xZoom", {"Character", nullptr}},
    {"3", "4xZoom", {"Gun", "Character"}},
    {"4", "8xZom", {"Hand", "Dummy02"}},
};

void Scope_On_Off::Start() {
    engine::Button* button = gameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Warn("Scope_On_Off", "no Button on \"" + gameObject().name() +
                                              "\": the scope cannot be used");
        return;
    }
    engine::Ref<Scope_On_Off> self(this);
    button->AddListener([self] {
        if (Scope_On_Off* scope = self.Get()) scope->Scope_Cantroal();
    });
}

void Scope_On_Off::Scope_Cantroal() {
    // This happens on every press, before the weapon is known, so a press with the pistol flips
    // the request too.
    Crosshairs::Scope_On = !Crosshairs::Scope_On;

    engine::GameObject* player = engine::World::Current()->Find("Player");
    engine::GameObject* camera = player ? player->FindChild("Main Camera") : nullptr;
    engine::GameObject* holder = camera ? camera->FindChild("GunAndHands") : nullptr;
    if (!holder) return Missing(logtag::kWeapon, "Scope_On_Off::Scope_Cantroal", "holder");

    // The pistol is tested first, so if it and a rifle were both active the note would win and no
    // zoom would change.
    if (const engine::GameObject* pistol = holder->FindChild("1"); pistol && pistol->activeInHierarchy()) {
        ShowPistolNote();
        return;
    }
    // The bound repeats the size of kZoomTable and has to change along with it. If no rifle is
    // active, the press has done nothing but flip the request.
    for (int row = 0; row < 3; ++row) {
        const engine::GameObject* rifle = holder->FindChild(kZoomTable[row].holderChild);
        if (rifle && rifle->activeInHierarchy()) {
            ApplyZoom(row);
            return;
        }
    }
}

void Scope_On_Off::ShowPistolNote() {
    if (!Note_MessgeSe.valid()) {
        engine::Log::Warn("Scope_On_Off", "no note template set for the pistol");
        return;
    }
    engine::Instantiate(Note_MessgeSe, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

namespace {

// Shows or hides a row's model parts in the listed order. A missing part stops there: false.
bool ShowParts(engine::GameObject* model, const Scope_On_Off::ZoomRow& zoom, bool shown) {
    if (!model) {
        Missing(logtag::kWeapon, "Scope_On_Off::ShowPistolNote", "model");
        return false;
    }
    // Order matters when a part is missing: for {"Gun", "Character"}, a missing "Gun" leaves
    // "Character" untouched, while a missing "Character" leaves "Gun" already switched.
    for (const char* part : zoom.hidden) {
        if (!part) break;
        engine::GameObject* piece = model->FindChild(part);
        if (!piece) {
            Missing(logtag::kWeapon, "Scope_On_Off::ShowPistolNote", "piece");
            return false;
        }
        piece->SetActive(shown);
    }
    return true;
}

} // namespace

void Scope_On_Off::ApplyZoom(int row) {
    const ZoomRow& zoom = kZoomTable[row];
    engine::Animator* machine = mainCamera.Get();
    if (!machine) return Missing(logtag::kWeapon, "Scope_On_Off::ApplyZoom", "machine");
    const size_t i = static_cast<size_t>(row);
    // A list shorter than the table gives a null model, which ShowParts reports; the camera's zoom
    // parameter is still changed.
    engine::GameObject* model = i < Guns.size() ? Guns[i].Get() : nullptr;

    if (!machine->GetBool(zoom.parameter)) {
        // Zoom in; the zoom animation and the overlay bring the scope up.
        machine->SetBool(zoom.parameter, true);
        ShowParts(model, zoom, false);
        return;
    }
    machine->SetBool(zoom.parameter, false);
    // The picture is hidden only after every listed part has been shown again. Zooming in never
    // touches Scope_Image here.
    if (!ShowParts(model, zoom, true)) return;
    if (i < Scope_Image.size())
        if (engine::GameObject* picture = Scope_Image[i].Get()) picture->SetActive(false);
}

void Scope_On_Off::Register() {
    engine::ClassRegistry::Register<Scope_On_Off>("Scope_On_Off")
        .Field("mainCamera", &Scope_On_Off::mainCamera)
        .Field("Guns", &Scope_On_Off::Guns)
        .Field("Scope_Image", &Scope_On_Off::Scope_Image)
        .Field("Note_MessgeSe", &Scope_On_Off::Note_MessgeSe);
}

} // namespace game
