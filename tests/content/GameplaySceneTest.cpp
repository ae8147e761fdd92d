// The real gameplay scene, level by level: everything the game's behaviours look up is where they
// look, each level holds enough bottles that a player can reach and shoot without a person in the
// line of fire, its people and stone carry what the bullets and gunmen need, and loading it
// reports nothing wrong. The scope zooms as each rifle promises, the gunmen shoot a player who
// dawdles and not one who is quick, and the result screen shows its buttons without overlap.
// Also the main-menu scene and every object template.
#include "app/LevelShortcut.h"
#include "app/Pilot.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"
#include "level/GameplayLoader.h"
#include "outcome/GameOver.h"
#include "outcome/UIGameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "support/Harness.h"
#include "support/TempFolder.h"
#include "targets/BottleDestroy.h"
#include "targets/EnemyTendency.h"
#include "weapon/Crosshairs.h"
#include "weapon/PlayerTendency.h"
#include "weapon/ScopeOnOff.h"
#include "weapon/TouchScreenMove.h"
#include "weapon/Weapons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using engine::GameObject;

// A fresh run of the application on an empty preference store.
class Content : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Open((dir_ / "prefs.json").string());
        game::ResetSharedState();
    }

    // The game start runs on the main menu's first frame; then level n is chosen and played.
    void StartLevel(int n) {
        ASSERT_TRUE(h.LoadScene("Mainmenu")) << LastLog();
        h.Step();
        game::GameLoader::CurrentLevel = n;
        ASSERT_TRUE(h.LoadScene("GamePlay")) << LastLog();
        h.Step();
    }

    std::string LastLog() const { return h.Logs().empty() ? "" : h.Logs().back(); }

    // Lines the engine writes about bad data, missing assets and the like.
    std::vector<std::string> EngineComplaints() const {
        std::vector<std::string> out;
        for (const std::string& line : h.Logs())
            if (line.rfind("[", 0) == 0 || line.find("Error") != std::string::npos)
                out.push_back(line);
        return out;
    }

    testsupport::Harness h;

private:
    testsupport::TempFolder folder_{"shardwick-content"};
    const std::filesystem::path dir_ = folder_.path();
};

void Collect(GameObject& o, std::string_view tag, std::vector<GameObject*>& out) {
    if (o.tag() == tag) out.push_back(&o);
    for (const auto& child : o.children())
        Collect(*child, tag, out);
}

std::vector<GameObject*> Tagged(GameObject& root, std::string_view tag) {
    std::vector<GameObject*> out;
    Collect(root, tag, out);
    return out;
}

int CountNamed(const GameObject& o, std::string_view name) {
    int count = o.name() == name && o.activeInHierarchy() ? 1 : 0;
    for (const auto& child : o.children())
        count += CountNamed(*child, name);
    return count;
}

bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The operations a button runs, as "Class.Operation" of the component it targets.
std::vector<std::string> BoundTo(const GameObject& object) {
    std::vector<std::string> out;
    const auto* button = object.GetComponent<engine::Button>();
    if (!button) return out;
    for (const engine::Action& action : button->onClick) {
        const engine::Component* target = action.target.Get();
        out.push_back(std::string(target ? target->gameObject().name() : "?") + "#" +
                      (action.operation ? action.operation->name : "?"));
    }
    return out;
}

// The result panel: the first child of "CanvasGameOver".
GameObject* ResultPanel(testsupport::Harness& h) {
    GameObject* root = h.world().FindRoot("CanvasGameOver");
    return root ? root->GetChild(0) : nullptr;
}

