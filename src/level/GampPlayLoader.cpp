/*
 * Prepares a level for play: Start stores the time limit, setAllNewStart resets the outcome flags
 * and the referee, and LoadCurrentLevel activates the level's objects and runs the matching entry
 * of a member-function table. That entry counts the bottles and writes the number to the play
 * overlay; the first levels also set difficulty, sky or fog. The steps run in sequence, and a
 * missing object ends the sequence there, so whatever was set before it stays set.
 */
#include "level/GampPlayLoader.h"
#include "game/Missing.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "targets/EnemyTendency.h"
#include "weapon/PlayerTendency.h"

#include <iterator>
#include <string>

namespace game {
namespace {

engine::GameObject* Find(const std::string& name) {
    return engine::World::Current()->Find(name);
}

// Gives false when the label or its Text is missing, which the set-ups of levels 1 to 3 take as
// the signal to stop. The number follows a single space, so 12 bottles read " 12".
bool SetLabel(engine::GameObject* label, int count) {
    engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return false;
    text->text = " " + std::to_string(count);
    return true;
}

// The set-up of every level; level n's is entry n - 1.
using LevelSetUp = void (GampPlayLoader::*)();
// Entries are picked by position, so their order is the level order: level 3 takes index 2. The
// static_assert below ties the length to PPs::TOTAL_LEVEL, the upper bound LoadCurrentLevel
// checks.
constexpr LevelSetUp kLevelSetUps[] = {
    &GampPlayLoader::AssigneLevel1,  &GampPlayLoader::AssigneLevel2,
    &GampPlayLoader::AssigneLevel3,  &GampPlayLoader::AssigneLevel4,
    &GampPlayLoader::AssigneLevel5,  &GampPlayLoader::AssigneLevel6,
    &GampPlayLoader::AssigneLevel7,  &GampPlayLoader::AssigneLevel8,
    &GampPlayLoader::AssigneLevel9,  &GampPlayLoader::AssigneLevel10,
    &GampPlayLoader::AssigneLevel11, &GampPlayLoader::AssigneLevel12,
    &GampPlayLoader::AssigneLevel13, &GampPlayLoader::AssigneLevel14,
    &GampPlayLoader::AssigneLevel15,
};
static_assert(std::size(kLevelSetUps) == PPs::TOTAL_LEVEL,
              "kLevelSetUps needs one set-up per level");

} // namespace

// The limit has to be in timer before setAllNewStart copies it to the referee. A restart through
// setAllNewStart alone reuses the stored value and does not ask the rule again.
void GampPlayLoader::Start() {
    timer = static_cast<float>(GameLoader::CurrentLevelRule(GameLoader::LevelFinishTime));
    setAllNewStart();
}

void GampPlayLoader::setAllNewStart() {
    GameOver::isGameOver = false;
    GameOver::isLevelFinish = false;

    // The referee sits on GunAndHands below the player's second child (index 1), so reordering the
    // player's children breaks this lookup. A null at one step carries through to the check, which
    // ends the start with the outcome flags already cleared.
    engine::GameObject* player = Find("Player");
    engine::GameObject* camera = player ? player->GetChild(1) : nullptr;
    engine::GameObject* holder = camera ? camera->FindChild("GunAndHands") : nullptr;
    GameOver* referee = holder ? holder->GetComponent<GameOver>() : nullptr;
    if (!referee) return Missing(logtag::kLevel, "GampPlayLoader::setAllNewStart", "referee");
    referee->tmr = timer;

    auto* volume = holder->GetComponent<engine::CapsuleCollider>();
    if (!volume) return Missing(logtag::kLevel, "GampPlayLoader::setAllNewStart", "volume");
    volume->SetEnabled(true);

    // A pause leaves the time scale at 0, so a restart from there would stand still without this.
    engine::Time::SetTimeScale(1.0f);
    LoadCurrentLevel(GameLoader::CurretnLevel);
}

void GampPlayLoader::LoadCurrentLevel(int currLevel) {
    const std::string n = std::to_string(currLevel);
    engine::GameObject* level = Find("Level" + n);
    engine::GameObject* content = level ? level->FindChild("L" + n) : nullptr;
    if (!content) return Missing(logtag::kLevel, "GampPlayLoader::LoadCurrentLevel", "content");
    // Activation comes before the set-up because the bottle count depends on it. It also precedes
    // the range check, so a level outside the table still shows its objects if the scene has them.
    content->SetActive(true);

    if (currLevel < 1 || currLevel > PPs::TOTAL_LEVEL) {
        engine::Log::Line("Default Executed in switch - case....");
        return;
    }
    const LevelSetUp setUp = kLevelSetUps[static_cast<size_t>(currLevel - 1)];
    (this->*setUp)();
}

// The values are static, so a level whose set-up does not call this runs on whatever was written
// last: straight after level 3 that is 1.0, 6.0 and the range -20 to 20.
void GampPlayLoader::defficultySet(float time_EnemyTakeShootPos, float time_EnemeStartShoot,
                                   float bulletRoundFifMin1, float bulletRoundFifMax1) {
    PlayerTendency::Time_EnemyTakeShootPos = time_EnemyTakeShootPos;
    EnemyTendency::Time_EnemeStartShoot = time_EnemeStartShoot;
    EnemyTendency::bulletRoundFifMin = bulletRoundFifMin1;
    EnemyTendency::bulletRoundFifMax = bulletRoundFifMax1;
}

// Only the current level's "L" object is active, so these are the bottles of this level.
int GampPlayLoader::CountBottles() {
    return static_cast<int>(engine::World::Current()->FindGameObjectsWithTag("bullet").size());
}

// Level 1 reaches the label through the first child of "Canvas", the others through "Panel";
// in the scene both are the play overlay.
bool GampPlayLoader::ShowBottleCountByIndex(int count) {
    engine::GameObject* input = Find("CanvasInput");
    engine::GameObject* canvas = input ? input->FindChild("Canvas") : nullptr;
    engine::GameObject* overlay = canvas ? canvas->GetChild(0) : nullptr;
    return SetLabel(overlay ? overlay->FindChild("TotalBottle") : nullptr, count);
}

bool GampPlayLoader::ShowBottleCountByName(int count) {
    engine::GameObject* input = Find("CanvasInput");
    return SetLabel(input ? input->FindChild("Canvas/Panel/TotalBottle") : nullptr, count);
}

// False tells the caller to skip its remaining steps: the fog in levels 1 to 3, the bottle count
// in level 4.
bool GampPlayLoader::PutSunsSky() {
    engine::GameObject* camera = maincam4sky.Get();
    auto* sky = camera ? camera->GetComponent<engine::Skybox>() : nullptr;
    if (!sky) {
        Missing(logtag::kLevel, "GampPlayLoader::PutSunsSky", "sky");
        return false;
    }
    sky->material = suns_sky;
    return true;
}

// Channels come in as 0 to 255 and are stored as 0 to 1. The vector is already float when divided,
// so nothing is cut to whole numbers: level 1's red of 76 becomes about 0.298.
void GampPlayLoader::SetFogColour(int red, int green, int blue, int alpha) {
    engine::RenderSettings::Current().fogColor = glm::vec4(red, green, blue, alpha) / 255.0f;
}

// The count is shown first: without a label the difficulty, sky and fog stay as they were, while
// without a sky the new difficulty is kept and only the fog is left out.
void GampPlayLoader::AssigneLevel1() {
    const int count = CountBottles();
    engine::Log::Line("Bottle:::::::" + std::to_string(count));
    if (!ShowBottleCountByIndex(count)) return;
    defficultySet(1.5f, 10.0f, -20.0f, 20.0f);
    if (!PutSunsSky()) return;
    SetFogColour(76, 67, 64, 255);
}

void GampPlayLoader::AssigneLevel2() {
    if (!ShowBottleCountByName(CountBottles())) return;
    defficultySet(1.3f, 7.0f, -20.0f, 20.0f);
    if (!PutSunsSky()) return;
    SetFogColour(221, 247, 254, 255);
}

void GampPlayLoader::AssigneLevel3() {
    const int count = CountBottles();
    engine::Log::Line("Bottle:::::::" + std::to_string(count));
    if (!ShowBottleCountByName(count)) return;
    defficultySet(1.0f, 6.0f, -20.0f, 20.0f);
    if (!PutSunsSky()) return;
    SetFogColour(157, 181, 190, 255);
}

// Level 4 keeps the difficulty and fog it finds, and puts the sun sky on first.
void GampPlayLoader::AssigneLevel4() {
    if (!PutSunsSky()) return;
    // The result is dropped because no later step depends on it.
    ShowBottleCountByName(CountBottles());
}

// Levels 5 to 15 only show their bottle count: difficulty, sky and fog stay as they are.
void GampPlayLoader::AssigneLevel5() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel6() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel7() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel8() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel9() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel10() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel11() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel12() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel13() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel14() {
    ShowBottleCountByName(CountBottles());
}
void GampPlayLoader::AssigneLevel15() {
    ShowBottleCountByName(CountBottles());
}

// The limit is 0 until the next Start; a setAllNewStart in between would hand the referee 0
// seconds.
void GampPlayLoader::ResetShared() {
    timer = 0.0f;
}

void GampPlayLoader::Register() {
    engine::ClassRegistry::Register<GampPlayLoader>("GampPlayLoader")
        .Field("maincam4sky", &GampPlayLoader::maincam4sky)
        .Field("suns_sky", &GampPlayLoader::suns_sky)
        .Operation("setAllNewStart", &GampPlayLoader::setAllNewStart)
        .Operation("AssigneLevel1", &GampPlayLoader::AssigneLevel1)
        .Operation("AssigneLevel2", &GampPlayLoader::AssigneLevel2)
        .Operation("AssigneLevel3", &GampPlayLoader::AssigneLevel3)
        .Operation("AssigneLevel4", &GampPlayLoader::AssigneLevel4)
        .Operation("AssigneLevel5", &GampPlayLoader::AssigneLevel5)
        .Operation("AssigneLevel6", &GampPlayLoader::AssigneLevel6)
        .Operation("AssigneLevel7", &GampPlayLoader::AssigneLevel7)
        .Operation("AssigneLevel8", &GampPlayLoader::AssigneLevel8)
        .Operation("AssigneLevel9", &GampPlayLoader::AssigneLevel9)
        .Operation("AssigneLevel10", &GampPlayLoader::AssigneLevel10)
        .Operation("AssigneLevel11", &GampPlayLoader::AssigneLevel11)
        .Operation("AssigneLevel12", &GampPlayLoader::AssigneLevel12)
        .Operation("AssigneLevel13", &GampPlayLoader::AssigneLevel13)
        .Operation("AssigneLevel14", &GampPlayLoader::AssigneLevel14)
        .Operation("AssigneLevel15", &GampPlayLoader::AssigneLevel15);
}

} // namespace game
