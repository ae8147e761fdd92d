// The level start: the referee's countdown and the outcome reset, the trigger volume, the time
// scale, the level's content, and each level's set-up (bottle count, difficulty, sky, fog),
// including difficulty carried over from an earlier level of the same run.
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "level/GameplayLoader.h"
#include "level/LevelScene.h"
#include "outcome/GameOver.h"
#include "progress/PPs.h"
#include "targets/EnemyTendency.h"
#include "weapon/PlayerTendency.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <string>

namespace {

using game::EnemyTendency;
using game::GameLoader;
using game::GameOver;
using game::GameplayLoader;
using game::PlayerTendency;

// The four shared difficulty values as one snapshot, so that a test can compare them in a single
// check. Equality is exact, with no tolerance: an expected value must be the same float that the
// level set-up stores.
struct Difficulty {
    float aimFocus, firstShot, offsetMin, offsetMax;
    bool operator==(const Difficulty&) const = default;
};
// Lets a failed EXPECT_EQ print the four values instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Difficulty& d) {
    return os << "{" << d.aimFocus << ", " << d.firstShot << ", " << d.offsetMin << ", "
              << d.offsetMax << "}";
}
// The values are filled in by position, so this order must follow the fields of Difficulty; two
// swapped floats would still compile.
Difficulty CurrentDifficulty() {
    return {PlayerTendency::Time_EnemyTakeShootPos, EnemyTendency::Time_EnemyStartShoot,
            EnemyTendency::bulletRoundFifMin, EnemyTendency::bulletRoundFifMax};
}
// What a new run holds before levels 1 to 3 have changed anything. The offset range is a single
// point here, 10 to 10, while those levels widen it to -20 to 20.
constexpr Difficulty kInitial{1.0f, 10.0f, 10.0f, 10.0f};

// Must equal the fog_colour that levelscene::Text writes into the scene.
const glm::vec4 kSceneFog{0.3f, 0.26f, 0.25f, 1.0f};
// Turns 0..255 channels into opaque 0..1 colours. Fog(76, 67, 64) is about (0.298, 0.263, 0.251),
// close to kSceneFog but far outside the 1e-6 tolerance, so level 1's own fog is still told apart
// from the scene's.
glm::vec4 Fog(int r, int g, int b) {
    return glm::vec4(r, g, b, 255) / 255.0f;
}

engine::GameObject* Holder(testsupport::Harness& h) {
    return h.Find("Player/Main Camera/GunAndHands");
}
GameOver& Referee(testsupport::Harness& h) {
    return *Holder(h)->GetComponent<GameOver>();
}
// Red alone is enough to tell the two skies apart: 0.1 in the scene's sky, 0.9 in the suns sky.
// Both constants below repeat numbers from levelscene::Text.
float SkyTop(testsupport::Harness& h) {
    return h.Find("Player/Main Camera")->GetComponent<engine::Skybox>()->material.data()->skyTop.r;
}
constexpr float kSceneSkyTop = 0.1f;
constexpr float kSunsSkyTop = 0.9f;

// Loads level n and runs the frame in which the scene's start-ups run, with no time passing.
void StartLevel(levelscene::Run& run, int n, const levelscene::Options& o = {}) {
    ASSERT_TRUE(run.LoadLevel(n, o));
    // A frame of zero length runs the start-ups without using up any countdown, so tests can
    // expect the full time limit. The usual 60 frames a second are put back for later steps.
    run.h.frameSeconds = 0.0f;
    run.h.Step();
    run.h.frameSeconds = 1.0f / 60.0f;
}

TEST(LevelStart, Level7StartsUndecidedWithItsTimeAndContent) {
    levelscene::Run run;
    run.StartGame();
    // Leftovers of a finished, paused level, which the start has to clear.
    GameOver::isGameOver = true;
    GameOver::isLevelFinish = true;
    engine::Time::SetTimeScale(0.0f);
    // Differ from the initial values and from those of levels 1 to 3, so the check below shows
    // that level 7 leaves difficulty alone.
    PlayerTendency::Time_EnemyTakeShootPos = 1.7f;
    EnemyTendency::Time_EnemyStartShoot = 4.0f;

    StartLevel(run, 7);

    EXPECT_FLOAT_EQ(GameplayLoader::timer, 28.0f);
    EXPECT_FLOAT_EQ(Referee(run.h).tmr, 28.0f);
    EXPECT_FALSE(GameOver::isGameOver);
    EXPECT_FALSE(GameOver::isLevelFinish);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // The scene was loaded with the volume disabled, so the level start must have enabled it.
    EXPECT_TRUE(Holder(run.h)->GetComponent<engine::CapsuleCollider>()->enabled());
    for (int n = 1; n <= game::PPs::TOTAL_LEVEL; ++n) {
        const bool active = run.h.Find("Level" + std::to_string(n))
                                ->FindChild("L" + std::to_string(n))
                                ->activeSelf();
        EXPECT_EQ(active, n == 7) << "L" << n;
    }
    // Level 7 holds 7 % 4 = 3 bottles; the label text has a leading space.
    EXPECT_EQ(run.h.Label("TotalBottle"), " 3");
    EXPECT_EQ(run.h.Label("txtlevelno"), " 7");
    EXPECT_EQ(CurrentDifficulty(), (Difficulty{1.7f, 4.0f, 10.0f, 10.0f}));
    EXPECT_FLOAT_EQ(SkyTop(run.h), kSceneSkyTop);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(engine::RenderSettings::fogColor, kSceneFog, 1e-6f)));
}