// The panel's buttons that show, by name; no two of them may overlap on the screen.
std::vector<std::string> ShownButtonsNotOverlapping(const GameObject& panel) {
    std::vector<const GameObject*> shown;
    for (const auto& child : panel.children())
        if (child->activeInHierarchy() && child->GetComponent<engine::Button>())
            shown.push_back(child.get());
    std::vector<std::string> names;
    for (size_t i = 0; i < shown.size(); ++i) {
        names.push_back(shown[i]->name());
        const engine::Rect a = engine::RectTransform::ScreenRectOf(*shown[i]);
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const engine::Rect b = engine::RectTransform::ScreenRectOf(*shown[j]);
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << shown[i]->name() << " covers " << shown[j]->name();
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Content, TheGameplaySceneHoldsWhatTheBehavioursLookUp) {
    StartLevel(1);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");

    GameObject* player = h.Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR(player->transform().position().y, 1.6f, 0.05f);
    GameObject* camera = player->GetChild(1);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->name(), "Main Camera");
    ASSERT_NE(camera->GetComponent<engine::Camera>(), nullptr);
    EXPECT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView, 60.0f);
    ASSERT_NE(camera->GetComponent<engine::Skybox>(), nullptr);
    EXPECT_EQ(camera->GetComponent<engine::Skybox>()->material.data()->shader, engine::Shader::Sky);
    for (const char* p : {"2xZoom", "4xZoom", "8xZom"})
        EXPECT_TRUE(camera->GetComponent<engine::Animator>()->HasParameter(p)) << p;

    GameObject* holder = camera->FindChild("GunAndHands");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->layer(), engine::kIgnoreRaycastLayer);
    EXPECT_NE(holder->GetComponent<game::GameOver>(), nullptr);
    EXPECT_NE(holder->GetComponent<engine::AudioSource>(), nullptr);
    auto* weapon = holder->GetComponent<game::PlayerTendency>();
    ASSERT_NE(weapon, nullptr);
    auto* volume = holder->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger());
    // The shot ray starts at the eye and looks where the crosshair does.
    EXPECT_NEAR(glm::distance(holder->transform().position(), camera->transform().position()), 0.0f,
                1e-4f);
    ASSERT_TRUE(weapon->golistartpos.Get());
    EXPECT_GT(glm::dot(weapon->golistartpos->transform().forward(), holder->transform().forward()),
              0.999f);

    const char* weapons[] = {"1", "2", "3", "4"};
    for (int i = 0; i < 4; ++i) {
        GameObject* model = holder->FindChild(weapons[i]);
        ASSERT_NE(model, nullptr) << weapons[i];
        EXPECT_NE(model->GetComponent<engine::Animation>(), nullptr) << weapons[i];
        EXPECT_EQ(model->activeSelf(), i == 0) << "the pistol is the weapon chosen at first";
        if (i == 0) continue;
        for (const char* partName : {"Character", "Gun", "Hand", "Dummy02"})
            EXPECT_NE(model->FindChild(partName), nullptr) << weapons[i] << "/" << partName;
    }
    struct ClipCase {
        const char* model;
        const char* clip;
    };
    for (const ClipCase c : {ClipCase{"1", "Pistol"}, ClipCase{"2", "Gun2"}, ClipCase{"3", "Gun2"},
                             ClipCase{"4", "Shoot"}, ClipCase{"4", "Bolt"}, ClipCase{"4", "Idle"}})
        EXPECT_NE(holder->FindChild(c.model)->GetComponent<engine::Animation>()->GetClip(c.clip),
                  nullptr)
            << c.model << " " << c.clip;

    // The play overlay, by name and by index; the result panel waits hidden.
    GameObject* input = h.world().FindRoot("CanvasInput");
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->GetChild(0), nullptr);
    EXPECT_EQ(input->GetChild(0)->name(), "Canvas");
    GameObject* panel = input->GetChild(0)->GetChild(0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->name(), "Panel");
    for (const char* label : {"txtlevelno", "txttimner", "TotalBottle", "txtShootCount"}) {
        GameObject* o = panel->FindChild(label);
        ASSERT_NE(o, nullptr) << label;
        EXPECT_NE(o->GetComponent<engine::Text>(), nullptr) << label;
    }
    for (const char* button : {"btnshoot", "btnOffAlarm", "btnScope"})
        EXPECT_NE(panel->FindChild(button)
                      ? panel->FindChild(button)->GetComponent<engine::Button>()
                      : nullptr,
                  nullptr)
            << button;
    EXPECT_EQ(h.Label("txtlevelno"), " 1");
    EXPECT_EQ(h.Label("txtShootCount"), "10");

    GameObject* result = h.world().FindRoot("CanvasGameOver");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->GetChild(0), nullptr);
    EXPECT_FALSE(result->GetChild(0)->activeSelf());
    for (const char* child :
         {"txtgreeting", "txtresult", "btnreplay", "btnnextLevel", "btnMainMenu"})
        EXPECT_NE(result->GetChild(0)->FindChild(child), nullptr) << child;

    GameObject* scripts = h.Find("Scripts");
    ASSERT_NE(scripts, nullptr);
    auto* loader = scripts->GetComponent<game::GameplayLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->maincam4sky.Get(), camera);
    EXPECT_EQ(loader->suns_sky.data()->shader, engine::Shader::Sky);

    auto* music = h.Find("Bakcground_musics")
                      ? h.Find("Bakcground_musics")->GetComponent<engine::AudioSource>()
                      : nullptr;
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    ASSERT_NE(h.Find("Sound"), nullptr);
    EXPECT_TRUE(h.Find("Sound")->GetComponent<engine::AudioSource>()->clip().valid());
    EXPECT_TRUE(EngineComplaints().empty()) << EngineComplaints().front();
}

