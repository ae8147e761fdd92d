/*
 * Draws at most one centred picture per OnGUI call, chosen by the shared Scope_On flag and the
 * time scale. With the flag set, RifleInHand gives the index that picks the entry of Scope, so
 * Guns and Scope must keep the same order.
 */
#include "weapon/Crosshairs.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Overlay.h"
#include "weapon/BulletCam.h"
#include "weapon/Weapons.h"

namespace game {

// Half the spare room goes on each side: a 400-pixel-wide picture at scale 2 on a 1000-pixel
// screen is 800 wide and starts at 100. A picture larger than the screen gets a negative corner
// and spills equally past both edges.
engine::Rect Crosshairs::CentredRect(int screenWidth, int screenHeight, int tw, int th,
                                     float scale) {
    const float width = scale * static_cast<float>(tw);
    const float height = scale * static_cast<float>(th);
    engine::Rect r;
    r.x = (static_cast<float>(screenWidth) - width) * 0.5f;
    r.y = (static_cast<float>(screenHeight) - height) * 0.5f;
    r.width = width;
    r.height = height;
    return r;
}

int Crosshairs::RifleInHand() const {
    const size_t scopes = static_cast<size_t>(kScopeCount);
    // Takes the smaller count, so a short Guns list is not read past its end and entries beyond
    // kScopeCount are ignored.
    const size_t rifles = Guns.size() < scopes ? Guns.size() : scopes;
    for (size_t i = 0; i < rifles; ++i)
        if (const engine::GameObject* gun = Guns[i].Get(); gun && gun->activeSelf())
            return static_cast<int>(i);
    return -1;
}

void Crosshairs::OnGUI() {
    const bool running = engine::Time::timeScale() != 0.0f;
    const int W = engine::Screen::width();
    const int H = engine::Screen::height();
    if (Scope_On) {
        const int i = RifleInHand();
        // When one of these tests fails nothing is drawn: the crosshair does not stand in while
        // Scope_On is set.
        if (i >= 0 && running && static_cast<size_t>(i) < Scope.size() && Scope[i].valid()) {
            const engine::Texture& picture = Scope[i];
            engine::GUI::DrawTexture(
                CentredRect(W, H, picture.width(), picture.height(), ScopeScale), picture);
        }
    } else if (running && !BulletCam::showing && crosshairTexture.valid()) {
        // The slow-motion last shot shows the bullet and the bottle, not the sight over them.
        engine::GUI::DrawTexture(
            CentredRect(W, H, crosshairTexture.width(), crosshairTexture.height(), crosshairScale),
            crosshairTexture);
    }
    // A pause drops the scope request; the camera keeps whatever zoom it had.
    if (!running) Scope_On = false;
}

void Crosshairs::ResetShared() {
    Scope_On = false;
}

void Crosshairs::Register() {
    engine::ClassRegistry::Register<Crosshairs>("Crosshairs")
        .Field("crosshairTexture", &Crosshairs::crosshairTexture)
        .Field("Guns", &Crosshairs::Guns)
        .Field("Scope", &Crosshairs::Scope);
}

} // namespace game