// Each level set-up as the first level of a run.
TEST(LevelStart, EachLevelSetsUpItsOwnRules) {
    struct Case {
        int level;
        std::string bottleLine; // empty: none written
        Difficulty difficulty;
        float skyTop;
        glm::vec4 fog;
    };
    // Levels 1 to 3 set difficulty, sky and fog, and level 4 just the sky; 5, 9 and 15 stand for
    // levels that keep the scene's look.
    const Case cases[] = {
        {1, "Bottle:::::::1", {1.5f, 10.0f, -20.0f, 20.0f}, kSunsSkyTop, Fog(76, 67, 64)},
        {2, "", {1.3f, 7.0f, -20.0f, 20.0f}, kSunsSkyTop, Fog(221, 247, 254)},
        {3, "Bottle:::::::3", {1.0f, 6.0f, -20.0f, 20.0f}, kSunsSkyTop, Fog(157, 181, 190)},
        {4, "", kInitial, kSunsSkyTop, kSceneFog},
        {5, "", kInitial, kSceneSkyTop, kSceneFog},
        {9, "", kInitial, kSceneSkyTop, kSceneFog},
        {15, "", kInitial, kSceneSkyTop, kSceneFog},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // A new run for each case resets the shared fields; otherwise level 3's difficulty would
        // still be in place at level 4.
        levelscene::Run run;
        run.StartGame();
        StartLevel(run, c.level);

        EXPECT_EQ(run.h.Label("TotalBottle"), " " + std::to_string(levelscene::BottlesIn(c.level)));
        // Searches for the prefix without a number, so a level with an empty bottleLine must have
        // logged no bottle count whatever.
        EXPECT_EQ(run.h.Logged("Bottle:::::::"), !c.bottleLine.empty());
        if (!c.bottleLine.empty()) {
            EXPECT_TRUE(run.h.Logged(c.bottleLine));
        }
        EXPECT_EQ(CurrentDifficulty(), c.difficulty);
        EXPECT_FLOAT_EQ(SkyTop(run.h), c.skyTop);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(engine::RenderSettings::fogColor, c.fog, 1e-6f)));
        EXPECT_FALSE(run.h.Logged("Default Executed"));
    }
}

TEST(LevelStart, DifficultyCarriesOverFromTheLastOfLevelsOneToThree) {
    struct Case {
        int earlier; // 0: none
        int level;
        Difficulty difficulty;
        float skyTop;
    };
    // Level 4 after level 2 shows the split: difficulty stays from level 2, while the sky is level
    // 4's own.
    const Case cases[] = {
        {0, 5, kInitial, kSceneSkyTop},
        {2, 5, {1.3f, 7.0f, -20.0f, 20.0f}, kSceneSkyTop},
        {2, 4, {1.3f, 7.0f, -20.0f, 20.0f}, kSunsSkyTop},
        {3, 12, {1.0f, 6.0f, -20.0f, 20.0f}, kSceneSkyTop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " after " << c.earlier);
        levelscene::Run run;
        run.StartGame();
        // Both levels start within one run, because constructing another Run would reset the
        // difficulty that is meant to carry over.
        if (c.earlier) StartLevel(run, c.earlier);
        StartLevel(run, c.level);

        EXPECT_EQ(CurrentDifficulty(), c.difficulty);
        EXPECT_FLOAT_EQ(SkyTop(run.h), c.skyTop);
        // The fog is the freshly loaded scene's.
        EXPECT_TRUE(
            glm::all(glm::epsilonEqual(engine::RenderSettings::fogColor, kSceneFog, 1e-6f)));
    }
}

TEST(LevelStart, RestartInTheSceneStartsTheLevelAgain) {
    levelscene::Run run;
    run.StartGame();
    StartLevel(run, 2);
    // Time passes first, so that finding the full 33 seconds afterwards means the countdown was
    // set again.
    run.h.StepSeconds(2.0f);
    GameOver::isGameOver = true;
    engine::Time::SetTimeScale(0.0f);

    // No frame is stepped after this call: the outcome, countdown and time scale must be reset by
    // the time it returns.
    run.h.Find("Scripts")->GetComponent<GameplayLoader>()->setAllNewStart();
    EXPECT_FALSE(GameOver::isGameOver);
    EXPECT_FLOAT_EQ(Referee(run.h).tmr, 33.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The referee's enable step finds the overlay whichever root the scene lists first.
TEST(LevelStart, OverlayIsFoundWhileTheSceneWakes) {
    for (const char* first : {"Player", "CanvasInput"}) {
        SCOPED_TRACE(first);
        levelscene::Run run;
        run.StartGame();
        // Loads without StartLevel, so no frame runs and the labels must already be written while
        // the objects wake.
        ASSERT_TRUE(run.LoadLevel(1, {.firstRoot = first}));
        EXPECT_EQ(run.h.Label("txtlevelno"), " 1");
        EXPECT_EQ(run.h.Label("txttimner"), "Time : 33");
    }
}

// The scene has no "Level16", so the start stops at that lookup; the time limit read before it
// stays inside the tables.
TEST(LevelStart, CurrentLevelOutsideTheGameSetsUpNoLevel) {
    levelscene::Run run;
    run.StartGame();
    StartLevel(run, 16);

    EXPECT_FLOAT_EQ(GameplayLoader::timer, 15.0f); // read at the nearest level's entry
    // All fifteen contents stay as inactive as the scene lists them.
    for (int n = 1; n <= game::PPs::TOTAL_LEVEL; ++n)
        EXPECT_FALSE(run.h.Find("Level" + std::to_string(n))
                         ->FindChild("L" + std::to_string(n))
                         ->activeSelf());
    EXPECT_EQ(CurrentDifficulty(), kInitial);
}

} // namespace