TEST_F(Content, TheGameplaySceneWiresTheScopeTheAimPointAndTheResultScreen) {
    StartLevel(1); // no gunman has moved the aim point yet
    GameObject* camera = h.Find("Player/Main Camera");
    GameObject* holder = h.Find("Player/Main Camera/GunAndHands");
    ASSERT_NE(holder, nullptr);
    std::vector<GameObject*> rifles;
    for (const char* name : {"2", "3", "4"})
        rifles.push_back(holder->FindChild(name));

    // The scope button listens to its own button; the overlay knows the same three rifles.
    GameObject* scopeButton = h.Find("CanvasInput/Canvas/Panel/btnScope");
    ASSERT_NE(scopeButton, nullptr);
    EXPECT_NE(scopeButton->GetComponent<engine::RectTransform>(), nullptr);
    EXPECT_NE(scopeButton->GetComponent<engine::Image>(), nullptr);
    EXPECT_NE(scopeButton->GetComponent<engine::Button>(), nullptr);
    auto* scope = scopeButton->GetComponent<game::ScopeOnOff>();
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->mainCamera.Get(), camera->GetComponent<engine::Animator>());
    auto* crosshairs = camera->GetComponent<game::Crosshairs>();
    ASSERT_NE(crosshairs, nullptr);
    ASSERT_EQ(scope->Guns.size(), 3u);
    ASSERT_EQ(crosshairs->Guns.size(), 3u);
    ASSERT_EQ(scope->Scope_Image.size(), 3u);
    ASSERT_EQ(crosshairs->Scope.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(scope->Guns[i].Get(), rifles[i]) << i;
        EXPECT_EQ(crosshairs->Guns[i].Get(), rifles[i]) << i;
        ASSERT_NE(scope->Scope_Image[i].Get(), nullptr) << i;
        EXPECT_FALSE(scope->Scope_Image[i]->activeSelf()) << i;
        EXPECT_TRUE(crosshairs->Scope[i].valid()) << i;
    }
    EXPECT_TRUE(scope->Note_MessageSe.valid());
    EXPECT_TRUE(crosshairs->crosshairTexture.valid());

    // The alarm waits for the referee; its button silences it.
    auto* alarm = holder->FindChild("Alarm")->GetComponent<engine::AudioSource>();
    ASSERT_NE(alarm, nullptr);
    EXPECT_TRUE(alarm->loop);
    EXPECT_FALSE(alarm->playOnAwake);
    EXPECT_FALSE(alarm->isPlaying());
    EXPECT_EQ(BoundTo(*h.Find("CanvasInput/Canvas/Panel/btnOffAlarm")),
              std::vector<std::string>{"GunAndHands#OnClickOffAlarm"});

    // One shared aim point for the gunmen, far behind the player on the line from the gunmen's
    // bearing through him: a gunman out in front on that bearing, in the opening view, faces
    // the player for most draws of its offset.
    int aimPoints = 0;
    for (const auto& root : h.world().roots())
        aimPoints += CountNamed(*root, "bulletRoundFig");
    EXPECT_EQ(aimPoints, 1);
    const glm::vec3 toPlayer =
        camera->transform().position() - h.Find("bulletRoundFig")->transform().position();
    EXPECT_GT(glm::length(toPlayer), 100.0f);
    EXPECT_NEAR(toPlayer.y, 0.0f, 0.3f);
    EXPECT_LT(std::abs(glm::degrees(std::atan2(toPlayer.x, toPlayer.z))), 30.0f)
        << "into the opening view";

    // The result panel waits hidden, with its behaviour and every button bound to it.
    GameObject* panel = ResultPanel(h);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_NE(panel->GetComponent<game::UIGameOver>(), nullptr);
    const std::string owner = panel->name() + "#";
    struct Bound {
        const char* button;
        const char* operation;
    };
    for (const Bound b :
         {Bound{"btnreplay", "OnClickReplayBtn"}, Bound{"btnnextLevel", "OnClickNextLvl"},
          Bound{"btnMainMenu", "OnClickMainMenu"}, Bound{"btnMoreGames", "OnClickMoreGames"}}) {
        GameObject* button = panel->FindChild(b.button);
        ASSERT_NE(button, nullptr) << b.button;
        EXPECT_EQ(BoundTo(*button), std::vector<std::string>{owner + b.operation}) << b.button;
    }
    for (const char* label : {"txtgreeting", "txtresult"}) {
        GameObject* o = panel->FindChild(label);
        ASSERT_NE(o, nullptr) << label;
        ASSERT_NE(o->GetComponent<engine::Text>(), nullptr) << label;
    }
    // "COMPLETED \n Wait for new levels" takes two lines.
    GameObject* greeting = panel->FindChild("txtgreeting");
    EXPECT_GE(greeting->GetComponent<engine::RectTransform>()->size().y,
              2.2f * static_cast<float>(greeting->GetComponent<engine::Text>()->fontSize));
}

