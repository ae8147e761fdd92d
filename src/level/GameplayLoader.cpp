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
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "shared/Referee.h"
#include "targets/EnemyTendency.h"
#include "weapon/PlayerTendency.h"

#include <iterator>
#include <string>

namespace game {
namespace {

engine::GameObject* Find(const std::string& name) {
    return engine::World::Current()->Find(name);
}

bool SetLabel(engine::GameObject* label, int count) {
    engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return false;
    text->text = " " + std::to_string(count);
    return true;
}

// The set-up of every level; level n's is entry n - 1.
using LevelSetUp = void (GameplayLoader::*)();
constexpr LevelSetUp kLevelSetUps[] = {
    &GameplayLoader::AssignLevel1,  &GameplayLoader::AssignLevel2,  &GameplayLoader::AssignLevel3,
    &GameplayLoader::AssignLevel4,  &GameplayLoader::AssignLevel5,  &GameplayLoader::AssignLevel6,
    &GameplayLoader::AssignLevel7,  &GameplayLoader::AssignLevel8,  &GameplayLoader::AssignLevel9,
    &GameplayLoader::AssignLevel10, &GameplayLoader::AssignLevel11, &GameplayLoader::AssignLevel12,
    &GameplayLoader::AssignLevel13, &GameplayLoader::AssignLevel14, &GameplayLoader::AssignLevel15,
};
static_assert(std::size(kLevelSetUps) == PPs::TOTAL_LEVEL,
              "kLevelSetUps needs one set-up per level");

} // namespace

void GameplayLoader::Start() {
    timer = static_cast<float>(GameLoader::CurrentLevelRule(GameLoader::LevelFinishTime));
    setAllNewStart();
}

void GameplayLoader::setAllNewStart() {
    Referee::isGameOver = false;
    Referee::isLevelFinish = false;

    engine::GameObject* player = Find("Player");
    engine::GameObject* camera = player ? player->GetChild(1) : nullptr;
    engine::GameObject* holder = camera ? camera->FindChild("GunAndHands") : nullptr;
    Referee* referee = holder ? holder->GetComponent<Referee>() : nullptr;
    if (!referee) return Missing(logtag::kLevel, "GampPlayLoader::setAllNewStart", "referee");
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
    content->SetActive(true);

    if (currLevel < 1 || currLevel > PPs::TOTAL_LEVEL) {
        engine::Log::Line("Default Executed in switch - case....");
        return;
    }
    const LevelSetUp setUp = kLevelSetUps[static_cast<size_t>(currLevel - 1)];
    (this->*setUp)();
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

// Level 1 reaches the label through the first child of "Canvas", the others through "Panel";
// in the scene both are the play overlay.
bool GameplayLoader::ShowBottleCountByIndex(int count) {
    engine::GameObject* input = Find("CanvasInput");
    engine::GameObject* canvas = input ? input->FindChild("Canvas") : nullptr;
    engine::GameObject* overlay = canvas ? canvas->GetChild(0) : nullptr;
    return SetLabel(overlay ? overlay->FindChild("TotalBottle") : nullptr, count);
}

bool GameplayLoader::ShowBottleCountByName(int count) {
    engine::GameObject* input = Find("CanvasInput");
    return SetLabel(input ? input->FindChild("Canvas/Panel/TotalBottle") : nullptr, count);
}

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
    engine::RenderSettings::fogColor = glm::vec4(red, green, blue, alpha) / 255.0f;
}

void GameplayLoader::AssignLevel1() {
    const int count = CountBottles();
    engine::Log::Line("Bottle:::::::" + std::to_string(count));
    if (!ShowBottleCountByIndex(count)) return;
    difficultySet(1.5f, 10.0f, -20.0f, 20.0f);
    if (!PutSunsSky()) return;
    SetFogColour(76, 67, 64, 255);
}

void GameplayLoader::AssignLevel2() {
    if (!ShowBottleCountByName(CountBottles())) return;
    difficultySet(1.3f, 7.0f, -20.0f, 20.0f);
    if (!PutSunsSky()) return;
    SetFogColour(221, 247, 254, 255);
}

void GameplayLoader::AssignLevel3() {
    const int count = CountBottles();
    engine::Log::Line("Bottle:::::::" + std::to_string(count));
    if (!ShowBottleCountByName(count)) return;
    difficultySet(1.0f, 6.0f, -20.0f, 20.0f);
    if (!PutSunsSky()) return;
    SetFogColour(157, 181, 190, 255);
}

// Level 4 keeps the difficulty and fog it finds, and puts the sun sky on first.
void GameplayLoader::AssignLevel4() {
    if (!PutSunsSky()) return;
    ShowBottleCountByName(CountBottles());
}

// Levels 5 to 15 only show their bottle count: difficulty, sky and fog stay as they are.
void GameplayLoader::AssignLevel5() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel6() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel7() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel8() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel9() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel10() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel11() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel12() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel13() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel14() {
    ShowBottleCountByName(CountBottles());
}
void GameplayLoader::AssignLevel15() {
    ShowBottleCountByName(CountBottles());
}

void GameplayLoader::ResetShared() {
    timer = 0.0f;
}

void GameplayLoader::Register() {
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
