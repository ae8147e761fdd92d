/*
 * Steps behaviours through engine frames and checks which hooks run, in what order, and when
 * objects wake, start and go away. Recorder components add "label.hook" entries to one shared
 * journal, which the tests compare with exact lists; clearing it between phases limits a list to
 * what happened since. Tests on handles, delayed removal and lookup ask Ref and the world instead.
 * The journal outlives each test, so the fixture empties it first, and it registers Recorder
 * before any scene names that type.
 */
#include "Recorder.h"
#include "support/Harness.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <gtest/gtest.h>

using coretest::Journal;
using coretest::Recorder;
using engine::GameObject;
using engine::Ref;

namespace {

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        coretest::RegisterTestClasses();
        Journal().clear();
    }
    testsupport::Harness h;
};

// Drops every entry that contains the given text anywhere, label included, and keeps the order of
// the rest.
std::vector<std::string> Without(const std::vector<std::string>& all, const std::string& hook) {
    std::vector<std::string> out;
    for (const auto& e : all)
        if (e.find(hook) == std::string::npos) out.push_back(e);
    return out;
}

} // namespace

TEST_F(Lifecycle, HooksRunInFrameOrder) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "start_routine": true}]}]})"));
    // Loading wakes the object: Awake, then OnEnable, nothing else yet.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Cleared so that the next list shows the first frame alone, without the entries from loading.
    Journal().clear();

    h.Step();
    // First run before the first frame step; the sequence began in Start and waits a frame.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a.Start", "a.seq-begin", "a.Update", "a.LateUpdate"}));
    Journal().clear();

    GameObject* a = h.Find("A");
    // Destroy only marks the object here; it still gets the whole of the next frame.
    a->world().Destroy(*a);
    h.Step();
    // Frame step, then the sequence resumes, then the late step; removal comes last.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Update", "a.seq-resumed", "a.LateUpdate",
                                                   "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(h.Find("A"), nullptr);
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivation) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Level", "children": [
            {"name": "L1", "active": false, "components": [{"type": "Recorder", "label": "l1"}]}]}]})"));
    h.Step();
    // An inactive object gets not even Awake, although it has been loaded and a frame has passed.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(h.Find("L1"), nullptr) << "inactive objects are not found by name";

    // World-wide Find would return null for L1, so it is reached from its active root; FindChild
    // does see inactive children. Both hooks run inside SetActive, before the next frame.
    h.world().FindRoot("Level")->FindChild("L1")->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"l1.Awake", "l1.OnEnable"}));
    h.Step();
    EXPECT_EQ(Journal().back(), "l1.LateUpdate");
    EXPECT_NE(h.Find("L1"), nullptr);

    Journal().clear();
    h.Find("Level")->SetActive(false); // deactivating a parent disables the child
    // Only OnDisable is written: deactivation is not removal, so there is no OnDestroy.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"l1.OnDisable"}));
    h.Step();
    EXPECT_EQ(Journal().size(), 1u) << "no frame steps for an inactive object";
}

// Being disabled holds back OnEnable, Start and the frame steps, but not Awake. The journal is not
// cleared midway, so the second list also shows that enabling does not run Awake again.
TEST_F(Lifecycle, DisabledBehaviourWakesButDoesNotRun) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a", "enabled": false}]}]})"));
    h.Step(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake"}));
    h.Find("A")->GetComponent<Recorder>()->SetEnabled(true);
    h.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                   "a.LateUpdate"}));
}

TEST_F(Lifecycle, HandlesKnowWhenTheirObjectIsGone) {
    GameObject* o = h.world().CreateObject("Temp");
    Ref<GameObject> ref(o);
    // A handle to a component dies along with the object that carries it.
    Ref<Recorder> rec(o->AddComponent<Recorder>());
    ASSERT_TRUE(ref.Alive());
    h.world().Destroy(*o);
    // Destroy has been called, yet the handle stays alive until a frame has ended.
    EXPECT_TRUE(ref.Alive()) << "removal takes effect at the end of the frame";
    h.Step();
    EXPECT_FALSE(ref.Alive());
    EXPECT_FALSE(rec.Alive());
    // A new object may reuse the slot; the old handle must still say "gone".
    GameObject* other = h.world().CreateObject("Other");
    EXPECT_FALSE(ref.Alive());
    EXPECT_EQ(Ref<GameObject>(other).Get(), other);
}

// The delay is 0.5 s: 0.4 s pass, then a second at time scale 0 adds nothing, then 0.2 s bring the
// total to 0.6 s and the object goes.
TEST_F(Lifecycle, RemovalAfterADelayCountsScaledTime) {
    GameObject* o = h.world().CreateObject("Effect");
    Ref<GameObject> ref(o);
    h.world().Destroy(*o, 0.5f);
    h.StepSeconds(0.4f);
    EXPECT_TRUE(ref.Alive());
    engine::Time::SetTimeScale(0.0f);
    h.StepSeconds(1.0f);
    EXPECT_TRUE(ref.Alive()) << "paused time holds the removal";
    engine::Time::SetTimeScale(1.0f);
    h.StepSeconds(0.2f);
    EXPECT_FALSE(ref.Alive());
}

