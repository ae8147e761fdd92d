/*
 * Runs scene and template files through the real loader and checks both the world they build and
 * the error line a bad one leaves. Each test writes JSON into a temporary asset overlay, loads it
 * by scene name through the build list, then looks at objects, logs and exit status. Tests of bad
 * content load it in a second, short-lived engine, so one failure cannot colour the next. The
 * later tests compare inactive content built when needed with the same content built at once,
 * which must give the same result.
 */
#include "Recorder.h"
#include "support/Harness.h"
#include "support/TempFolder.h"

#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using coretest::Journal;
using coretest::Recorder;
using engine::GameObject;

namespace {

// A singleton that outlives scene changes. The first copy to wake claims the instance and leaves
// the scene's ownership; a later copy finds that one alive and destroys its own object, so
// returning to a scene that contains it does not leave two.
class Persistent : public engine::Behaviour {
public:
    // Static, so it is shared by the engines in the process and outlives a test. Being a Ref, it
    // stops reporting alive once its object is gone, which lets a later copy take over.
    static inline engine::Ref<Persistent> instance;
    void Awake() override {
        if (instance.Alive()) {
            gameObject().world().Destroy(gameObject());
            return;
        }
        instance = this;
        gameObject().world().DontDestroyOnLoad(gameObject());
    }
};

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Scene files name components by text, so the classes must be in the registry before a
        // test loads anything.
        coretest::RegisterTestClasses();
        engine::ClassRegistry::Register<Persistent>("Persistent");
        // Clears what an earlier test may have left, so the first copy woken in this test claims
        // the instance.
        Persistent::instance = {};
        assets.MakeFolder("scenes");
        assets.MakeFolder("prefabs");
        // Maps scene names to their files. The files need not exist yet: each test writes the ones
        // it loads.
        h.engine().scenes().SetBuildList(
            {{"Mainmenu", "scenes/menu.json"}, {"GamePlay", "scenes/play.json"}});
    }
    void Write(const std::string& rel, const std::string& text) { assets.Write(rel, text); }
    // Loads `text` as the gameplay scene in a fresh engine, which must fail with status 3 and
    // leave no half-built scene; returns the last log line.
    std::string FailedLoadLine(const std::string& text) {
        Write("scenes/play.json", text);
        // A fresh engine starts with no exit status, roots or log of its own, so what is checked
        // below comes from this load alone. The fixture's engine stays alive beside it.
        testsupport::Harness local;
        local.engine().scenes().SetBuildList(
            {{"Mainmenu", "scenes/menu.json"}, {"GamePlay", "scenes/play.json"}});
        EXPECT_FALSE(local.LoadScene("GamePlay"));
        EXPECT_EQ(local.engine().exitStatus(), 3);
        EXPECT_TRUE(local.world().roots().empty()) << "a failed load leaves no half-built scene";
        return local.Logs().empty() ? std::string() : local.Logs().back();
    }

    // Declared before the harness, so the overlay is set up before the engine exists and is
    // removed only after the engine has been destroyed.
    testsupport::AssetOverlay assets{"shardwick-scenes"};
    testsupport::Harness h;
};

} // namespace

TEST_F(SceneFiles, SceneLoadKeepsSurvivorsAndASecondPersistentCopyRemovesItself) {
    Write("scenes/menu.json", R"({"scene": "Mainmenu", "objects": [
        {"name": "Controller", "components": [{"type": "Persistent"}]}, {"name": "MenuOnly"}]})");
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Player"}]})");
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    GameObject* controller = h.Find("Controller");
    ASSERT_NE(controller, nullptr);

    h.engine().scenes().LoadScene("gameplay"); // any letter case
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Mainmenu")
        << "takes effect at the end of the frame";
    // The request is carried out by this step. MenuOnly goes with its scene, while the controller
    // must be the very same object, hence the comparison of pointers.
    h.Step();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(h.Find("MenuOnly"), nullptr);
    EXPECT_EQ(h.Find("Controller"), controller);
    EXPECT_NE(h.Find("Player"), nullptr);

    h.engine().scenes().LoadScene("MainMenu");
    // The rebuilt menu brings a second controller, which destroys itself on waking. The two roots
    // left are the surviving controller and the new MenuOnly.
    h.Step(2);
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Mainmenu");
    EXPECT_EQ(h.world().roots().size(), 2u) << "the menu's second controller removed itself";
    EXPECT_EQ(h.Find("Controller"), controller);

    h.engine().scenes().LoadScene("NoSuchScene");
    EXPECT_TRUE(h.Logged("no scene named \"NoSuchScene\""));
}

