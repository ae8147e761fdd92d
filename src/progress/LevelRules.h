// LevelRules: the rules of every level, one row a level: the time limit, the bottles to break and
// the bullets allowed. The game start copies them into GameLoader's rule tables; the scene tool
// (tools/scenes/rules.py) reads this file too, to place enough bottles and to write the play
// overlay's first texts, so the game and its content cannot disagree. Keep the rows in the form
// `{time, bottles, bullets}, // level N`, one a line: the tool reads them as plain text.
// The number of rows is the number of levels (PPs::TOTAL_LEVEL).
// Depends on: nothing.
#pragma once

namespace game {

struct LevelRule {
    // Every field is required: a row with a value left out does not compile.
    constexpr LevelRule(int timeLimit, int bottlesNeeded, int bulletsGiven)
        : time(timeLimit), bottles(bottlesNeeded), bullets(bulletsGiven) {}
    int time;    // time limit, whole seconds
    int bottles; // bottles to break to finish
    int bullets; // bullets allowed
};

// clang-format off
inline constexpr LevelRule kLevelRules[] = {
    {33, 6, 10},   // level 1
    {33, 6, 10},   // level 2
    {28, 6, 9},    // level 3
    {26, 7, 12},   // level 4
    {33, 11, 15},  // level 5
    {35, 8, 14},   // level 6
    {28, 7, 10},   // level 7
    {27, 5, 9},    // level 8
    {33, 7, 12},   // level 9
    {60, 8, 14},   // level 10
    {46, 10, 14},  // level 11
    {28, 6, 8},    // level 12
    {125, 19, 26}, // level 13
    {97, 16, 18},  // level 14
    {15, 4, 4},    // level 15
};
// clang-format on

} // namespace game
