// Scene and template files: any bytes either build a scene or end in one LoadError line, and
// leave no object of a failed build behind.
#include "engine/Systems.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

engine::Engine& TheEngine() {
    static engine::Engine* engine = [] {
        game::RegisterGameClasses();
        engine::Log::SetStderr(false);
        auto* e = new engine::Engine();
        engine::InstallSystems(*e, engine::SystemOptions{});
        return e;
    }();
    return *engine;
}

// The text as a template file: {"object": {...}} spawned once, as the game spawns a copy.
void AsTemplate(engine::World& world, std::string_view text) {
    std::shared_ptr<engine::SceneFile> parsed;
    try {
        parsed = engine::SceneLoader::ParseText("fuzz.json", text);
    } catch (const engine::LoadError&) {
        return;
    }
    if (!parsed->json.is_object() || !parsed->json.contains("object")) return;
    world.BeginConstruction();
    try {
        engine::GameObject* o =
            engine::SceneLoader::BuildEntry(parsed->json["object"], "fuzz.json", "object", nullptr);
        world.EndConstruction();
        world.DestroyImmediate(*o);
    } catch (const engine::LoadError&) {
        world.EndConstruction();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = TheEngine();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    AsTemplate(engine.world(), text);
    const size_t before = engine.world().roots().size();
    // A scene is named by its "scene" member; both of the game's names are tried.
    for (const char* name : {"Mainmenu", "GamePlay"})
        if (!engine.scenes().LoadText(name, text) && engine.world().roots().size() > before)
            std::abort(); // a failed load left objects of its scene behind
    engine.Frame(1.0f / 60.0f);
    return 0;
}