// Each rifle's scope magnifies as its name says, and hides what would block the view; the pistol
// has none and shows a note instead.
TEST_F(Content, TheScopeButtonZoomsEachRifleTwoFourOrEightTimes) {
    struct Case {
        int weapon;
        const char* parameter;
        float magnification;
        std::vector<const char*> hidden;
    };
    const Case cases[] = {{1, "2xZoom", 2.0f, {"Character"}},
                          {2, "4xZoom", 4.0f, {"Gun", "Character"}},
                          {3, "8xZom", 8.0f, {"Hand", "Dummy02"}}};
    const float unzoomed = std::tan(glm::radians(30.0f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        game::PPs::sttcSelectedWeaponNumber = c.weapon;
        StartLevel(1);
        GameObject* camera = h.Find("Player/Main Camera");
        GameObject* rifle =
            h.Find("Player/Main Camera/GunAndHands/" + std::to_string(c.weapon + 1));
        ASSERT_NE(rifle, nullptr);
        ASSERT_TRUE(h.Tap("btnScope"));
        h.StepSeconds(0.5f);
        EXPECT_TRUE(camera->GetComponent<engine::Animator>()->GetBool(c.parameter));
        EXPECT_TRUE(game::Crosshairs::Scope_On);
        const float fov = camera->GetComponent<engine::Camera>()->fieldOfView;
        EXPECT_NEAR(unzoomed / std::tan(glm::radians(fov) / 2.0f), c.magnification,
                    0.01f * c.magnification);
        for (const char* part : c.hidden)
            EXPECT_FALSE(rifle->FindChild(part)->activeSelf()) << part;

        ASSERT_TRUE(h.Tap("btnScope"));
        h.StepSeconds(0.5f);
        EXPECT_FALSE(game::Crosshairs::Scope_On);
        EXPECT_FLOAT_EQ(camera->GetComponent<engine::Camera>()->fieldOfView, 60.0f);
        for (const char* part : c.hidden)
            EXPECT_TRUE(rifle->FindChild(part)->activeSelf()) << part;
    }

    game::PPs::sttcSelectedWeaponNumber = 0;
    StartLevel(1);
    ASSERT_TRUE(h.Tap("btnScope"));
    h.Step();
    EXPECT_NE(h.Find("NotePistol"), nullptr);
    EXPECT_FLOAT_EQ(h.Find("Player/Main Camera")->GetComponent<engine::Camera>()->fieldOfView,
                    60.0f);
    EXPECT_TRUE(EngineComplaints().empty()) << EngineComplaints().front();
}

// The scene gives every weapon of the weapon table what the table says it has: its model and
// clips, its scope picture and zoom, and the field of view the zoom ends at.
TEST_F(Content, TheSceneCarriesEveryWeaponTheWeaponTableNames) {
    using game::kWeapons;
    for (int number = 0; number < game::kWeaponCount; ++number) {
        const game::Weapon& weapon = kWeapons[number];
        SCOPED_TRACE(weapon.name);
        game::ResetSharedState();
        game::PPs::sttcSelectedWeaponNumber = number;
        StartLevel(1);
        GameObject* camera = h.Find("Player/Main Camera");
        GameObject* holder = h.Find("Player/Main Camera/GunAndHands");
        ASSERT_TRUE(camera && holder);
        auto* tendency = holder->GetComponent<game::PlayerTendency>();
        auto* crosshairs = camera->GetComponent<game::Crosshairs>();
        auto* scope = h.Find("CanvasInput/Canvas/Panel/btnScope")->GetComponent<game::ScopeOnOff>();
        ASSERT_TRUE(tendency && crosshairs && scope);
        EXPECT_EQ(crosshairs->crosshairTexture.file(), game::kCrosshairPicture);
        EXPECT_EQ(crosshairs->Scope.size(), static_cast<size_t>(game::kScopeCount));

        GameObject* model = holder->FindChild(weapon.model);
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->activeSelf()) << "the chosen weapon shows";
        // The first four models are also the weapon's fields (a weapon past them is found by
        // its model's name alone).
        const engine::Ref<GameObject>* fields[] = {&tendency->Gun1, &tendency->Gun2,
                                                   &tendency->Gun3, &tendency->Gun4};
        if (static_cast<size_t>(number) < std::size(fields)) {
            EXPECT_EQ(fields[number]->Get(), model);
        }
        const auto* motion = model->GetComponent<engine::Animation>();
        ASSERT_NE(motion, nullptr);
        for (const char* clip : {weapon.fireClip, weapon.idleClip, weapon.boltClip}) {
            if (!clip) continue;
            const bool found = std::any_of(motion->clips.begin(), motion->clips.end(),
                                           [&](const auto& c) { return c.name() == clip; });
            EXPECT_TRUE(found) << clip;
        }
        if (!weapon.hasScope()) continue;

        const size_t entry = static_cast<size_t>(game::ScopeIndex(number));
        ASSERT_LT(entry, crosshairs->Scope.size());
        ASSERT_LT(entry, scope->Guns.size());
        EXPECT_EQ(crosshairs->Scope[entry].file(), weapon.scopePicture);
        EXPECT_EQ(crosshairs->Guns[entry].Get(), model);
        EXPECT_EQ(scope->Guns[entry].Get(), model);
        for (const char* part : weapon.hiddenWhileZoomed) {
            if (part) {
                EXPECT_NE(model->FindChild(part), nullptr) << part;
            }
        }
        ASSERT_TRUE(camera->GetComponent<engine::Animator>()->HasParameter(weapon.zoomParameter));
        ASSERT_TRUE(h.Tap("btnScope"));
        h.StepSeconds(0.5f);
        EXPECT_NEAR(camera->GetComponent<engine::Camera>()->fieldOfView, weapon.zoomFieldOfView,
                    1e-3f);
    }
}

