// The shapes of the player's weapons and hands, registered as meshes for the scenes to name.
// Each is built in its part's own space: z the way the barrel points, y up, x to the right,
// in metres, and a scene object places it (usually with no scale).
//   pistol_slide     the slide: 0.19 long, 0.034 wide, its top at y 0.064, front at z 0.145
//   pistol_frame     the frame with its dust cover, trigger guard and raked grip
//   pistol_grips     the grip panels, a little wider than the frame
//   trigger_lever    a trigger in its guard (a carbine's lever loop when scaled): 0.07 long,
//                    hanging 0.031 below y 0 from z -0.035 to 0.035
//   hand_grip        a right hand closed round a grip that runs along y through the origin
//                    (about 0.032 x 0.05 across; mirrored on x it is a left hand)
//   stock_sporter    the 2x rifle's wooden stock and fore-end, in one piece
//   stock_tactical   the 4x rifle's skeleton stock (behind a buffer tube), its pistol grip
//   magazine_curved  the 4x rifle's curved box magazine
//   stock_precision  the 8x rifle's heavy stock: a raised cheek piece, a near-upright grip and a
//                    long flat fore-end
//   scope_short, scope_medium, scope_long  rifle scopes centred on the origin along z, 0.22,
//                    0.28 and 0.36 long: eyepiece bell, a one-inch tube, the turrets and the
//                    objective bell (0.042, 0.054 and 0.07 across)
// Depends on: engine render (Mesh).
#pragma once

#include "engine/render/Mesh.h"

#include <string>
#include <vector>

namespace game {

struct GunMesh {
    const char* name;
    engine::MeshData (*build)(engine::MeshDetail);
};
// Every shape above, by name.
const std::vector<GunMesh>& GunMeshes();
// Registers them with the renderer's shapes.
void RegisterWeaponMeshes();

} // namespace game
