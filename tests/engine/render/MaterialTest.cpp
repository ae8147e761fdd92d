// Mesh renderers and lights as scene files write them: materials with their surface values,
// defaults for glass, and bad values refused with the place they were found.
#include "engine/render/MeshRenderer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace {

// Wraps a comma-separated list of component objects into a scene with one object, "Thing". The
// first component therefore sits at /objects/0/components/0, the place an error message is
// expected to name.
std::string SceneWith(const std::string& components) {
    return R"({"scene": "Test", "objects": [ { "name": "Thing", "components": [ )" + components +
           " ] } ]}";
}

TEST(RenderComponents, MeshRendererAndLightReadTheirFields) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(SceneWith(R"(
        { "type": "MeshRenderer", "mesh": "bottle", "material": { "shader": "lit", "color": [0.2, 0.4, 0.6],
          "specular": 0.6, "smoothness": 0.8, "emission": [0.1, 0, 0], "tiling": [4, 2] } },
        { "type": "Light", "color": [1, 0.5, 0.25], "intensity": 2 })")));
    const auto* r = h.Find("Thing")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, engine::MeshShapeFromName("bottle")); // the game's shape, by its name
    const engine::MaterialData& m = *r->material.data();
    // The scene gives three numbers for the color; the missing alpha becomes 1.
    EXPECT_EQ(m.color, glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FLOAT_EQ(m.specular, 0.6f);
    EXPECT_FLOAT_EQ(m.smoothness, 0.8f);
    EXPECT_EQ(m.emission, glm::vec3(0.1f, 0, 0));
    EXPECT_EQ(m.tiling, glm::vec2(4, 2));
    const auto* light = h.Find("Thing")->GetComponent<engine::Light>();
    // Main finds the light by itself once the scene is loaded; nothing here registers it.
    ASSERT_EQ(engine::Light::Main(), light);
    EXPECT_FLOAT_EQ(light->intensity, 2.0f);
    EXPECT_EQ(light->color, glm::vec3(1, 0.5f, 0.25f));
    // Only renderers in the scene are drawn; a deactivated one leaves the list.
    EXPECT_EQ(engine::MeshRenderer::All().size(), 1u);
    // Deactivating the object takes both of its components out of use: the renderer leaves the
    // list and there is no main light any more.
    h.Find("Thing")->SetActive(false);
    EXPECT_TRUE(engine::MeshRenderer::All().empty());
    EXPECT_EQ(engine::Light::Main(), nullptr);
}

TEST(RenderComponents, GlassIsShinyUnlessToldOtherwise) {
    testsupport::Harness h;
    // Three renderers on one object: glass with no surface values, glass with its specular set to
    // 0, and one with no material.
    ASSERT_TRUE(h.LoadText(SceneWith(R"(
        { "type": "MeshRenderer", "mesh": "bottle", "material": { "shader": "transparent", "color": [0.3, 0.7, 0.3, 0.3] } },
        { "type": "MeshRenderer", "mesh": "quad", "material": { "shader": "transparent", "specular": 0 } },
        { "type": "MeshRenderer", "mesh": "box" })")));
    // The indices below rely on the components coming back in the order the scene lists them.
    const auto renderers = h.Find("Thing")->GetComponents<engine::MeshRenderer>();
    ASSERT_EQ(renderers.size(), 3u);
    EXPECT_FLOAT_EQ(renderers[0]->material.data()->specular, 1.0f);
    EXPECT_FLOAT_EQ(renderers[0]->material.data()->smoothness, 0.9f);
    // A written 0 must win over the glass default of 1, so the loader has to tell an absent value
    // from a zero one.
    EXPECT_FLOAT_EQ(renderers[1]->material.data()->specular, 0.0f);
    EXPECT_FALSE(renderers[2]->material.valid()); // drawn plain white
}

TEST(RenderComponents, BadValuesAreLoadErrorsNamingThePlace) {
    // The message is a fragment to look for in the log, not the whole line.
    struct Case {
        const char* component;
        const char* message;
    };
    // The unknown mesh appears twice to check two parts of one message without fixing the shapes
    // listed between them.
    const Case cases[] = {
        // The message names what there is, the game's shapes too.
        {R"({ "type": "MeshRenderer", "mesh": "cube" })",
         "unknown mesh \"cube\" (box, sphere, cylinder"},
        {R"({ "type": "MeshRenderer", "mesh": "cube" })", ", bottle, "},
        {R"({ "type": "MeshRenderer", "mesh": 3 })", "/objects/0/components/0/mesh"},
        {R"({ "type": "MeshRenderer", "material": { "specular": 1.5 } })",
         "material/specular: expected a number from 0 to 1"},
        {R"({ "type": "MeshRenderer", "material": { "shininess": 3 } })",
         "unknown member \"shininess\""},
        {R"({ "type": "MeshRenderer", "material": { "texture": "textures/no-such-picture.png" } })",
         "no-such-picture.png"},
        {R"({ "type": "Light", "colour": [1, 1, 1] })", "colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // A new harness for each case keeps an earlier case's log from satisfying this one's
        // check.
        testsupport::Harness h;
        EXPECT_FALSE(h.LoadText(SceneWith(c.component)));
        // On failure the last log line is printed; the empty check is needed because back() on an
        // empty list is undefined.
        EXPECT_TRUE(h.Logged(c.message)) << (h.Logs().empty() ? "(no log)" : h.Logs().back());
    }
}

} // namespace
