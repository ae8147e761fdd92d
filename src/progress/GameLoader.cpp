/*
 * Turns stored preferences and the rule rows into the shared fields that gameplay reads. Start
 * applies the sound setting, seeds or range-checks the two levels, then sizes and fills the rule
 * tables before the remaining settings. LevelRule is the guarded way into those tables: it builds
 * them if they are not there yet and pulls the asked level into range. The results are static, so
 * they outlive the object that ran Start and last until the next Start or ResetShared.
 */
#include "progress/GameLoader.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/scene/SceneManager.h"
#include "progress/LevelRules.h"
#include "progress/PPs.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace game {
namespace {

using engine::Prefs;

void StoreAndSave(const std::string& key, int value) {
    Prefs::SetInt(key, value);
    Prefs::Save();
}

// A damaged or hand-edited store may hold a level the rule tables have no entry for; the game
// plays the nearest real level instead, and keeps the store in step with memory.
int StoredLevelInRange(const std::string& key, const char* what) {
    const int stored = Prefs::GetInt(key);
    // With 15 levels, a stored 0 becomes 1 and a stored 99 becomes 15; a value already in range
    // causes neither a warning nor a write.
    const int level = std::clamp(stored, 1, PPs::TOTAL_LEVEL);
    if (level != stored) {
        engine::Log::Warn("progress", std::string("the stored ") + what + " " +
                                          std::to_string(stored) + " is outside 1 to " +
                                          std::to_string(PPs::TOTAL_LEVEL) + "; using " +
                                          std::to_string(level));
        StoreAndSave(key, level);
    }
    return level;
}

} // namespace

void GameLoader::Start() {
    AssignAudioSettings();
    setGet_CurrentLevel();
    setGet_MaxLevel();
    // The tables must have their full size before the next call, which writes into them by index
    // and does not grow them.
    CreateLevelTables();
    AssignLevelFinishTime();
    AssignInputSettings();
    AssignCameraTogg();
}

void GameLoader::AssignAudioSettings() {
    if (Prefs::HasKey(PPs::PPAUDIO_TOGGLE)) {
        // The stored integer is used as the volume itself, so 0 is silence and 1 is full volume.
        engine::AudioListener::SetVolume(static_cast<float>(Prefs::GetInt(PPs::PPAUDIO_TOGGLE)));
        return;
    }
    Prefs::SetInt(PPs::PPAUDIO_TOGGLE, 1);
    engine::AudioListener::SetVolume(1.0f);
    Prefs::Save();
}

void GameLoader::setGet_CurrentLevel() {
    // A missing key means a new player, not a damaged store, so level 1 is seeded directly and no
    // range warning is logged.
    if (!Prefs::HasKey(PPs::PPCURR_LEVEL)) {
        Prefs::SetInt(PPs::PPCURR_LEVEL, 1);
        CurrentLevel = 1;
        Prefs::Save();
        return;
    }
    CurrentLevel = StoredLevelInRange(PPs::PPCURR_LEVEL, "current level");
}

void GameLoader::setGet_MaxLevel() {
    if (!Prefs::HasKey(PPs::PPMAX_LEVEL)) {
        Prefs::SetInt(PPs::PPMAX_LEVEL, 1);
        MaxLevel = 1;
        Prefs::Save();
        return;
    }
    MaxLevel = StoredLevelInRange(PPs::PPMAX_LEVEL, "highest level");
}

// Each game start replaces the tables with new ones of the same contents.
void GameLoader::CreateLevelTables() {
    // assign refills the same vector objects, so a reference to one of these vectors, such as
    // `table` in LevelRule, sees the new entries.
    LevelFinishNeedShoot.assign(PPs::TOTAL_LEVEL, 0);
    LevelFinishTime.assign(PPs::TOTAL_LEVEL, 0);
    LevelGivenBullet.assign(PPs::TOTAL_LEVEL, 0);
}

void GameLoader::AssignLevelFinishTime() {
    for (int i = 0; i < PPs::TOTAL_LEVEL; ++i) {
        // Row i holds level i + 1: row 4, {33, 11, 15}, gives level 5 its 33 seconds, 11 bottles
        // and 15 bullets.
        LevelFinishTime[i] = kLevelRules[i].time;
        LevelFinishNeedShoot[i] = kLevelRules[i].bottles;
        LevelGivenBullet[i] = kLevelRules[i].bullets;
    }
}

void GameLoader::AssignInputSettings() {
    if (!Prefs::HasKey(PPs::PPINPUT_TOGGLE)) StoreAndSave(PPs::PPINPUT_TOGGLE, 0);
    // Only a stored 1 inverts the drag; any other number leaves it normal.
    invertDrag = Prefs::GetInt(PPs::PPINPUT_TOGGLE, 0) == 1;
}

void GameLoader::AssignCameraTogg() {
    if (!Prefs::HasKey(PPs::PPSHSCORECMN)) StoreAndSave(PPs::PPSHSCORECMN, 1);
}

int GameLoader::LevelRule(const std::vector<int>& table, int level) {
    // The check is on addresses, not contents: the rebuild below fills only the three shared
    // vectors, so a copy passed in would stay as it was.
    assert(&table == &LevelFinishTime || &table == &LevelFinishNeedShoot ||
           &table == &LevelGivenBullet);
    if (table.size() != static_cast<size_t>(PPs::TOTAL_LEVEL)) {
        // The gameplay scene was entered without passing the main menu (a test, a shortcut).
        engine::Log::Warn("progress",
                          "the level rules were read before the game start; building them now");
        CreateLevelTables();
        AssignLevelFinishTime();
        if (table.size() != static_cast<size_t>(PPs::TOTAL_LEVEL)) return 0; // not a rule table
    }
    // Level 0, the value before any game start, reads entry 0, and level 20 reads entry 14, so the
    // index stays inside the table.
    const int used = std::clamp(level, 1, PPs::TOTAL_LEVEL);
    // Only the latest bad level is remembered, so repeated reads of it log once, while a different
    // one logs again.
    if (used != level && level != lastBadLevel_) {
        lastBadLevel_ = level;
        engine::Log::Warn("progress", "level " + std::to_string(level) + " is outside 1 to " +
                                          std::to_string(PPs::TOTAL_LEVEL) +
                                          "; its rules are those of level " + std::to_string(used));
    }
    return table[static_cast<size_t>(used - 1)];
}

void GameLoader::OnClickBackToMM() {
    engine::SceneManager::Get().LoadScene(0);
}

void GameLoader::ResetShared() {
    CurrentLevel = 0;
    MaxLevel = 0;
    // An empty table fails the size check in LevelRule, so a read before the next Start builds the
    // tables again.
    LevelFinishTime.clear();
    LevelFinishNeedShoot.clear();
    LevelGivenBullet.clear();
    lastBadLevel_.reset();
    invertDrag = false;
}

void GameLoader::Register() {
    engine::ClassRegistry::Register<GameLoader>("GameLoader")
        .Operation("OnClickBackToMM", &GameLoader::OnClickBackToMM);
}

} // namespace game
