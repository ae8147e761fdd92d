// Scope_On_Off: the on-screen scope button. Every press flips the scope overlay request
// (Crosshairs::Scope_On) and, with a rifle in hand, zooms the main camera in or out by that
// rifle's magnification ("2xZoom", "4xZoom", "8xZom" on the camera's state machine), hiding the
// parts of the first-person model that would block the view while zoomed. The pistol has no
// scope: the press shows a note instead.
// Depends on: engine core, anim (Animator), assets (Template), ui (Button); Crosshairs.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game {

class Scope_On_Off : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> mainCamera;                 // camera state machine with the zooms
    std::vector<engine::Ref<engine::GameObject>> Guns;        // rifle models of weapons 1, 2, 3
    std::vector<engine::Ref<engine::GameObject>> Scope_Image; // scope picture objects, same order
    engine::Template Note_MessgeSe;                           // note for a press with the pistol

    // One rifle's row of the zoom table.
    struct ZoomRow {
        const char* holderChild;                // weapon object under "GunAndHands"
        const char* parameter;                  // camera parameter that zooms it
        const char* hidden[2];                  // model parts hidden while zoomed, in order;
                                                // null where a rifle has only one
    };
    // Weapons 1, 2, 3; index i goes with Guns[i] and Scope_Image[i].
    static const ZoomRow kZoomTable[3];

    void Start() override;

    static void Register();

private:
    // The scope button's click handler.
    void Scope_Cantroal();
    void ApplyZoom(int row);
    void ShowPistolNote();
};

} // namespace game
