// The player's weapon: the fire button, the spawned and counted bullet, the shot ray and what a
// hit on a person sets off, the weapon models and their clips, and the crosshair focus count.
#include "weapon/PlayerTendency.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "game/GameClasses.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "progress/PPs.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <string>

using game::GameOver;
using game::PlayerTendency;

namespace {

// One weapon model with the clips the weapon plays; every clip lasts 1 s, "Idle" loops.
std::string Weapon(const char* name, std::initializer_list<const char*> clips) {
    // The comma goes in front of each clip but the first, so an empty list still gives valid JSON.
    std::string list;
    for (const char* clip : clips) {
        if (!list.empty()) list += ", ";
        // A clip that does not loop is over after its one second, which the rifle's timing test
        // relies on.
        list +=
            std::string(R"({"name": ")") + clip + R"(", "length": 1, "loop": )" +
            (std::string(clip) == "Idle" ? "true" : "false") +
            R"(, "tracks": [{"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0.01, 0]]]}]})";
    }
    // The model starts hidden and its Animation does not start by itself, so a visible model or a
    // running clip in a test is the weapon's doing.
    return std::string(R"({"name": ")") + name + R"(", "active": false, "components": [)" +
           R"({"type": "Animation", "play_automatically": false, "clips": [)" + list + "]}]}";
}

// The player's view looks along +z from the origin; TARGET is replaced by what stands 10 m ahead.
std::string Scene(const std::string& target) {
    // The target becomes the last top-level object, and its leading comma is written only when
    // there is a target, so the JSON is valid either way. References starting with "@./" are
    // looked up from GunAndHands, which is why Muzzle and the four models must stay its direct
    // children. The fire button calls OnClickgun_fire through its on_click entry, the same method
    // that other tests call directly.
    return R"({"scene": "Test", "objects": [
  {"name": "Player", "children": [
    {"name": "Rig"},
    {"name": "Main Camera", "components": [{"type": "Camera"}], "children": [
      {"name": "GunAndHands", "layer": "Ignore Raycast", "components": [
        {"type": "AudioSource"},
        {"type": "PlayerTendency",
         "bullet_shot": "prefabs/player_bullet.json",
         "bloodHitPrtcl": "prefabs/blood_hit.json",
         "bloodSpry": "prefabs/blood_spray.json",
         "golistartpos": "@./Muzzle",
         "gun_shoot_sound": "sounds/pistol_shot.wav",
         "Gun_reload_sound": "sounds/scope_zoom.wav",
         "bulletSound1": "sounds/rifle_shot.wav",
         "txtShootCount": "@CanvasInput/Canvas/Panel/txtShootCount#Text",
         "Gun1": "@./1", "Gun2": "@./2", "Gun3": "@./3", "Gun4": "@./4"},
        {"type": "GameOver"}],
       "children": [
        {"name": "Muzzle", "transform": {"position": [0, -0.1, 0.6]}},
        )" +
           Weapon("1", {"Pistol"}) + ",\n" + Weapon("2", {"Gun2"}) + ",\n" + Weapon("3", {"Gun2"}) +
           ",\n" + Weapon("4", {"Shoot", "Bolt", "Idle"}) + R"(
      ]}]}]},
  {"name": "CanvasInput", "children": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Panel", "children": [
        {"name": "txtlevelno", "components": [{"type": "Text"}]},
        {"name": "txttimner", "components": [{"type": "Text"}]},
        {"name": "TotalBottle", "components": [{"type": "Text"}]},
        {"name": "txtShootCount", "components": [{"type": "Text"}]},
        {"name": "btnshoot", "components": [
          {"type": "RectTransform", "anchored_position": [400, -250], "size_delta": [160, 160]},
          {"type": "Image"},
          {"type": "Button",
           "on_click": ["@Player/Main Camera/GunAndHands#PlayerTendency.OnClickgun_fire"]}]},
        {"name": "btnOffAlarm", "components": [
          {"type": "RectTransform", "anchored_position": [-400, 250], "size_delta": [100, 60]},
          {"type": "Image"}, {"type": "Button"}]}]}]}]},
  {"name": "CanvasGameOver", "children": [{"name": "ResultPanel", "active": false}]},
  {"name": "Bakcground_musics", "components": [{"type": "AudioSource"}]})" +
           (target.empty() ? "" : ",\n  " + target) + "\n]}";
}