TEST_F(SceneFiles, ReloadingASceneBuildsItAfreshAndFollowsItsFile) {
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Player"}]})");
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    GameObject* first = h.Find("Player");
    ASSERT_NE(first, nullptr);
    // The plain pointer says nothing once its object is destroyed, and a new object could even
    // reuse the address, so the reference is what shows that the old copy went.
    const engine::Ref<GameObject> firstRef(first);
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    EXPECT_FALSE(firstRef.Alive()) << "the old copy goes";
    EXPECT_NE(h.Find("Player"), nullptr) << "a new copy is built from the same file";

    // The same length, so that only the contents tell the two apart.
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Plyr2"}]})");
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    EXPECT_EQ(h.Find("Player"), nullptr);
    EXPECT_NE(h.Find("Plyr2"), nullptr);

    // The same path parsed twice before with other contents. Falling back to an earlier result
    // would make this load succeed.
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [)");
    EXPECT_FALSE(h.LoadScene("GamePlay"))
        << "a file cut short fails, though an earlier text parsed";
}

TEST_F(SceneFiles, BackgroundLoadFlagsCompletion) {
    Write("scenes/menu.json", R"({"scene": "Mainmenu", "objects": []})");
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Player"}]})");
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    auto load = h.engine().scenes().LoadSceneAsync("GAMEPLAY");
    // The parse runs on its own thread, which a loaded machine may not run for a while: the
    // frames leave it time rather than racing through in a few milliseconds.
    for (int i = 0; i < 600 && !load->isDone(); ++i) {
        h.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");
    EXPECT_NE(h.Find("Player"), nullptr);
}

TEST_F(SceneFiles, TemplateCopiesReferToThemselves) {
    // The partner path starts at the object that carries the component, so it must be resolved
    // again for each copy. If it were resolved once for the template, both copies would point at
    // one Muzzle.
    Write("prefabs/gunman.json", R"({"object": {"name": "Gunman", "components": [
        {"type": "Recorder", "partner": "@./Muzzle"}], "children": [{"name": "Muzzle"}]}})");
    auto t = engine::Template::Load("prefabs/gunman.json");
    GameObject* a = engine::Instantiate(t, glm::vec3(1, 0, 0), glm::quat(1, 0, 0, 0));
    GameObject* b = engine::Instantiate(t, glm::vec3(2, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Recorder>()->partner.Get(), a->GetChild(0));
    EXPECT_EQ(b->GetComponent<Recorder>()->partner.Get(), b->GetChild(0));
    EXPECT_FLOAT_EQ(b->transform().position().x, 2.0f);
}

TEST_F(SceneFiles, TemplateEntriesTakeOverrides) {
    Write("prefabs/bottle.json", R"({"object": {"name": "Bottle", "tag": "bullet",
        "components": [{"type": "Recorder", "label": "plain"}]}})");
    // The entry replaces the name, position and label but says nothing about the tag. So "first"
    // must win over the template's "plain", while "bullet" still comes through from the template.
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [
        {"template": "prefabs/bottle.json", "name": "Bottle 1", "transform": {"position": [3, 1, 12]},
         "fields": {"Recorder": {"label": "first"}}}]})");
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    GameObject* b = h.Find("Bottle 1");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->tag(), "bullet");
    EXPECT_EQ(b->GetComponent<Recorder>()->label, "first");
    EXPECT_FLOAT_EQ(b->transform().position().z, 12.0f);
}

