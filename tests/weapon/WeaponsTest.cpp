// The weapon table's look-ups: a weapon by number, and its entry in the scene's scope lists.
#include "weapon/Weapons.h"

#include <gtest/gtest.h>

namespace {

using game::FindWeapon;
using game::ScopeIndex;

TEST(Weapons, NumbersOutsideTheTableFindNoWeapon) {
    for (const int number : {-1, game::kWeaponCount, 1 << 30}) {
        EXPECT_EQ(FindWeapon(number), nullptr) << number;
        EXPECT_EQ(ScopeIndex(number), -1) << number;
    }
    for (int number = 0; number < game::kWeaponCount; ++number)
        EXPECT_EQ(FindWeapon(number), &game::kWeapons[number]);
}

TEST(Weapons, TheScopedWeaponsNumberTheScopeListsInOrder) {
    int next = 0;
    for (int number = 0; number < game::kWeaponCount; ++number) {
        const game::Weapon& weapon = game::kWeapons[number];
        SCOPED_TRACE(weapon.name);
        EXPECT_EQ(ScopeIndex(number), weapon.hasScope() ? next++ : -1);
        // A scope comes with its picture and its zoom, and only then.
        EXPECT_EQ(weapon.scopePicture != nullptr, weapon.hasScope());
        EXPECT_EQ(weapon.zoomFieldOfView > 0.0f, weapon.hasScope());
        EXPECT_NE(weapon.fireClip, nullptr);
    }
    EXPECT_EQ(next, game::kScopeCount);
    EXPECT_FALSE(game::kWeapons[0].hasScope()) << "the game starts with a weapon that has none";
}

// Each rifle is unlocked by a level the game has, a count of reward videos comes with the stored
// key that counts them, and the selection card's zoom comes with a scope.
TEST(Weapons, EveryRowSaysHowItIsUnlocked) {
    EXPECT_EQ(game::kWeapons[0].unlockLevel, 0) << "the first weapon is always there";
    for (int number = 1; number < game::kWeaponCount; ++number) {
        const game::Weapon& weapon = game::kWeapons[number];
        SCOPED_TRACE(weapon.name);
        EXPECT_GE(weapon.unlockLevel, 2);
        EXPECT_LE(weapon.unlockLevel, game::PPs::TOTAL_LEVEL);
        EXPECT_GE(weapon.rewardVideos, 0);
        if (weapon.rewardVideos > 0) {
            EXPECT_NE(weapon.rewardKey, nullptr);
        }
        EXPECT_EQ(weapon.zoomName != nullptr, weapon.hasScope());
    }
}

} // namespace