class EveryLevel : public Content, public ::testing::WithParamInterface<int> {};

// A straight line from the eye strikes this bottle first: no person, wall or crate is in the way.
bool ClearShot(const glm::vec3& eye, const GameObject& bottle) {
    const glm::vec3 to = bottle.transform().position() - eye;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(eye, glm::normalize(to), hit)) return false;
    return hit.gameObject() == &bottle;
}

// The view can be turned to look along `direction` (the touch aiming's limits, with a little room).
bool WithinReach(const glm::vec3& direction) {
    const glm::vec3 d = glm::normalize(direction);
    const float yaw = std::atan2(d.x, d.z) * 57.2958f;
    const float pitch = -std::asin(d.y) * 57.2958f;
    return std::abs(yaw) <= game::TouchScreenMove::kYawLimit - 1.0f &&
           pitch >= game::TouchScreenMove::kPitchUp + 1.0f &&
           pitch <= game::TouchScreenMove::kPitchDown - 1.0f;
}

TEST_P(EveryLevel, HoldsEnoughReachableBottlesWithPeopleAndStone) {
    const int n = GetParam();
    StartLevel(n);
    const std::string index = std::to_string(n);
    for (int other = 1; other <= game::PPs::TOTAL_LEVEL; ++other) {
        GameObject* level = h.Find("Level" + std::to_string(other));
        ASSERT_NE(level, nullptr) << other;
        GameObject* content = level->FindChild("L" + std::to_string(other));
        ASSERT_NE(content, nullptr) << other;
        EXPECT_EQ(content->activeSelf(), other == n) << "L" << other;
    }
    GameObject& content = *h.Find("Level" + index)->FindChild("L" + index);

    const int needed = game::GameLoader::LevelFinishNeedShoot[n - 1];
    std::vector<GameObject*> bottles = Tagged(content, "bullet");
    EXPECT_EQ(h.world().FindGameObjectsWithTag("bullet").size(), bottles.size())
        << "bottles outside L" << n;
    EXPECT_EQ(h.Label("TotalBottle"), " " + std::to_string(bottles.size()));
    if (n == game::PPs::TOTAL_LEVEL) {
        EXPECT_EQ(bottles.size(), 4u) << "the last level: four bottles for four bullets";
    }

    const glm::vec3 eye = h.Find("Player/Main Camera/GunAndHands")->transform().position();
    int clear = 0;
    for (GameObject* bottle : bottles) {
        SCOPED_TRACE(bottle->name());
        EXPECT_NE(bottle->GetComponent<game::BottleDestroy>(), nullptr);
        const engine::Collider* collider = bottle->GetComponent<engine::Collider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->isTrigger());
        if (WithinReach(bottle->transform().position() - eye) && ClearShot(eye, *bottle)) ++clear;
    }
    EXPECT_GE(clear, needed) << "bottles with a clear shot in level " << n;

    // People: a body the bullet can fell and a head that can fall silent.
    const std::vector<GameObject*> bodies = Tagged(content, "Enemybody");
    EXPECT_GE(bodies.size(), 2u);
    for (GameObject* body : bodies) {
        SCOPED_TRACE(body->name());
        ASSERT_NE(body->GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(body->GetComponent<engine::AudioSource>(), nullptr);
        const auto* animator = body->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->HasParameter("isAlerted"));
        EXPECT_TRUE(animator->HasParameter("isDead"));
        const std::vector<GameObject*> heads = Tagged(*body, "Enemyhead");
        ASSERT_EQ(heads.size(), 1u);
        EXPECT_NE(heads[0]->GetComponent<engine::Collider>(), nullptr);
        EXPECT_NE(heads[0]->GetComponent<engine::AudioSource>(), nullptr);
        EXPECT_NE(heads[0]->GetComponent<engine::Animation>(), nullptr);
    }
    const std::vector<GameObject*> stone = Tagged(content, "StoneMate");
    EXPECT_FALSE(stone.empty());
    for (GameObject* s : stone)
        EXPECT_NE(s->GetComponent<engine::Collider>(), nullptr) << s->name();
    EXPECT_TRUE(EngineComplaints().empty()) << EngineComplaints().front();
}