TEST_F(SceneFiles, BadContentNamesFileAndPathAndLeavesNothingBehind) {
    // The path and the reason are looked for separately in the log line, so the words between them
    // are left free. Indices in a path count from zero: /objects/0/components/0/type is the type
    // of the first component of the first object.
    struct Case {
        const char* text;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {R"({"scene": "GamePlay", "objects": [)", "scenes/play.json: /: invalid JSON", ""},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown class \"Nope\""},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "components": [{"type": "Recorder", "lable": "x"}]}]})",
         "/objects/0/components/0/lable", "unknown field \"lable\" of class Recorder"},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "components": [{"type": "Recorder", "label": 5}]}]})",
         "/objects/0/components/0/label", "expected a text, got an integer"},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "Recorder", "partner": "@./Missing"}]}]}]})",
         "/objects/0/children/0/components/0/partner", "no object at \"@./Missing\""},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "layer": "Nowhere"}]})",
         "/objects/0/layer", "unknown layer"},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "/objects/0/transform/position", "an array of 3 numbers"},
        {R"({"scene": "GamePlay", "objects": [{"template": "prefabs/none.json"}]})",
         "prefabs/none.json", "cannot open"},
        {R"({"scene": "Other", "objects": []})", "/scene", "expected \"GamePlay\""},
        {R"({"scene": "GamePlay", "settings": {"fog_colour": [1, 0, 0]}, "objects": []})",
         "/settings/fog_colour", "an array of 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string line = FailedLoadLine(c.text);
        // Holds for the missing template too: its error names the template file and also the scene
        // that asked for it.
        EXPECT_NE(line.find("play.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

// Hostile files: numbers no double holds, templates that contain themselves, nesting meant to
// exhaust the stack. Each is one line naming the file and the JSON path, exit status 3, and no
// half-built scene.
TEST_F(SceneFiles, HostileContentIsOneLineAndNoHalfBuiltScene) {
    // 100000 arrays, each inside the last. A parser that recursed once per level without a limit
    // could run out of stack here, so the depth has to be checked on the way down.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The largest double is about 1.8e308, so 1e400 cannot be held, and the error must point at
    // the single element, /object/transform/scale/0.
    Write("prefabs/huge.json",
          R"({"object": {"name": "Huge", "transform": {"scale": [1e400, 1, 1]}}})");
    Write("prefabs/self.json",
          R"({"object": {"name": "Self", "children": [{"template": "prefabs/self.json"}]}})");
    // The template a reaches b through a plain child, and b leads back to a. The error is placed
    // in b, at the entry that closes the loop, and lists the chain a -> b -> a.
    Write("prefabs/a.json",
          R"({"object": {"name": "A", "children": [{"name": "Holder", "children": [
        {"template": "prefabs/b.json"}]}]}})");
    Write("prefabs/b.json",
          R"({"object": {"name": "B", "children": [{"template": "prefabs/a.json"}]}})");
    Write("prefabs/deep.json",
          R"({"object": {"name": "Deep", "components": [{"type": "Recorder", "label": )" + deep +
              "}]}}");
    struct Case {
        const char* what;
        std::string scene;
        std::string line; // the start of the error line
    };
    // The path down the nested arrays, to where the 65th level begins.
    auto Zeros = [](int n) {
        std::string path;
        for (int i = 0; i < n; ++i)
            path += "/0";
        return path;
    };
    // Left open for each case to complete. The valid object ahead of the fault gives the loader
    // something it could leave half-built, and puts the fault at index 1.
    const std::string plain = R"({"scene": "GamePlay", "objects": [{"name": "Plain"}, )";
    // Two of these numbers parse well and fail only when converted to their field: 1e300 fits a
    // double but not a float, and 4294967296 is 2^32, past a 32-bit int. Their messages therefore
    // say "out of range" and not "number overflow".
    const std::vector<Case> cases = {
        {"1e400 in a scene", plain + R"({"name": "X", "transform": {"position": [0, 1e400, 0]}}]})",
         "scenes/play.json: /objects/1/transform/position/1: number overflow parsing '1e400'"},
        {"-1e400 in scene settings",
         plain + R"({"name": "X"}], "settings": {"fog_colour": [-1e400]}})",
         "scenes/play.json: /settings/fog_colour/0: number overflow parsing '-1e400'"},
        {"a float field beyond the float range",
         plain + R"({"name": "X", "transform": {"scale": 1e300}}]})",
         "scenes/play.json: /objects/1/transform/scale: number out of range"},
        {"a layer beyond int", plain + R"({"name": "X", "layer": 4294967296}]})",
         "scenes/play.json: /objects/1/layer: integer out of range"},
        {"1e400 in a template", plain + R"({"template": "prefabs/huge.json"}]})",
         "prefabs/huge.json: /object/transform/scale/0: number overflow parsing '1e400'"},
        {"a template naming itself as a child", plain + R"({"template": "prefabs/self.json"}]})",
         "prefabs/self.json: /object/children/0/template: template cycle: prefabs/self.json -> "
         "prefabs/self.json"},
        {"a cycle through two templates", plain + R"({"template": "prefabs/a.json"}]})",
         "prefabs/b.json: /object/children/0/template: template cycle: prefabs/a.json -> "
         "prefabs/b.json -> prefabs/a.json"},
        {"a scene nested 100000 deep", plain + deep + "]}",
         "scenes/play.json: /objects/1" + Zeros(62) + ": nested deeper than 64 levels"},
        {"a template nested 100000 deep", plain + R"({"template": "prefabs/deep.json"}]})",
         "prefabs/deep.json: /object/components/0/label" + Zeros(60) +
             ": nested deeper than 64 levels (used at scenes/play.json: /objects/1/template)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = FailedLoadLine(c.scene);
        // Searching backwards from position 0 can match only at the very start, so this asks that
        // the line begin with the expected text; more may follow it.
        EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
    }
}

