// GameLoader: the game start. It runs when the main-menu scene first runs (at launch and on every
// return to the menu): applies the stored sound setting, reads or seeds the current and highest
// level, builds the three level rule tables and seeds the two unused settings. The gameplay scene
// reads what it leaves in the shared fields.
// Depends on: PPs, LevelRules (the values of the rule tables), engine core (Behaviour, Log,
// SceneManager), prefs, audio (global volume).
#pragma once

#include "engine/core/Component.h"

#include <optional>
#include <vector>

namespace game {

class GameLoader : public engine::Behaviour {
public:
    // The level being played, 1..PPs::TOTAL_LEVEL (0 until the first game start). Whoever changes
    // it stores PPs::PPCURR_LEVEL in the same step.
    static inline int CurrentLevel = 0;
    // The highest unlocked level, 1..PPs::TOTAL_LEVEL (0 until the first game start); stored
    // under PPs::PPMAX_LEVEL in the same step as every change.
    static inline int MaxLevel = 0;

    // Level rule tables, PPs::TOTAL_LEVEL entries each; level n is entry n - 1. Their values are
    // kLevelRules (LevelRules.h).
    static inline std::vector<int> LevelFinishTime;      // time limit, whole seconds
    static inline std::vector<int> LevelFinishNeedShoot; // bottles to break to finish
    static inline std::vector<int> LevelGivenBullet;     // bullets allowed

    // The entry of one of the three tables above for `level`. Read the tables through this: a
    // level outside 1..PPs::TOTAL_LEVEL reads the nearest level's entry (with a log line the
    // first time that value turns up), and tables read before any game start are built first.
    static int LevelRule(const std::vector<int>& table, int level);
    static int CurrentLevelRule(const std::vector<int>& table) {
        return LevelRule(table, CurrentLevel);
    }

    // The stored PPINPUT_TOGGLE as this game start read it (1: true); the touch aiming turns the
    // view the other way while it is set (TouchScreenMove::invertDrag is this flag).
    static inline bool invertDrag = false;

    void Start() override;

    // Button: back to the main-menu scene (build index 0).
    void OnClickBackToMM();

    static void ResetShared();
    static void Register();

private:
    void AssignAudioSettings();
    void setGet_CurrentLevel();
    void setGet_MaxLevel();
    static void CreateLevelTables();
    static void AssignLevelFinishTime();
    void AssignInputSettings();
    void AssignCameraTogg();

    static inline std::optional<int>
        lastBadLevel_; // the out-of-range level last reported by LevelRule
};

} // namespace game