INSTANTIATE_TEST_SUITE_P(Levels, EveryLevel, ::testing::Range(1, game::PPs::TOTAL_LEVEL + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param);
                         });

// Gunmen turn toward the shared aim point and, once the level's delay is up, one of them fires
// along his muzzle. Before any level has set the difficulty the delay is 10 s and the aim point
// moves by 10 m along each axis per gunman: a player who does nothing is shot, and the result
// screen says so with only the replay button.
TEST_P(EveryLevel, ItsGunmenShootAPlayerWhoWaits) {
    const int n = GetParam();
    StartLevel(n);
    GameObject& content = *h.Find("Level" + std::to_string(n))->FindChild("L" + std::to_string(n));
    std::vector<GameObject*> gunmen;
    for (GameObject* body : Tagged(content, "Enemybody"))
        if (body->GetComponent<game::EnemyTendency>()) gunmen.push_back(body);
    if (n <= 3) {
        EXPECT_TRUE(gunmen.empty()) << "the first levels are for learning";
        return;
    }
    ASSERT_FALSE(gunmen.empty());

    // What the player's volume covers, however the view is tilted.
    GameObject* holder = h.Find("Player/Main Camera/GunAndHands");
    const auto* volume = holder->GetComponent<engine::CapsuleCollider>();
    const float tilt =
        glm::radians(std::max(-game::TouchScreenMove::kPitchUp, game::TouchScreenMove::kPitchDown));
    const float reach =
        (volume->height() / 2.0f - volume->radius()) * std::cos(tilt) + volume->radius();
    const float eye = holder->transform().TransformPoint(volume->center()).y;

    h.StepSeconds(9.5f); // aimed, the shot not yet due
    ASSERT_FALSE(game::GameOver::isGameOver);
    for (GameObject* gunman : gunmen) {
        SCOPED_TRACE(gunman->name());
        const auto* marksman = gunman->GetComponent<game::EnemyTendency>();
        EXPECT_TRUE(marksman->enemyBullet.valid());
        EXPECT_TRUE(marksman->ebulletSound1.valid());
        const GameObject* muzzle = marksman->enemyStartBulletTrans.Get();
        ASSERT_NE(muzzle, nullptr);
        EXPECT_TRUE(IsWithin(muzzle, gunman)) << "the muzzle turns with him";
        EXPECT_TRUE(gunman->GetComponent<engine::Animator>()->IsInState("Alerted"));
        // The bullet is pushed along the muzzle: level, and the way he faces.
        const glm::vec3 along = muzzle->transform().forward();
        EXPECT_LT(std::abs(along.y), 0.01f);
        EXPECT_GT(glm::dot(along, gunman->transform().forward()), 0.9995f);
        EXPECT_NEAR(muzzle->transform().position().y, eye, reach - 0.1f);
    }
    // The round is slow enough to be seen coming: it lands before the level's time runs out
    // (the scene tool times it against the limit).
    const float limit =
        static_cast<float>(game::GameLoader::LevelRule(game::GameLoader::LevelFinishTime, n));
    for (float waited = 9.5f; waited < limit && !game::GameOver::isGameOver; waited += 0.25f)
        h.StepSeconds(0.25f);
    EXPECT_TRUE(game::GameOver::isGameOver);
    EXPECT_FALSE(game::GameOver::isLevelFinish);
    EXPECT_EQ(game::GameOver::strReason4GameOver, "Player Shot");
    h.StepSeconds(1.0f);
    GameObject* panel = ResultPanel(h);
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    EXPECT_EQ(h.Label("txtresult"), "Player Shot");
    EXPECT_EQ(h.Label("txtgreeting"), "");
    EXPECT_EQ(ShownButtonsNotOverlapping(*panel),
              (std::vector<std::string>{"btnMainMenu", "btnMoreGames", "btnreplay"}));

    // Replay: the same level again, with time running.
    ASSERT_TRUE(h.Tap("btnreplay"));
    h.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_NE(ResultPanel(h), nullptr);
    EXPECT_FALSE(ResultPanel(h)->activeSelf());
    EXPECT_FALSE(game::GameOver::isGameOver);
    EXPECT_EQ(h.Label("txtlevelno"), " " + std::to_string(n));
}