// The children of an entry written inactive are kept as text until first built, but a fault in
// them is still found as the file is read, in the same words as the same fault in an active
// entry's children.
TEST_F(SceneFiles, AFaultInInactiveContentIsReportedAtTheLoadAsAnywhereElse) {
    struct Case {
        const char* what;
        std::string child; // one child entry, as written in the file
    };
    const std::vector<Case> cases = {
        {"a comma missing", R"({"name": "A" "tag": "x"})"},
        {"a number no double holds", R"({"name": "A", "transform": {"scale": 1e400}})"},
        {"a whole number no double holds",
         R"({"name": "A", "layer": 1)" + std::string(400, '0') + "}"},
        {"a byte that is not UTF-8", "{\"name\": \"A\xff\"}"},
        {"an overlong UTF-8 form", "{\"name\": \"A\xc0\xaf\"}"},
        {"a lone low surrogate", R"({"name": "A\udc00"})"},
        {"a high surrogate without its pair", R"({"name": "A\ud800x"})"},
        {"a control character", "{\"name\": \"A\x01\"}"},
        {"a bad escape", R"({"name": "A\q"})"},
        {"a cut literal", R"({"name": "A", "active": fals})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts a valid child before the faulty one, so the fault is not in the first entry of the
        // children.
        auto scene = [&](const char* active) {
            return R"({"scene": "GamePlay", "objects": [{"name": "Level", "active": )" +
                   std::string(active) + R"(, "children": [{"name": "Ok"}, )" + c.child + "]}]}";
        };
        // The space in " true" makes it as long as "false". The faulty child then starts at the
        // same offset in both texts, and a position given in the message cannot make the two lines
        // differ.
        const std::string kept = FailedLoadLine(scene("false"));
        // Without this, two loads that both logged nothing would compare as equal.
        EXPECT_FALSE(kept.empty());
        EXPECT_EQ(kept, FailedLoadLine(scene(" true"))) << "the same text, the entry active";
    }
}

// However the entry is written ("active" before or after its "children", said twice), what is
// built is what the file says, when it is first needed.
TEST_F(SceneFiles, InactiveContentIsBuiltAsWrittenWhateverTheOrderOfItsMembers) {
    // In order: the flag before the children, the flag after them, the flag given twice with true
    // last, and an inactive child that has content of its own.
    const char* const entries[] = {
        R"({"name": "L1", "active": false, "children": [{"name": "Bottle", "tag": "bullet"}]})",
        R"({"name": "L1", "children": [{"name": "Bottle", "tag": "bullet"}], "active": false})",
        R"({"name": "L1", "active": false, "children": [{"name": "Bottle", "tag": "bullet"}], "active": true})",
        R"({"name": "L1", "active": false, "children": [{"name": "Bottle", "tag": "bullet", "active": false,
            "children": [{"name": "Cap"}]}]})",
    };
    for (const bool defer : {true, false}) {
        engine::SceneLoader::SetDeferInactiveChildren(defer);
        for (const char* entry : entries) {
            SCOPED_TRACE(std::string(defer ? "built when needed: " : "built at once: ") + entry);
            Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Level",
                "children": [)" + std::string(entry) +
                                          "]}]}");
            ASSERT_TRUE(h.LoadScene("GamePlay"));
            GameObject* content = h.world().Find("Level")->GetChild(0);
            ASSERT_NE(content, nullptr);
            // Activation is what calls for the content in the deferred pass. In the eager pass the
            // children already exist, and the checks below are the same for both.
            content->SetActive(true);
            ASSERT_EQ(content->childCount(), 1u);
            GameObject* bottle = content->GetChild(0);
            EXPECT_EQ(bottle->name(), "Bottle");
            EXPECT_EQ(bottle->tag(), "bullet");
            // Only the last entry leaves the bottle inactive. Its own children are a second layer
            // of inactive content, which must in turn be there once the bottle is activated.
            if (!bottle->activeSelf()) {
                bottle->SetActive(true);
                ASSERT_NE(bottle->FindChild("Cap"), nullptr);
            }
        }
    }
    // The eager pass ran last and left deferral off, so it is turned on again.
    engine::SceneLoader::SetDeferInactiveChildren(true);
}