// The box is one metre deep and centred at z = 10, so a ray from the origin meets its near face at
// 9.5 m. The tag alone differs between targets.
std::string Target(const char* tag) {
    return std::string(R"({"name": "Man", "tag": ")") + tag +
           R"(", "transform": {"position": [0, 0, 10]},
     "components": [{"type": "BoxCollider", "size": [1, 2, 1]}]})";
}

class PlayerShooting : public ::testing::Test {
protected:
    void SetUp() override {
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
        // Set after the reset, so the reset cannot undo it.
        game::GameLoader::CurrentLevel = 1; // 10 bullets allowed
    }
    void TearDown() override {
        game::ResetSharedState();
        engine::Screen::SetSize(1280, 720);
    }

    // The weapon number has to be in place before the scene loads, and the one frame afterwards
    // lets the weapon show its model and write the label. A failed ASSERT here leaves only this
    // helper; the calling test goes on.
    void Load(const std::string& target, int weapon = 0) {
        game::PPs::sttcSelectedWeaponNumber = weapon;
        ASSERT_TRUE(h.LoadText(Scene(target)));
        h.Step();
    }

    engine::GameObject* Holder() const { return h.Find("Player/Main Camera/GunAndHands"); }
    // Needs a loaded scene: neither the holder nor the component is checked for null.
    PlayerTendency& Weapon() const { return *Holder()->GetComponent<PlayerTendency>(); }
    engine::GameObject* Model(const char* name) const { return Holder()->FindChild(name); }
    // Counts by the tag "Bullet". The ray test also has a target tagged "bullet", which must not
    // be counted, so letter case matters here.
    size_t BulletsInFlight() { return h.world().FindGameObjectsWithTag("Bullet").size(); }
    // A line counts once, however often the fragment occurs in it.
    int LinesWith(const std::string& fragment) const {
        int n = 0;
        for (const std::string& line : h.Logs())
            n += line.find(fragment) != std::string::npos;
        return n;
    }

    testsupport::Harness h;
};

TEST_F(PlayerShooting, FireButtonSpawnsPushesAndCountsOneBullet) {
    Load("");
    EXPECT_EQ(h.Label("txtShootCount"), "10");

    // Goes through the button itself, so this also covers the on_click link in the scene.
    ASSERT_TRUE(h.Tap("btnshoot"));
    EXPECT_EQ(PlayerTendency::playerBulletCount, 1);
    ASSERT_EQ(BulletsInFlight(), 1u);
    engine::GameObject* shot = h.world().FindWithTag("Bullet");
    const glm::vec3 muzzle = Holder()->FindChild("Muzzle")->transform().position();
    // Checked before the frames below, while the bullet is still at its starting point.
    EXPECT_NEAR(glm::distance(shot->transform().position(), muzzle), 0.0f, 1e-4f);
    EXPECT_NE(shot->GetComponent<engine::AudioSource>(), nullptr);
    EXPECT_TRUE(Holder()->GetComponent<engine::AudioSource>()->isPlaying()); // the shot sound

    // The push acts for one physics step and then the bullet flies on at that speed.
    h.Step(4);
    const auto* body = shot->GetComponent<engine::Rigidbody>();
    // A force F held for one step of dt seconds on mass m adds F * dt / m to the speed: 100 N for
    // 0.02 s on 0.5 kg would give 4 m/s. A push lasting two steps would double it and fail the
    // check.
    const float speed = PlayerTendency::kBulletPush * engine::Time::fixedDeltaTime() / body->mass();
    EXPECT_NEAR(body->velocity().z, speed, 1e-2f);
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-4f);
    EXPECT_EQ(h.Label("txtShootCount"), "9");

    // Several presses inside one frame make one shot.
    Weapon().OnClickgun_fire();
    // The second press comes before any frame has run, so it joins the request already waiting.
    Weapon().OnClickgun_fire();
    h.Step();
    EXPECT_EQ(PlayerTendency::playerBulletCount, 2);
    EXPECT_EQ(BulletsInFlight(), 2u);
    // A frame without a press: the request was used up by the shot and must not fire again.
    h.Step();
    EXPECT_EQ(PlayerTendency::playerBulletCount, 2);
}

TEST_F(PlayerShooting, BulletsLeftGoesNegativeAfterTheAllowance) {
    Load("");
    // Written straight into the static counter; the label follows at the next frame as 10 - 11 =
    // -1, with no stop at zero.
    PlayerTendency::playerBulletCount = 11; // past level 1's ten
    h.Step();
    EXPECT_EQ(h.Label("txtShootCount"), "-1");
}

struct WeaponCase {
    // Counted from 0, while the models are named from "1": weapon 0 shows model "1".
    int weapon;
    const char* model; // the model shown, or null for none
    const char* clip;  // the fire clip, or null for none
};

