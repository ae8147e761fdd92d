// The game start: what it reads from and seeds into the preference store, the global volume,
// the level rule tables, and the guards that keep a damaged store from reaching past them.
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/prefs/PrefStore.h"
#include "level/LevelScene.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "weapon/TouchScreenMove.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Prefs;
using game::GameLoader;
using game::PPs;

// Opens the run's store again, as the next launch of the application would.
void Relaunch(const std::vector<std::pair<std::string, int>>& stored) {
    for (const auto& [key, value] : stored)
        Prefs::SetInt(key, value);
    // Saving and then opening the same path means only what reached the disk carries over. The
    // reopened store also counts its saves from zero, so the tests see just the ones the game
    // start makes.
    Prefs::Save();
    Prefs::Open(Prefs::Store().Path());
}

// Holds the five keys a first start would write. With all of them present nothing is left to seed,
// so any save counted afterwards is a correction. The order matters: the drag direction test
// changes the input toggle by its index, 3.
std::vector<std::pair<std::string, int>> AllSeeded(int sound, int current, int highest) {
    return {{PPs::PPAUDIO_TOGGLE, sound},
            {PPs::PPCURR_LEVEL, current},
            {PPs::PPMAX_LEVEL, highest},
            {PPs::PPINPUT_TOGGLE, 0},
            {PPs::PPSHSCORECMN, 1}};
}

// The keys are written out in full because stored progress is found by exact text. Odd spellings
// such as auio_toggle, and the weapon keys without a dot, have to stay, or values in existing
// stores would no longer be found.
TEST(GameStart, KeysAreTheBundleIdentifierAndTheirSuffix) {
    const std::vector<std::pair<std::string, std::string>> keys = {
        {PPs::PPAUDIO_TOGGLE, "com.game.shardwick.auio_toggle"},
        {PPs::PPINPUT_TOGGLE, "com.game.shardwick.input_toggle"},
        {PPs::PPCURR_LEVEL, "com.game.shardwick.curr_level"},
        {PPs::PPMAX_LEVEL, "com.game.shardwick.max_level"},
        {PPs::PPSHSCORECMN, "com.game.shardwick.hsl"},
        {PPs::PPCAMERA_TOG, "com.game.shardwick.camtogl"},
        {PPs::PPINSTALLCOUNT, "com.game.shardwick.ppinstallcount"},
        {PPs::PPMORETHANPLAY, "com.game.shardwick.more_then_play"},
        {PPs::PPUNLOCK_WP_RIFLE1, "com.game.shardwickWeapons"},
        {PPs::PPUNLOCK_WP_RIFLE2, "com.game.shardwickWeapons2"},
    };
    for (const auto& [key, expected] : keys)
        EXPECT_EQ(key, expected);
}

TEST(GameStart, ServerAddressesAreTheSettingsOfTheRun) {
    levelscene::Run run;
    // A copy of the process-wide settings, needed to put them back at the end. The local addresses
    // are applied on top of a second copy, so all other settings keep their values.
    const engine::Settings shipped = engine::Settings::Global();
    engine::Settings local = shipped;
    ASSERT_TRUE(local.ApplyJson(R"({"promotion_server": "http://127.0.0.1:8080/Moreapps/",
                                    "registration_address": "http://127.0.0.1:8080/gcm_server_php/customegcmusers1.php"})",
                                "test"));
    // Installed only after the JSON was accepted. If the assertion above fails, the test returns
    // with the global settings untouched.
    engine::Settings::Install(local);

    EXPECT_EQ(PPs::GCMLINK(), "http://127.0.0.1:8080/gcm_server_php/customegcmusers1.php");
    EXPECT_EQ(PPs::SERVERLINK(), "http://127.0.0.1:8080/Moreapps/");
    // This address is the promotion server with json.php? added straight to it, so the setting has
    // to end in a slash.
    EXPECT_EQ(PPs::MOREAPPSLINK(), "http://127.0.0.1:8080/Moreapps/json.php?");

    // The settings outlive the test, so the shipped ones go back in before the reset. The last
    // check shows that the address follows them again.
    engine::Settings::Install(shipped);
    game::ResetSharedState();
    EXPECT_EQ(PPs::SERVERLINK(), engine::Settings::Text("promotion_server"));
}

