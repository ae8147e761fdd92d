// GameplayLoader: the level start of the gameplay scene (on "Scripts"). It copies the level's time
// limit to the referee, marks the level undecided, opens the player's trigger volume, lets time
// run, activates the level's content ("L" n under "Level" n) and runs that level's row of the
// set-up table (LevelSetUps.h, also the operations AssignLevel1 .. AssignLevel15): the bottle
// count in the play overlay and, for the first levels, the difficulty, the sky and the fog colour.
// Depends on: GameLoader (current level, rule tables), Referee (flags, countdown), PlayerTendency
// and EnemyTendency (difficulty), engine core, physics (capsule collider), ui (Text), render (sky,
// fog).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace game {

class GameplayLoader : public engine::Behaviour {
public:
    // Editor fields.
    engine::Ref<engine::GameObject> maincam4sky; // camera object whose Skybox shows the level sky
    engine::Material suns_sky;                   // the sky of levels 1 to 4

    // The level's time limit, seconds; copied into the referee's countdown at every level start.
    static inline float timer = 0.0f;

    void Start() override;

    // Starts the current level afresh (also the result screen's in-scene restart).
    void setAllNewStart();

    void AssignLevel1();
    void AssignLevel2();
    void AssignLevel3();
    void AssignLevel4();
    void AssignLevel5();
    void AssignLevel6();
    void AssignLevel7();
    void AssignLevel8();
    void AssignLevel9();
    void AssignLevel10();
    void AssignLevel11();
    void AssignLevel12();
    void AssignLevel13();
    void AssignLevel14();
    void AssignLevel15();

    static void ResetShared();
    static void Register();

private:
    void LoadCurrentLevel(int currLevel);
    // The single place where the enemy and aiming difficulty is written.
    void difficultySet(float time_EnemyTakeShootPos, float time_EnemyStartShoot,
                       float bulletRoundFifMin1, float bulletRoundFifMax1);

    // Runs level `level`'s row of kLevelSetUps (LevelSetUps.h); nothing for a level without one.
    void RunSetUp(int level);

    // Steps of the level set-ups.
    static int CountBottles();
    bool PutSunsSky();
    static void SetFogColour(int red, int green, int blue, int alpha);
};

} // namespace game
