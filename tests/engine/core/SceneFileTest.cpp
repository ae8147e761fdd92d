#include "Recorder.h"
#include "support/Harness.h"

#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/World.h"

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using coretest::Recorder;
using engine::GameObject;

namespace {

class Persistent : public engine::Behaviour {
public:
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
        coretest::RegisterTestClasses();
        engine::ClassRegistry::Register<Persistent>("Persistent");
        Persistent::instance = {};
        dir = std::filesystem::temp_directory_path() /
              ("shardwick-scenes-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "prefabs");
        savedRoot = engine::AssetRoot();
        engine::SetAssetRoot(dir.string());
        h.engine().scenes().SetBuildList({{"Mainmenu", "scenes/menu.json"}, {"GamePlay", "scenes/play.json"}});
    }
    void TearDown() override {
        engine::SetAssetRoot(savedRoot);
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }

    std::filesystem::path dir;
    std::string savedRoot;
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
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "Mainmenu") << "takes effect at the end of the frame";
    h.Step();
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");
    EXPECT_EQ(h.Find("MenuOnly"), nullptr);
    EXPECT_EQ(h.Find("Controller"), controller);
    EXPECT_NE(h.Find("Player"), nullptr);

    h.engine().scenes().LoadScene("MainMenu");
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
    const engine::Ref<GameObject> firstRef(first);
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    EXPECT_FALSE(firstRef.Alive()) << "the old copy goes";
    EXPECT_NE(h.Find("Player"), nullptr) << "a new copy is built from the same file";

    // The same length, so that only the contents tell the two apart.
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Plyr2"}]})");
    ASSERT_TRUE(h.LoadScene("GamePlay"));
    EXPECT_EQ(h.Find("Player"), nullptr);
    EXPECT_NE(h.Find("Plyr2"), nullptr);

    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [)");
    EXPECT_FALSE(h.LoadScene("GamePlay")) << "a file cut short fails, though an earlier text parsed";
}

TEST_F(SceneFiles, BackgroundLoadFlagsCompletion) {
    Write("scenes/menu.json", R"({"scene": "Mainmenu", "objects": []})");
    Write("scenes/play.json", R"({"scene": "GamePlay", "objects": [{"name": "Player"}]})");
    ASSERT_TRUE(h.LoadScene("Mainmenu"));
    auto load = h.engine().scenes().LoadSceneAsync("GAMEPLAY");
    for (int i = 0; i < 600 && !load->isDone(); ++i) h.Step();
    ASSERT_TRUE(load->isDone());
    EXPECT_EQ(h.engine().scenes().activeSceneName(), "GamePlay");
    EXPECT_NE(h.Find("Player"), nullptr);
}

TEST_F(SceneFiles, TemplateCopiesReferToThemselves) {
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
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "layer": "Nowhere"}]})", "/objects/0/layer",
         "unknown layer"},
        {R"({"scene": "GamePlay", "objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "/objects/0/transform/position", "an array of 3 numbers"},
        {R"({"scene": "GamePlay", "objects": [{"template": "prefabs/none.json"}]})", "prefabs/none.json",
         "cannot open"},
        {R"({"scene": "Other", "objects": []})", "/scene", "expected \"GamePlay\""},
        {R"({"scene": "GamePlay", "settings": {"fog_colour": [1, 0, 0]}, "objects": []})",
         "/settings/fog_colour", "an array of 4 numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write("scenes/play.json", c.text);
        testsupport::Harness local;
        local.engine().scenes().SetBuildList({{"Mainmenu", "scenes/menu.json"}, {"GamePlay", "scenes/play.json"}});
        EXPECT_FALSE(local.LoadScene("GamePlay"));
        EXPECT_EQ(local.engine().exitStatus(), 3);
        ASSERT_FALSE(local.Logs().empty());
        const std::string& line = local.Logs().back();
        EXPECT_NE(line.find("play.json"), std::string::npos) << line;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_TRUE(local.world().roots().empty()) << "a failed load leaves no half-built scene";
    }
}

TEST_F(SceneFiles, ActionsAndOperationsResolveThroughTheRegistry) {
    const engine::ClassInfo* info = engine::ClassRegistry::Find("Recorder");
    ASSERT_NE(info, nullptr);
    EXPECT_NE(info->FindOperation("Ping"), nullptr);
    EXPECT_EQ(info->FindOperation("Pong"), nullptr);
    EXPECT_NE(info->FindField("partner"), nullptr);
}