// A template read when play moves on to the next scene: the run ends with status 3, not 0, and
// the scene it was part of is not left standing half-built.
TEST_F(SceneFiles, ABadTemplateMetDuringPlayEndsTheRunWithStatusThree) {
    Write("scenes/menu.json", R"({"scene": "Mainmenu", "objects": [{"name": "Menu"}]})");
    Write("prefabs/late.json",
          R"({"object": {"name": "Late", "transform": {"position": [1e999, 0, 0]}}})");
    // Ground is valid and comes before the bad template. If the loader did not clear up after the
    // failure, Ground would be left standing.
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Ground"},
        {"template": "prefabs/late.json"}]})");
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    h.Step(2);
    // Shows that the quit request seen below comes from the second load and was not there before
    // it.
    EXPECT_FALSE(h.engine().quitRequested());
    h.engine().scenes().LoadScene("GamePlay");
    h.Step();
    EXPECT_TRUE(h.engine().quitRequested());
    EXPECT_EQ(h.engine().exitStatus(), 3);
    EXPECT_TRUE(h.Logged("prefabs/late.json: /object/transform/position/0: number overflow"));
    EXPECT_EQ(h.Find("Ground"), nullptr);
    EXPECT_EQ(h.Find("Late"), nullptr);
}

TEST_F(SceneFiles, ActionsAndOperationsResolveThroughTheRegistry) {
    const engine::ClassInfo* info = engine::ClassRegistry::Find("Recorder");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindOperation("Ping"), nullptr);
    // An unknown name gives null, so callers can tell a missing operation from one that exists.
    EXPECT_EQ(info->FindOperation("Pong"), nullptr);
    EXPECT_NE(info->FindField("partner"), nullptr);
}

