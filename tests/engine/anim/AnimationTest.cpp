// Clips played by name: the weapon's fire, bolt and idle motions, and a head whose animation
// is switched off.
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Drives an Animation component through simulated frames and checks which clip plays, how far its
// clock has run and the pose it writes. The fixture's weapon starts inactive, and its tests
// activate it first because activation is what starts the default clip. Idle loops over two
// seconds along y, Shoot runs 0.3 seconds along z and Bolt moves a child object, so the value read
// shows which clip did the moving. The last test loads its own scene, where one track has no
// target to move.
constexpr const char* kGunScene = R"({"scene": "Test", "objects": [
  {"name": "4", "active": false, "children": [{"name": "Bolt"}], "components": [{"type": "Animation",
    "clip": {"name": "Idle", "loop": true, "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0.1, 0]], [2, [0, 0, 0]]]}]},
    "clips": [
      {"name": "Shoot", "tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [0.1, [0, 0, -0.2]], [0.3, [0, 0, 0]]]}]},
      {"name": "Bolt", "tracks": [
        {"target": "Bolt", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 0, -0.1]]]}]}]}]}]})";

class GunAnimation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kGunScene));
        gun = h.world().FindRoot("4");
        animation = gun->GetComponent<Animation>();
        ASSERT_NE(animation, nullptr);
    }
    float Z() const { return gun->transform().localPosition().z; }
    float Y() const { return gun->transform().localPosition().y; }

    testsupport::Harness h;
    GameObject* gun = nullptr;
    Animation* animation = nullptr;
};

TEST_F(GunAnimation, PlaysItsDefaultClipWhenTheWeaponIsShown) {
    EXPECT_FALSE(animation->isPlaying());
    gun->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Idle"));
    // Five seconds is two and a half passes of the two-second clip, so a clip that played once
    // would have ended.
    h.StepSeconds(5.0f);
    EXPECT_TRUE(animation->IsPlaying("Idle")) << "a looping clip goes on";
}

TEST_F(GunAnimation, ClipsPlayByNameFromTheirStartAndHoldTheirLastPose) {
    gun->SetActive(true);
    ASSERT_TRUE(animation->Play("Shoot"));
    EXPECT_TRUE(animation->IsPlaying("Shoot"));
    EXPECT_FALSE(animation->IsPlaying("Idle")) << "one clip at a time";
    // Shoot reaches z -0.2 at its 0.1 second key; the tolerance allows for a frame that does not
    // land exactly on it.
    h.StepSeconds(0.1f);
    EXPECT_NEAR(Z(), -0.2f, 0.01f);
    ASSERT_TRUE(animation->Play("Shoot"));
    EXPECT_FLOAT_EQ(animation->time(), 0.0f) << "a second shot starts the recoil again";
    // 0.4 seconds outlasts the 0.3 second clip, so z rests on the last key, 0.
    h.StepSeconds(0.4f);
    EXPECT_FALSE(animation->isPlaying());
    EXPECT_FLOAT_EQ(Z(), 0.0f);

    ASSERT_TRUE(animation->Play("Bolt"));
    h.StepSeconds(0.6f);
    // The track targets the child, so the pose is read there; 0.6 seconds is past the last key at
    // 0.5, whose value stays.
    EXPECT_FLOAT_EQ(h.world().FindRoot("4")->FindChild("Bolt")->transform().localPosition().z,
                    -0.1f);

    EXPECT_FALSE(animation->Play("Reload"));
    EXPECT_TRUE(h.Logged("no clip named \"Reload\""));
}

TEST_F(GunAnimation, DisablingTheComponentFreezesItWhereItIs) {
    gun->SetActive(true);
    // Half a second is midway up Idle's first rise, which peaks at one second, so y would change
    // if the clip still ran.
    h.StepSeconds(0.5f);
    const float y = Y(), t = animation->time();
    ASSERT_GT(y, 0.0f);
    animation->SetEnabled(false);
    h.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Y(), y);
    EXPECT_FLOAT_EQ(animation->time(), t);
    EXPECT_TRUE(animation->IsPlaying("Idle"));

    animation->SetEnabled(true);
    // About 0.75 seconds into the clip y is still rising, so resuming must give a larger y than
    // the frozen one.
    h.StepSeconds(0.25f);
    EXPECT_NEAR(animation->time(), t + 0.25f, 0.02f) << "it goes on from where it stopped";
    EXPECT_GT(Y(), y);
}

TEST_F(GunAnimation, TimeScaleZeroHoldsThePose) {
    gun->SetActive(true);
    animation->Play("Shoot");
    h.StepSeconds(0.05f);
    const float z = Z();
    Time::SetTimeScale(0.0f);
    // This counts frames, not seconds, so thirty of them pass while game time stands still in
    // mid-recoil.
    h.Step(30);
    EXPECT_FLOAT_EQ(Z(), z);
    EXPECT_TRUE(animation->IsPlaying("Shoot"));
}

TEST(AnimationTargets, AMissingTargetIsReportedOnceAndTheRestStillMoves) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Head", "components": [
      {"type": "Animation", "clips": [{"name": "Look", "loop": true, "tracks": [
        {"target": "Jaw", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [20, 0, 0]]]},
        {"property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 40, 0]], [2, [0, 0, 0]]]}]}]}]}]})"));
    // 3.5 seconds is 1.5 into the second pass, halfway back from 40 degrees, and many frames in
    // which a repeated message would show.
    h.StepSeconds(3.5f);
    EXPECT_GT(h.Find("Head")->transform().localEulerAngles().y, 1.0f);
    int lines = 0;
    for (const std::string& line : h.Logs())
        lines += line.find("no object \"Jaw\"") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

} // namespace