// Test listings show the case, not its bytes.
void PrintTo(const WeaponCase& c, std::ostream* os) {
    *os << "weapon " << c.weapon;
}

class WeaponModels : public PlayerShooting, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(WeaponModels, ShowTheChosenModelAndPlayItsFireClip) {
    const WeaponCase& c = GetParam();
    Load("", c.weapon);
    // c.model is tested first because a std::string cannot be built from a null pointer. With a
    // null model all four are expected to be hidden.
    for (const char* name : {"1", "2", "3", "4"})
        EXPECT_EQ(Model(name)->activeSelf(), c.model && std::string(c.model) == name) << name;

    Weapon().OnClickgun_fire();
    h.Step();
    // Whatever the weapon, the shot spawns and counts its bullet.
    EXPECT_EQ(PlayerTendency::playerBulletCount, 1);
    EXPECT_EQ(BulletsInFlight(), 1u);
    for (const char* name : {"1", "2", "3", "4"}) {
        const auto* motion = Model(name)->GetComponent<engine::Animation>();
        const bool fired = c.model && std::string(c.model) == name;
        EXPECT_EQ(motion->isPlaying() && motion->IsPlaying(fired ? c.clip : "none"), fired) << name;
    }
}

// 4 and -1 lie just outside the four models on either side. No model is shown for them, yet the
// shot still has to spawn and count its bullet.
INSTANTIATE_TEST_SUITE_P(Weapons, WeaponModels,
                         ::testing::Values(WeaponCase{0, "1", "Pistol"}, WeaponCase{1, "2", "Gun2"},
                                           WeaponCase{2, "3", "Gun2"}, WeaponCase{3, "4", "Shoot"},
                                           WeaponCase{4, nullptr, nullptr},
                                           WeaponCase{-1, nullptr, nullptr}),
                         [](const ::testing::TestParamInfo<WeaponCase>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // minus sign is spelled out: -1 becomes "WeaponMinus1".
                             const int w = info.param.weapon;
                             return w < 0 ? std::string("WeaponMinus") + std::to_string(-w)
                                          : "Weapon" + std::to_string(w);
                         });

TEST_F(PlayerShooting, EightTimesRifleBoltsAfterOneAndAHalfSecondsThenIdles) {
    Load("", 3);
    // Weapon 3 is model "4", the one whose clips include Bolt and Idle.
    const auto* motion = Model("4")->GetComponent<engine::Animation>();
    const auto* holderSound = Holder()->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(motion->IsPlaying("Idle"));

    Weapon().OnClickgun_fire();
    h.Step();
    EXPECT_TRUE(motion->IsPlaying("Shoot"));
    // The one-second Shoot clip has ended by now, but the bolt waits for its own time at 1.5 s.
    h.StepSeconds(1.4f);
    EXPECT_FALSE(motion->IsPlaying("Bolt"));
    EXPECT_FALSE(holderSound->isPlaying()); // the shot sound is over
    // About 1.6 s after the shot, just past the bolt's start.
    h.StepSeconds(0.2f);
    EXPECT_TRUE(motion->IsPlaying("Bolt"));
    // The source was silent 0.2 s earlier, so what plays now was started together with the bolt.
    EXPECT_TRUE(holderSound->isPlaying()); // the bolt sound
    // About 3.4 s after the shot. The one-second Bolt clip ended near 2.5 s, so Idle does not
    // simply follow the end of that clip; it starts between 3.4 and 3.6 s.
    h.StepSeconds(1.8f);
    EXPECT_FALSE(motion->IsPlaying("Idle"));
    h.StepSeconds(0.2f);
    EXPECT_TRUE(motion->IsPlaying("Idle"));
}

struct RayCase {
    const char* target; // tag of what stands ahead, or null for nothing
    bool civilian;      // the shot loses the level
};

// Test listings show the case, not its bytes.
void PrintTo(const RayCase& c, std::ostream* os) {
    *os << (c.target ? c.target : "nothing");
}

class ShotRay : public PlayerShooting, public ::testing::WithParamInterface<RayCase> {};

