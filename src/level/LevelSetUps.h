// LevelSetUps: what the level start does for every level after it activates the level's content,
// one row a level: where the play overlay shows the bottle count, the difficulty it sets, when it
// puts the sunny sky on, the fog colour it sets and whether it writes the diagnostic line
// "Bottle:::::::N". GameplayLoader::RunSetUp runs a row; the scene tool
// (tools/scenes/setups.py) reads this file too and checks that the gameplay scene it writes holds
// every label a row names. Keep the rows in the form
//   {"Root/Child/[i]/Label", difficulty, Sky::..., fog, Diagnostic::...}, // level N
// one a line, where difficulty is Difficulty{aim, start, min, max} or std::nullopt (as the level
// before left it), fog is Fog{red, green, blue, alpha} (0..255) or std::nullopt (kept), and a path
// step "[i]" is the i-th child (from 0), any other step a child by name from an active root.
// Depends on: PPs (the level count).
#pragma once

#include "progress/PPs.h"

#include <iterator>
#include <optional>
#include <string_view>

namespace game {

// The enemy and aiming difficulty (GameplayLoader::difficultySet).
struct Difficulty {
    float enemyTakeShootPos; // PlayerTendency::Time_EnemyTakeShootPos, seconds
    float enemyStartShoot;   // EnemyTendency::Time_EnemyStartShoot, seconds
    float aimOffsetMin;      // EnemyTendency::bulletRoundFifMin, metres
    float aimOffsetMax;      // EnemyTendency::bulletRoundFifMax, metres
};

// A fog colour in 0..255 a channel.
struct Fog {
    int red, green, blue, alpha;
};

// When the row puts GameplayLoader::suns_sky on the sky camera. A missing sky ends the set-up
// there (so BeforeCount shows no count then).
enum class Sky { Kept, AfterCount, BeforeCount };

// Whether the row writes "Bottle:::::::N" (N the bottles of the level) before showing the count.
enum class Diagnostic { None, BottleCount };

struct LevelSetUp {
    // Every field is required: a row with a value left out does not compile.
    constexpr LevelSetUp(std::string_view labelPath, std::optional<Difficulty> setDifficulty,
                         Sky setSky, std::optional<Fog> setFog, Diagnostic line)
        : label(labelPath), difficulty(setDifficulty), sky(setSky), fog(setFog), diagnostic(line) {}
    std::string_view label;               // the Text that shows the bottle count
    std::optional<Difficulty> difficulty; // set after the count is shown
    Sky sky;
    std::optional<Fog> fog; // set last
    Diagnostic diagnostic;
};

// clang-format off
inline constexpr LevelSetUp kLevelSetUps[] = {
    {"CanvasInput/Canvas/[0]/TotalBottle", Difficulty{1.5f, 10.0f, -20.0f, 20.0f}, Sky::AfterCount, Fog{76, 67, 64, 255}, Diagnostic::BottleCount}, // level 1
    {"CanvasInput/Canvas/Panel/TotalBottle", Difficulty{1.3f, 7.0f, -20.0f, 20.0f}, Sky::AfterCount, Fog{221, 247, 254, 255}, Diagnostic::None}, // level 2
    {"CanvasInput/Canvas/Panel/TotalBottle", Difficulty{1.0f, 6.0f, -20.0f, 20.0f}, Sky::AfterCount, Fog{157, 181, 190, 255}, Diagnostic::BottleCount}, // level 3
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::BeforeCount, std::nullopt, Diagnostic::None}, // level 4
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 5
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 6
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 7
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 8
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 9
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 10
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 11
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 12
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 13
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 14
    {"CanvasInput/Canvas/Panel/TotalBottle", std::nullopt, Sky::Kept, std::nullopt, Diagnostic::None}, // level 15
};
// clang-format on
static_assert(std::size(kLevelSetUps) == PPs::TOTAL_LEVEL, "kLevelSetUps needs one row per level");

} // namespace game
