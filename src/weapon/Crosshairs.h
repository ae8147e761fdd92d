// Crosshairs: the aiming overlay. Each time the immediate-mode overlay is drawn it shows either
// a small crosshair picture at the screen centre or, while the scope is wanted (Scope_On, flipped
// by the scope button), the scope picture of the rifle in hand, centred and scaled to the screen
// height. While the game is paused it draws nothing and drops the scope request.
// Depends on: engine core (Behaviour, Time), assets (Texture), ui (Overlay), platform (Screen);
// Weapons (how many have a scope).
#pragma once

#include "engine/assets/Texture.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"

#include <vector>

namespace game {

class Crosshairs : public engine::Behaviour {
public:
    engine::Texture crosshairTexture; // the crosshair
    // The models and scope pictures of the weapons with a scope, in weapon order (entry
    // ScopeIndex(n) for weapon n; kWeapons names the pictures).
    std::vector<engine::Ref<engine::GameObject>> Guns;
    std::vector<engine::Texture> Scope;
    float crosshairScale = 0.09f; // crosshair size, fraction of its picture
    // Scope size factor: whole multiples of 200 pixels of screen height when the object is made;
    // it does not follow later changes of the screen.
    float ScopeScale = static_cast<float>(engine::Screen::height() / 200);

    // The scope overlay is wanted (toggled by ScopeOnOff, cleared while the game is paused).
    static inline bool Scope_On = false;

    void OnGUI() override;

    // A picture of tw x th pixels stretched by `scale`, centred on a screen of W x H pixels:
    // (left, top, width, height) from the top-left corner.
    static engine::Rect CentredRect(int screenWidth, int screenHeight, int tw, int th, float scale);

    static void ResetShared();
    static void Register();

private:
    // The first scoped weapon's entry of Guns whose own active flag is set; -1 when none is.
    int RifleInHand() const;
};

} // namespace game