// Each level can be won with the pistol inside its time and bullets, by touch input alone:
// the autoplay pilot aims with drags and fires with the fire button, never through a person.
TEST_P(EveryLevel, IsWonWithThePistol) {
    const int n = GetParam();
    app::PilotOptions options;
    options.firstLevel = n;
    options.lastLevel = n;
    options.weapon = 0;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    auto& pilot = static_cast<app::Pilot&>(h.engine().AddSystem(std::make_unique<app::Pilot>(
        options, [](int level) { app::LevelShortcut(level).EndFrame(); }, out)));
    ASSERT_TRUE(h.LoadScene("Mainmenu")) << LastLog();
    const int limit = 60 * (game::GameLoader::LevelRule(game::GameLoader::LevelFinishTime, n) + 20);
    for (int frame = 0; frame < limit && !pilot.done(); ++frame)
        h.Step();
    std::rewind(out);
    std::string printed;
    for (int c; (c = std::fgetc(out)) != EOF;)
        printed += static_cast<char>(c);
    std::fclose(out);
    ASSERT_TRUE(pilot.done()) << printed;
    ASSERT_EQ(pilot.results().size(), 1u) << printed;
    EXPECT_TRUE(pilot.results()[0].finished) << pilot.results()[0].reason << "\n" << printed;
    EXPECT_LE(pilot.results()[0].bullets, game::GameLoader::LevelGivenBullet[n - 1]);
    EXPECT_FALSE(h.Logged("Enemybody this is with bullet touched"));
    EXPECT_FALSE(h.Logged("Enemyhead this is with bullet touched"));

    // The result screen: the greeting, and the next level on offer (the last level: replay).
    GameObject* panel = ResultPanel(h);
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const bool last = n == game::PPs::TOTAL_LEVEL;
    EXPECT_EQ(h.Label("txtgreeting"), last ? "COMPLETED \n Wait for new levels" : "COMPLETED");
    EXPECT_EQ(h.Label("txtresult"), "");
    EXPECT_EQ(ShownButtonsNotOverlapping(*panel),
              (std::vector<std::string>{"btnMainMenu", "btnMoreGames",
                                        last ? "btnreplay" : "btnnextLevel"}));
}