// An inactive object's content is built when it is first activated or looked into: until then
// nothing of it exists, and then it is what an eager build would have made, woken and run in the
// order of the file, with references inside it and out of it in place.
TEST_F(SceneFiles, InactiveContentIsBuiltWhenFirstNeededInTheOrderOfTheFile) {
    // Bottle refers out of the inactive content to Player, which stands later in the file. Cap
    // refers upwards: the first ".." is Bottle and the second is L1, the object whose children are
    // deferred.
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [
        {"name": "Before", "components": [{"type": "Recorder", "label": "before"}]},
        {"name": "Level", "children": [{"name": "L1", "active": false, "children": [
            {"name": "Bottle", "tag": "bullet", "components": [
                {"type": "Recorder", "label": "bottle", "partner": "@Player"}],
             "children": [{"name": "Cap", "components": [
                {"type": "Recorder", "label": "cap", "partner": "@../.."}]}]}]}]},
        {"name": "Player", "components": [{"type": "Recorder", "label": "player"}]}]})");
    for (const bool defer : {true, false}) {
        SCOPED_TRACE(defer ? "built when needed" : "built at once");
        engine::SceneLoader::SetDeferInactiveChildren(defer);
        ASSERT_TRUE(h.LoadScene("GamePlay"));
        h.Step();
        GameObject* content = h.world().Find("Level")->GetChild(0);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->childrenDeferred(), defer);
        // Holds in both passes: the tagged bottle is either not built yet or sits under an
        // inactive object, and the search must not return it.
        EXPECT_TRUE(h.world().FindGameObjectsWithTag("bullet").empty());
        // Drops the events of the load and the first frame, so the journal holds only what
        // activation and the next step cause.
        Journal().clear();
        content->SetActive(true);
        EXPECT_FALSE(content->childrenDeferred());
        EXPECT_EQ(h.world().FindGameObjectsWithTag("bullet").size(), 1u);
        GameObject* bottle = content->FindChild("Bottle");
        ASSERT_NE(bottle, nullptr);
        EXPECT_EQ(bottle->GetComponent<Recorder>()->partner.Get(), h.Find("Player"));
        EXPECT_EQ(bottle->FindChild("Cap")->GetComponent<Recorder>()->partner.Get(), content);
        h.Step();
        // The first four entries come from the activation itself, parent before child, and the
        // rest from the step. Bottle and Cap update between before and player although they woke
        // last, because the order follows the file and not the time of building.
        const std::vector<std::string> expected = {
            "bottle.Awake",   "bottle.OnEnable",  "cap.Awake",         "cap.OnEnable",
            "bottle.Start",   "cap.Start",        "before.Update",     "bottle.Update",
            "cap.Update",     "player.Update",    "before.LateUpdate", "bottle.LateUpdate",
            "cap.LateUpdate", "player.LateUpdate"};
        EXPECT_EQ(Journal(), expected) << "woken on activation, updated in the file's order";
    }
    engine::SceneLoader::SetDeferInactiveChildren(true);

    // Looking into the content builds it too, asleep while its object is inactive.
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    GameObject* content = h.world().Find("Level")->GetChild(0);
    Journal().clear();
    // The path goes two levels down, so both Bottle and its Cap have to be built to answer it,
    // though nothing has been activated.
    ASSERT_NE(content->FindChild("Bottle/Cap"), nullptr);
    EXPECT_EQ(content->childCount(), 1u);
    EXPECT_TRUE(Journal().empty()) << "nothing wakes under an inactive object";
    // A child added to content not yet built comes after the file's.
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    content = h.world().Find("Level")->GetChild(0);
    // Adding a child must bring in the file's children first. If they were built only later,
    // Bottle would end up behind Added.
    h.world().CreateObject("Added", content);
    ASSERT_EQ(content->childCount(), 2u);
    EXPECT_EQ(content->GetChild(0)->name(), "Bottle");
    EXPECT_EQ(content->GetChild(1)->name(), "Added");
}

// A bad entry in content built later is the load error it would have been at the scene load:
// logged with its file and path, the run ends with status 3, and nothing of it stays.
TEST_F(SceneFiles, BadInactiveContentEndsTheRunWhenItIsBuilt) {
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [
        {"name": "L1", "active": false, "children": [{"name": "Good"},
            {"name": "Bad", "components": [{"type": "NoSuchClass"}]}]}]})");
    // The text is valid JSON, so the load succeeds. That the class does not exist shows only when
    // the component is to be made, unlike a fault in the JSON itself, which fails the load.
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    EXPECT_FALSE(h.engine().quitRequested());
    GameObject* content = h.world().FindRoot("L1");
    ASSERT_NE(content, nullptr);
    content->SetActive(true);
    EXPECT_EQ(h.engine().exitStatus(), 3);
    EXPECT_TRUE(h.Logged("scenes/play.json: /objects/0/children/1/components/0/type: unknown "
                         "class \"NoSuchClass\""));
    // Good was valid and stood before Bad, yet it must go too: the children are built as a whole
    // or not at all.
    EXPECT_EQ(content->childCount(), 0u);
}

// Brackets inside strings, escaped quotes and escaped backslashes do not count as nesting; real
// nesting past the limit is still refused with its place.
TEST_F(SceneFiles, OnlyRealNestingCountsTowardsTheDepthLimit) {
    // Six more than the limit of 64, so counting them by mistake is enough to refuse a text that
    // should parse.
    const std::string brackets(70, '[');
    const struct {
        std::string text;
        bool parses;
    } cases[] = {
        {R"({"a": ")" + brackets + R"("})", true},
        {R"({"a": "\")" + brackets + R"(\"", "b": [1]})", true},
        {R"({"a": "\\", "b": )" + brackets + std::string(70, ']') + "}", false},
        {R"({"a": "\\\")" + brackets + R"("})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.parses) {
            EXPECT_NO_THROW(engine::ParseJson("t.json", c.text));
        } else {
            // Written out instead of using a throw macro because the message is checked too.
            // Reaching the line after the parse is itself a failure.
            try {
                engine::ParseJson("t.json", c.text);
                ADD_FAILURE() << "parsed";
            } catch (const engine::LoadError& e) {
                EXPECT_NE(std::string(e.what()).find("nested deeper than 64 levels"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
}
