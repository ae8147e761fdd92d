// The tags that the game's scene objects carry, compared exactly. The texts are those the scenes
// use; the names say what carries them (bottles are tagged "bullet", the player's bullets
// "Bullet").
#pragma once

namespace game::tags {

inline constexpr char kBottle[] = "bullet";              // a bottle to break
inline constexpr char kPlayerBullet[] = "Bullet";        // the player's bullet in flight
inline constexpr char kGunmanBullet[] = "Enemybullet";   // a gunman's bullet in flight
inline constexpr char kPersonBody[] = "Enemybody";       // a person's body collider
inline constexpr char kPersonHead[] = "Enemyhead";       // a person's head collider
inline constexpr char kStruckPerson[] = "Enemydeadbody"; // a person a bullet has struck
inline constexpr char kStone[] = "StoneMate";            // stone, which stops a bullet

} // namespace game::tags