TEST_F(Content, ShootingAPersonLosesTheLevel) {
    // A person's body is struck by the shot ray like any bottle: the whole chain from the scene's
    // colliders and tags to the referee holds together.
    StartLevel(1);
    GameObject& content = *h.Find("Level1")->FindChild("L1");
    GameObject* body = Tagged(content, "Enemybody").front();
    GameObject* holder = h.Find("Player/Main Camera/GunAndHands");
    holder->transform().LookAt(body->transform().position() + glm::vec3(0, 1.0f, 0));
    ASSERT_TRUE(h.Tap("btnshoot"));
    h.Step(); // the press is latched, the shot fires in the next frame
    EXPECT_TRUE(game::GameOver::isGameOver);
    EXPECT_TRUE(h.Logged("Enemybody this is with bullet touched"));
}

TEST_F(Content, TheMainMenuStartsTheGame) {
    ASSERT_TRUE(h.LoadScene("Mainmenu")) << LastLog();
    h.Step();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Mainmenu");
    EXPECT_EQ(game::GameLoader::CurrentLevel, 1);
    EXPECT_EQ(game::GameLoader::LevelFinishNeedShoot.size(),
              static_cast<size_t>(game::PPs::TOTAL_LEVEL));
    EXPECT_EQ(h.Label("txtTitle"), "Shardwick");
    EXPECT_NE(h.Find("btnPlay"), nullptr);
    EXPECT_NE(engine::Camera::Main(), nullptr);
    EXPECT_TRUE(EngineComplaints().empty()) << EngineComplaints().front();
}

TEST_F(Content, EveryTemplateSpawnsCleanly) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": []})"));
    int count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(engine::AssetRoot() + "/prefabs")) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = "prefabs/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        ++count;
        try {
            GameObject* copy = engine::Instantiate(engine::Template::Load(file), glm::vec3(0, 1, 5),
                                                   glm::quat(1, 0, 0, 0));
            ASSERT_NE(copy, nullptr);
        } catch (const engine::LoadError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    EXPECT_GT(count, 0);
    h.Step(3);
    EXPECT_TRUE(EngineComplaints().empty()) << EngineComplaints().front();
}

} // namespace
