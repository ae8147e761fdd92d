/*
 * Prepares a level for play. Start takes the time limit from the current level's rule and calls
 * setAllNewStart, which clears the end-of-game flags, hands the limit to the referee and goes on
 * to LoadCurrentLevel; that shows the level's content and ends in RunSetUp, where a table row
 * decides sky, label, difficulty and fog. A missing object ends the run at that point, and
 * whatever was set before it stays set. The time limit is shared by the class, not kept per
 * object.
 */
#include "level/GameplayLoader.h"
#include "shared/Missing.h"
#include "shared/Tags.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "level/LevelSetUps.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "shared/Referee.h"
#include "targets/EnemyTendency.h"
#include "weapon/PlayerTendency.h"

#include <string>
#include <string_view>

namespace game {
namespace {

// Needs a current world, so call it only while one exists.
engine::GameObject* Find(const std::string& name) {
    return engine::World::Current()->Find(name);
}

// Returns false when the label is null or has no Text, which RunSetUp takes as a reason to stop. A
// count of 12 is shown as " 12", with a leading space.
bool SetLabel(engine::GameObject* label, int count) {
    engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return false;
    text->text = " " + std::to_string(count);
    return true;
}

// The object at `path` (LevelSetUps.h): the first step an active root by name, then a child by
// name, or "[i]" the i-th child.
engine::GameObject* FindPath(std::string_view path) {
    engine::GameObject* at = nullptr;
    // For "A/[2]/B" the first pass finds root A, the second takes its child at index 2, and the
    // third looks up B and returns, as no slash is left.
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (!at) {
            // The first step is looked up as a name even if it has brackets.
            at = Find(std::string(step));
        } else if (step.size() > 2 && step.front() == '[' && step.back() == ']') {
            // "[12]" builds 1, then 1 * 10 + 2 = 12. Any non-digit clears the flag and the step
            // gives null; "[]" is too short to get here and counts as a name.
            size_t index = 0;
            bool number = true;
            for (const char digit : step.substr(1, step.size() - 2)) {
                number = number && digit >= '0' && digit <= '9';
                index = index * 10 + static_cast<size_t>(digit - '0');
            }
            at = number ? at->GetChild(index) : nullptr;
        } else {
            at = at->FindChild(step);
        }
        if (!at || slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
    // Reached when the path runs out: an empty path gives null, and "A/" gives A.
    return at;
}

} // namespace

void GameplayLoader::Start() {
    // Must be set before the next call, which copies it into the referee.
    timer = static_cast<float>(GameLoader::CurrentLevelRule(GameLoader::LevelFinishTime));
    setAllNewStart();
}

void GameplayLoader::setAllNewStart() {
    Referee::isGameOver = false;
    Referee::isLevelFinish = false;

    engine::GameObject* player = Find("Player");
    // The camera is found by position and the holder by name, so reordering the player's children
    // breaks this lookup.
    engine::GameObject* camera = player ? player->GetChild(1) : nullptr;
    engine::GameObject* holder = camera ? camera->FindChild("GunAndHands") : nullptr;
    Referee* referee = holder ? holder->GetComponent<Referee>() : nullptr;
    if (!referee) return Missing(logtag::kLevel, "GampPlayLoader::setAllNewStart", "referee");
    // When setAllNewStart is run as an operation, without Start, this reuses the limit already in
    // the shared timer.
    referee->tmr = timer;

    auto* volume = holder->GetComponent<engine::CapsuleCollider>();
    if (!volume) return Missing(logtag::kLevel, "GampPlayLoader::setAllNewStart", "volume");
    volume->SetEnabled(true);

    engine::Time::SetTimeScale(1.0f);
    LoadCurrentLevel(GameLoader::CurrentLevel);
}

void GameplayLoader::LoadCurrentLevel(int currLevel) {
    const std::string n = std::to_string(currLevel);
    engine::GameObject* level = Find("Level" + n);
    engine::GameObject* content = level ? level->FindChild("L" + n) : nullptr;
    if (!content) return Missing(logtag::kLevel, "GampPlayLoader::LoadCurrentLevel", "content");
    // Has to come before RunSetUp, whose bottle count depends on this content being active.
    content->SetActive(true);

    if (currLevel < 1 || currLevel > PPs::TOTAL_LEVEL) {
        engine::Log::Line("Default Executed in switch - case....");
        return;
    }
    RunSetUp(currLevel);
}

void GameplayLoader::RunSetUp(int level) {
    // Level 0 would wrap round to a huge index below. The table must have at least TOTAL_LEVEL
    // rows.
    if (level < 1 || level > PPs::TOTAL_LEVEL) return;
    const LevelSetUp& row = kLevelSetUps[static_cast<size_t>(level - 1)];
    // The sky's place in the order matters when it cannot be set: here the level gets no label,
    // difficulty or fog, while after the count only the fog is lost.
    if (row.sky == Sky::BeforeCount && !PutSunsSky()) return;
    const int count = CountBottles();
    if (row.diagnostic == Diagnostic::BottleCount)
        engine::Log::Line("Bottle:::::::" + std::to_string(count));
    if (!SetLabel(FindPath(row.label), count)) return;
    // A row without difficulty leaves the values from the previous set-up in force, because they
    // are static; a row without fog likewise keeps the current colour.
    if (const auto& d = row.difficulty)
        difficultySet(d->enemyTakeShootPos, d->enemyStartShoot, d->aimOffsetMin, d->aimOffsetMax);
    if (row.sky == Sky::AfterCount && !PutSunsSky()) return;
    if (const auto& fog = row.fog) SetFogColour(fog->red, fog->green, fog->blue, fog->alpha);
}

void GameplayLoader::difficultySet(float time_EnemyTakeShootPos, float time_EnemyStartShoot,
                                   float bulletRoundFifMin1, float bulletRoundFifMax1) {
    PlayerTendency::Time_EnemyTakeShootPos = time_EnemyTakeShootPos;
    EnemyTendency::Time_EnemyStartShoot = time_EnemyStartShoot;
    EnemyTendency::bulletRoundFifMin = bulletRoundFifMin1;
    EnemyTendency::bulletRoundFifMax = bulletRoundFifMax1;
}

// Only the current level's "L" object is active, so these are the bottles of this level.
int GameplayLoader::CountBottles() {
    return static_cast<int>(engine::World::Current()->FindGameObjectsWithTag(tags::kBottle).size());
}

// Reports a missing camera or skybox itself, so the caller only has to stop on false.
bool GameplayLoader::PutSunsSky() {
    engine::GameObject* camera = maincam4sky.Get();
    auto* sky = camera ? camera->GetComponent<engine::Skybox>() : nullptr;
    if (!sky) {
        Missing(logtag::kLevel, "GampPlayLoader::PutSunsSky", "sky");
        return false;
    }
    sky->material = suns_sky;
    return true;
}

void GameplayLoader::SetFogColour(int red, int green, int blue, int alpha) {
    // Channels run from 0 to 255 and are not clamped. The vector holds floats, so 51 becomes 0.2
    // and is not cut to 0.
    engine::RenderSettings::fogColor = glm::vec4(red, green, blue, alpha) / 255.0f;
}

// The registered set-up operations, one a level: each runs its row of kLevelSetUps.
void GameplayLoader::AssignLevel1() {
    // Goes straight to the table row without activating the level's content, so the count covers
    // the bottles already active.
    RunSetUp(1);
}
void GameplayLoader::AssignLevel2() {
    RunSetUp(2);
}
void GameplayLoader::AssignLevel3() {
    RunSetUp(3);
}
void GameplayLoader::AssignLevel4() {
    RunSetUp(4);
}
void GameplayLoader::AssignLevel5() {
    RunSetUp(5);
}
void GameplayLoader::AssignLevel6() {
    RunSetUp(6);
}
void GameplayLoader::AssignLevel7() {
    RunSetUp(7);
}
void GameplayLoader::AssignLevel8() {
    RunSetUp(8);
}
void GameplayLoader::AssignLevel9() {
    RunSetUp(9);
}
void GameplayLoader::AssignLevel10() {
    RunSetUp(10);
}
void GameplayLoader::AssignLevel11() {
    RunSetUp(11);
}
void GameplayLoader::AssignLevel12() {
    RunSetUp(12);
}
void GameplayLoader::AssignLevel13() {
    RunSetUp(13);
}
void GameplayLoader::AssignLevel14() {
    RunSetUp(14);
}
void GameplayLoader::AssignLevel15() {
    RunSetUp(15);
}

void GameplayLoader::ResetShared() {
    // Start fills this again from the level's rule.
    timer = 0.0f;
}

void GameplayLoader::Register() {
    // These strings are the names the registry knows, and they differ in spelling from the C++
    // ones; correcting them here would break whatever refers to them.
    engine::ClassRegistry::Register<GameplayLoader>("GampPlayLoader")
        .Field("maincam4sky", &GameplayLoader::maincam4sky)
        .Field("suns_sky", &GameplayLoader::suns_sky)
        .Operation("setAllNewStart", &GameplayLoader::setAllNewStart)
        .Operation("AssigneLevel1", &GameplayLoader::AssignLevel1)
        .Operation("AssigneLevel2", &GameplayLoader::AssignLevel2)
        .Operation("AssigneLevel3", &GameplayLoader::AssignLevel3)
        .Operation("AssigneLevel4", &GameplayLoader::AssignLevel4)
        .Operation("AssigneLevel5", &GameplayLoader::AssignLevel5)
        .Operation("AssigneLevel6", &GameplayLoader::AssignLevel6)
        .Operation("AssigneLevel7", &GameplayLoader::AssignLevel7)
        .Operation("AssigneLevel8", &GameplayLoader::AssignLevel8)
        .Operation("AssigneLevel9", &GameplayLoader::AssignLevel9)
        .Operation("AssigneLevel10", &GameplayLoader::AssignLevel10)
        .Operation("AssigneLevel11", &GameplayLoader::AssignLevel11)
        .Operation("AssigneLevel12", &GameplayLoader::AssignLevel12)
        .Operation("AssigneLevel13", &GameplayLoader::AssignLevel13)
        .Operation("AssigneLevel14", &GameplayLoader::AssignLevel14)
        .Operation("AssigneLevel15", &GameplayLoader::AssignLevel15);
}

} // namespace game