TEST_F(Lifecycle, FindsActiveObjectsByNameAndTag) {
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "Player", "children": [{"name": "Rig"}, {"name": "Main Camera", "children": [
            {"name": "GunAndHands"}]}]},
        {"name": "B1", "tag": "bullet"}, {"name": "B2", "tag": "bullet"},
        {"name": "B3", "tag": "bullet", "active": false}, {"name": "Bx", "tag": "Bullet"}]})"));
    // B1 and B2 match. B3 is inactive, and Bx has a capital letter in its tag.
    EXPECT_EQ(h.world().FindGameObjectsWithTag("bullet").size(), 2u)
        << "tags are exact and active only";
    EXPECT_EQ(h.world().FindWithTag("Bullet")->name(), "Bx");
    GameObject* player = h.Find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetChild(1)->name(), "Main Camera");
    EXPECT_EQ(player->GetChild(1)->FindChild("GunAndHands"), h.Find("GunAndHands"));
    // A path with slashes leads down from the root and must give the same object as the bare name.
    EXPECT_EQ(h.Find("Player/Main Camera/GunAndHands"), h.Find("GunAndHands"));
    // Player has two children, so index 7 is out of range and gives null.
    EXPECT_EQ(player->GetChild(7), nullptr);
}

TEST_F(Lifecycle, DelayedCallsByNameRunAfterSequences) {
    GameObject* o = h.world().CreateObject("A");
    auto* r = o->AddComponent<Recorder>();
    r->label = "a";
    r->startRoutine = true;
    // This frame runs Start, which begins the sequence; the sequence then waits, ready to resume
    // in the next frame beside the delayed call.
    h.Step();
    // A delay of zero still does not call at once. Ping runs in the next frame, after resumed
    // sequences and before LateUpdate.
    r->Invoke("Ping", 0.0f);
    // An unknown name is reported by Invoke itself, before any frame is stepped, and is not fatal.
    r->Invoke("NoSuchOperation", 0.0f);
    EXPECT_TRUE(h.Logged("no operation \"NoSuchOperation\""));
    Journal().clear();
    h.Step();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a.Update", "a.seq-resumed", "a.Ping", "a.LateUpdate"}));

    r->Invoke("Ping", 1.0f);
    r->CancelInvoke("Ping");
    Journal().clear();
    // Goes past the 1 s delay, so a call that had survived the cancel would show up.
    h.StepSeconds(1.5f);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "a.Ping"), 0);
}

TEST_F(Lifecycle, BehavioursSpawnedDuringUpdateStartNextFrame) {
    class Spawner : public engine::Behaviour {
    public:
        void Update() override {
            // Without this guard every frame would spawn another child and the second list would
            // not match.
            if (spawned) return;
            spawned = true;
            auto* r = gameObject().world().CreateObject("Child")->AddComponent<Recorder>();
            // Set only after AddComponent has returned, so hooks that ran inside it are journaled
            // under the default label "r".
            r->label = "child";
        }
        bool spawned = false;
    };
    h.world().CreateObject("S")->AddComponent<Spawner>();
    // The child is made in the middle of this frame and must get neither Start nor Update in it.
    // The check filters out "Late" entries, so it leaves open whether a late step runs.
    h.Step();
    // Awake and OnEnable run inside AddComponent, before the label is set.
    EXPECT_EQ(Without(Journal(), "Late"), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Journal().clear();
    h.Step();
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"child.Start", "child.Update", "child.LateUpdate"}));
}

// Seeker looks for an object listed after its own. That succeeds only if the loader creates all
// the objects before it wakes the first.
TEST_F(Lifecycle, AwakeFindsObjectsLaterInTheSameFile) {
    class Seeker : public engine::Behaviour {
    public:
        // Awake runs during loading, so the result is kept in a field for the test to read
        // afterwards.
        void Awake() override { found = gameObject().world().Find("Later") != nullptr; }
        bool found = false;
    };
    // The scene below refers to the type by this name, so registration has to come before
    // LoadText.
    engine::ClassRegistry::Register<Seeker>("Seeker");
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [
        {"name": "First", "components": [{"type": "Seeker"}]}, {"name": "Later"}]})"));
    EXPECT_TRUE(h.world().FindRoot("First")->GetComponent<Seeker>()->found);
}

TEST_F(Lifecycle, AFirstRunThatThrowsSomethingOddLeavesTheOthersToStart) {
    class Odd : public engine::Behaviour {
    public:
        void Start() override { throw 42; } // not an exception the frame can describe
    };
    // Added first, so that its throwing Start comes ahead of the recorder's.
    h.world().CreateObject("Odd")->AddComponent<Odd>();
    auto* later = h.world().CreateObject("Later")->AddComponent<Recorder>();
    later->label = "later";
    const engine::Ref<Recorder> removed(h.world().CreateObject("Gone")->AddComponent<Recorder>());
    // Removes a behaviour that is still waiting for its first run; the frame must cope with that
    // entry too. DestroyImmediate does not wait for the end of the frame.
    h.world().DestroyImmediate(removed->gameObject());
    Journal().clear();
    // A second frame is stepped so that a Start repeated after the throw would be counted.
    h.Step(2);
    const auto& runs = Journal();
    EXPECT_NE(std::find(runs.begin(), runs.end(), "later.Start"), runs.end())
        << "the behaviour queued after the one that threw still starts";
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "later.Start"), 1);
}