TEST(GameStart, FirstStartSeedsFiveKeysAndSavesAfterEach) {
    levelscene::Run run;
    // A volume other than the expected 1, so the check below cannot pass on a leftover value.
    engine::AudioListener::SetVolume(0.25f);
    run.StartGame();

    // The fallback of -1 is a value the start never seeds, so a missing key cannot be mistaken for
    // a stored 0.
    EXPECT_EQ(Prefs::GetInt(PPs::PPAUDIO_TOGGLE, -1), 1);
    EXPECT_EQ(Prefs::GetInt(PPs::PPCURR_LEVEL, -1), 1);
    EXPECT_EQ(Prefs::GetInt(PPs::PPMAX_LEVEL, -1), 1);
    EXPECT_EQ(Prefs::GetInt(PPs::PPINPUT_TOGGLE, -1), 0);
    EXPECT_EQ(Prefs::GetInt(PPs::PPSHSCORECMN, -1), 1);
    EXPECT_EQ(Prefs::Store().SaveCount(), 5);
    // These keys must stay absent, which HasKey can tell where reading a default could not.
    for (const std::string& key : {PPs::PPINSTALLCOUNT, PPs::PPUNLOCK_WP_RIFLE1,
                                   PPs::PPUNLOCK_WP_RIFLE2, std::string("IsCanShow")})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_EQ(GameLoader::CurrentLevel, 1);
    EXPECT_EQ(GameLoader::MaxLevel, 1);
    EXPECT_EQ(PPs::sttcSelectedWeaponNumber, 0);
}

TEST(GameStart, StoredValuesAreAppliedWithoutWritingAnything) {
    struct Case {
        int sound, current, highest;
        float volume;
    };
    // The rows include both ends of the valid range, 1 and 15, which must pass without being
    // corrected or logged.
    for (const Case c : {Case{0, 7, 9, 0.0f}, Case{1, 15, 15, 1.0f}, Case{1, 1, 1, 1.0f}}) {
        SCOPED_TRACE(testing::Message()
                     << "sound " << c.sound << ", levels " << c.current << "/" << c.highest);
        levelscene::Run run;
        Relaunch(AllSeeded(c.sound, c.current, c.highest));
        // No row expects 0.5, so each one proves that the volume was really applied.
        engine::AudioListener::SetVolume(0.5f);
        run.StartGame();

        EXPECT_FLOAT_EQ(engine::AudioListener::volume(), c.volume);
        EXPECT_EQ(GameLoader::CurrentLevel, c.current);
        EXPECT_EQ(GameLoader::MaxLevel, c.highest);
        EXPECT_EQ(Prefs::GetInt(PPs::PPAUDIO_TOGGLE, -1), c.sound);
        // Relaunch itself saves once, but the store was opened again since, so 0 means the game
        // start wrote nothing.
        EXPECT_EQ(Prefs::Store().SaveCount(), 0);
        EXPECT_FALSE(run.h.Logged("[progress]"));
    }
}

// The stored input toggle gives the touch aiming its direction: 1 inverts the drag, 0 and any
// other value keep it as it is.
TEST(GameStart, TheStoredInputToggleSetsTheDragDirection) {
    for (const auto& [stored, inverted] :
         {std::pair{0, false}, std::pair{1, true}, std::pair{7, false}}) {
        SCOPED_TRACE(stored);
        levelscene::Run run;
        auto keys = AllSeeded(1, 1, 1);
        // Index 3 is the input toggle in the list AllSeeded returns.
        keys[3].second = stored;
        Relaunch(keys);
        run.StartGame();
        EXPECT_EQ(game::TouchScreenMove::invertDrag, inverted);
        // An unknown value such as 7 counts as not inverted, yet it stays in the store as it was.
        EXPECT_EQ(Prefs::GetInt(PPs::PPINPUT_TOGGLE, -1), stored);
    }
}