TEST_P(ShotRay, StruckTargetDecidesWhatFollows) {
    const RayCase& c = GetParam();
    // A null target becomes an empty string, for which Scene adds no object.
    Load(c.target ? Target(c.target) : "");
    Weapon().OnClickgun_fire();
    h.Step();
    EXPECT_EQ(PlayerTendency::playerBulletCount, 1);
    EXPECT_EQ(BulletsInFlight(), 1u);

    if (!c.target) {
        EXPECT_EQ(LinesWith("this is with bullet touched"), 0);
        EXPECT_EQ(LinesWith("Hit Here :  "), 0);
    } else {
        EXPECT_EQ(LinesWith(std::string(c.target) + " this is with bullet touched"), 1);
        // Fatal, because without such a line the loop below would check nothing and still pass.
        ASSERT_EQ(LinesWith("Hit Here :  Man"), 1);
        // The distance leads the line: the box's near face, 9.5 m ahead.
        for (const std::string& line : h.Logs()) {
            if (line.ends_with("Hit Here :  Man")) {
                // The number runs up to the first 'H': from "9.5Hit Here :  Man" the part "9.5" is
                // read.
                EXPECT_NEAR(std::stof(line.substr(0, line.find('H'))), 9.5f, 1e-3f) << line;
            }
        }
    }

    // Looked up in every case, since the other targets must leave no blood behind.
    engine::GameObject* bloodHit = h.Find("BloodHit");
    engine::GameObject* spray = h.Find("BloodSpray");
    EXPECT_EQ(bloodHit != nullptr, c.civilian);
    EXPECT_EQ(spray != nullptr, c.civilian);
    EXPECT_EQ(GameOver::isGameOver, c.civilian);
    // Without a civilian hit both pointers are null, so the position checks below must not be
    // reached.
    if (!c.civilian) return;
    EXPECT_NEAR(glm::distance(bloodHit->transform().position(), glm::vec3(0, 0, 9.5f)), 0.0f,
                1e-3f);
    EXPECT_NEAR(glm::distance(spray->transform().position(), glm::vec3(0, 0, 9.5f)), 0.0f, 1e-3f);

    // The referee's civilian rule ends the level three seconds later.
    EXPECT_EQ(GameOver::strReason4GameOver, "");
    // The two waits bracket the three seconds: no reason yet at 2.9 s, and the reason set by 3.1
    // s. isGameOver, in contrast, is already true in the frame of the shot.
    h.StepSeconds(2.9f);
    EXPECT_EQ(GameOver::strReason4GameOver, "");
    h.StepSeconds(0.2f);
    EXPECT_EQ(GameOver::strReason4GameOver, "civilance dead");
}

// "Enemybody" and "enemybody" differ in one letter's case, and only the first loses the level. The
// other tagged targets are still logged as struck.
INSTANTIATE_TEST_SUITE_P(Targets, ShotRay,
                         ::testing::Values(RayCase{"Enemybody", true}, RayCase{"Enemyhead", true},
                                           RayCase{"bullet", false}, RayCase{"StoneMate", false},
                                           RayCase{"enemybody", false}, RayCase{nullptr, false}),
                         [](const ::testing::TestParamInfo<RayCase>& info) {
                             // Tags differ in letter case only ("Enemybody", "enemybody"): keep the
                             // index.
                             return std::string(info.param.target ? info.param.target : "Nothing") +
                                    "_" + std::to_string(info.index);
                         });

TEST_F(PlayerShooting, FocusCountRunsWhileTheCrosshairRestsOnOneBody) {
    // Set before loading, so the count runs against this threshold from its first frame. At 60
    // frames a second, 0.25 s is 15 frames.
    PlayerTendency::Time_EnemyTakeShootPos = 0.25f;
    Load(Target("Enemybody")); // one frame: the count starts on "Man"
    PlayerTendency& weapon = Weapon();
    EXPECT_EQ(weapon.fcurr_goname, "Man");
    EXPECT_EQ(weapon.prev_goname, "Man");
    EXPECT_EQ(weapon.crosshairFocusTime, 0.0f);

    h.Step(10);
    EXPECT_NEAR(weapon.crosshairFocusTime, 10.0f / 60.0f, 1e-4f);
    // Frame 16 brings the count to 16 / 60 = 0.267 s, above 0.25, and the check falls on the very
    // frame of the reset.
    h.Step(6); // 16 frames: past the threshold, so it starts over
    EXPECT_EQ(weapon.crosshairFocusTime, 0.0f);

    // Off the body the count holds still.
    h.Step(3);
    const float held = weapon.crosshairFocusTime;
    // The object keeps its name and its collider, so the ray still meets "Man"; the tag alone
    // stops the count.
    h.Find("Man")->SetTag("Enemydeadbody");
    h.Step(5);
    // Compared exactly, because nothing may be added to the count at all.
    EXPECT_EQ(weapon.crosshairFocusTime, held);
}

} // namespace