TEST(GameStart, StoredLevelsOutsideTheGameAreBroughtIntoRange) {
    struct Case {
        int current, highest;
        int currentUsed, highestUsed;
        int saves;
    };
    // Each level is corrected and saved separately: 0 and 16 become 1 and 15 with two saves, while
    // -3 and 4 become 1 and 4 with one. In the last row only the highest is raised to 1, and a
    // current level above it is left at 7.
    for (const Case c : {Case{0, 16, 1, 15, 2}, Case{-3, 4, 1, 4, 1}, Case{42, 1000000, 15, 15, 2},
                         Case{7, 0, 7, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << "stored " << c.current << "/" << c.highest);
        levelscene::Run run;
        Relaunch(AllSeeded(1, c.current, c.highest));
        run.StartGame();

        EXPECT_EQ(GameLoader::CurrentLevel, c.currentUsed);
        EXPECT_EQ(GameLoader::MaxLevel, c.highestUsed);
        // The corrected value has to reach the store as well, so that the next launch finds it in
        // range.
        EXPECT_EQ(Prefs::GetInt(PPs::PPCURR_LEVEL), c.currentUsed);
        EXPECT_EQ(Prefs::GetInt(PPs::PPMAX_LEVEL), c.highestUsed);
        EXPECT_EQ(Prefs::Store().SaveCount(), c.saves);
        EXPECT_TRUE(run.h.Logged("is outside 1 to 15"));
    }
}

TEST(GameStart, BuildsTheRuleTablesOfEveryLevel) {
    levelscene::Run run;
    run.StartGame();
    // The sizes are asserted first because the loop below indexes the tables directly, and a short
    // table would be read past its end.
    ASSERT_EQ(GameLoader::LevelFinishTime.size(), static_cast<size_t>(PPs::TOTAL_LEVEL));
    ASSERT_EQ(GameLoader::LevelFinishNeedShoot.size(), static_cast<size_t>(PPs::TOTAL_LEVEL));
    ASSERT_EQ(GameLoader::LevelGivenBullet.size(), static_cast<size_t>(PPs::TOTAL_LEVEL));

    struct Case {
        int level, time, bottles, bullets;
    };
    // Every level's row as the players' rule table gives it.
    for (const Case c :
         {Case{1, 33, 6, 10}, Case{2, 33, 6, 10}, Case{3, 28, 6, 9}, Case{4, 26, 7, 12},
          Case{5, 33, 11, 15}, Case{6, 35, 8, 14}, Case{7, 28, 7, 10}, Case{8, 27, 5, 9},
          Case{9, 33, 7, 12}, Case{10, 60, 8, 14}, Case{11, 46, 10, 14}, Case{12, 28, 6, 8},
          Case{13, 125, 19, 26}, Case{14, 97, 16, 18}, Case{15, 15, 4, 4}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(GameLoader::LevelFinishTime[c.level - 1], c.time);
        EXPECT_EQ(GameLoader::LevelFinishNeedShoot[c.level - 1], c.bottles);
        EXPECT_EQ(GameLoader::LevelGivenBullet[c.level - 1], c.bullets);
        // LevelRule takes the level number itself, counted from 1, while the direct reads above
        // subtract 1.
        EXPECT_EQ(GameLoader::LevelRule(GameLoader::LevelFinishTime, c.level), c.time);
    }

    // A return to the menu builds them again, with the same contents.
    const std::vector<int> before = GameLoader::LevelGivenBullet;
    // If the rebuild appended to the tables instead of replacing them, they would hold 30 entries
    // and the comparison would fail.
    run.StartGame();
    EXPECT_EQ(GameLoader::LevelGivenBullet, before);
}

TEST(GameStart, RuleReadsNeverLeaveTheTables) {
    levelscene::Run run;
    // Read before any game start: the tables are built first.
    EXPECT_EQ(GameLoader::LevelRule(GameLoader::LevelGivenBullet, 13), 26);

    struct Case {
        int level, time;
    };
    // Levels below the range use the row of level 1, 33 seconds, and levels above it the row of
    // level 15, 15 seconds.
    for (const Case c : {Case{0, 33}, Case{-5, 33}, Case{16, 15}, Case{1 << 30, 15}}) {
        SCOPED_TRACE(c.level);
        // Set after the tables were built, so no correction at game start can catch it and the
        // read itself has to.
        GameLoader::CurrentLevel = c.level;
        EXPECT_EQ(GameLoader::CurrentLevelRule(GameLoader::LevelFinishTime), c.time);
        EXPECT_TRUE(run.h.Logged("level " + std::to_string(c.level) + " is outside 1 to 15"));
    }
    // A bad value read every frame is reported once.
    GameLoader::CurrentLevel = 99;
    // Level 99 is not used earlier in this test, so its report has not been made yet and exactly
    // one line is expected.
    for (int i = 0; i < 3; ++i)
        GameLoader::CurrentLevelRule(GameLoader::LevelFinishNeedShoot);
    int lines = 0;
    for (const std::string& line : engine::Log::Captured())
        lines += line.find("level 99") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
