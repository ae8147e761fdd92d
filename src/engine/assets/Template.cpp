/*
 * Reads a template file once, keeps its object entry in a cache held by the current context, and
 * builds copies of it in the current world. Both Instantiate forms go through Spawn, which reports
 * bad content in the log and returns null, whereas loading throws to its caller. The field codec
 * turns a path in JSON into a handle sharing the cached entry.
 */
#include "engine/assets/Template.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <map>

namespace engine {
namespace {
// Read once per engine (see Context.h), per asset folder and path.
struct TemplateCache {
    std::map<std::string, std::shared_ptr<const TemplateData>> byPath;
};

std::map<std::string, std::shared_ptr<const TemplateData>>& Cache() {
    return Context::Current().Get<TemplateCache>().byPath;
}

// A null `position` or `rotation` keeps what the entry itself set; a given one overrides it, so it
// is applied after BuildEntry but while the batch is still open.
GameObject* Spawn(const Template& t, GameObject* parent, const glm::vec3* position,
                  const glm::quat* rotation) {
    if (!t.valid()) {
        // Only a warning: no quit is requested here, unlike for an entry that fails to build.
        Log::Warn("template", "cannot spawn an empty template");
        return nullptr;
    }
    World& world = *World::Current();
    world.BeginConstruction();
    GameObject* object = nullptr;
    try {
        object = SceneLoader::BuildEntry(t.data()->object, t.file(), "object", parent);
        if (position) object->transform().SetPosition(*position);
        if (rotation) object->transform().SetRotation(*rotation);
    } catch (const LoadError& e) {
        // The failure path returns early, so it has to close the batch opened above itself.
        world.EndConstruction();
        Log::Line(LogLevel::Error, e.what());
        if (Engine* engine = Engine::Current()) engine->RequestQuit(3);
        return nullptr;
    }
    world.EndConstruction();
    return object;
}
} // namespace

Template Template::Load(const std::string& relativePath) {
    auto& cache = Cache();
    const std::string key = AssetRoot() + "/" + relativePath; // one cache for every asset folder
    if (auto it = cache.find(key); it != cache.end()) {
        Template t;
        t.data_ = it->second;
        return t;
    }
    auto parsed = SceneLoader::Parse(relativePath);
    LoadContext ctx(relativePath);
    if (!parsed->json.is_object() || !parsed->json.contains("object") || parsed->json.size() != 1)
        ctx.Fail("a template file holds {\"object\": {...}}");
    auto data = std::make_shared<TemplateData>();
    data->file = relativePath;
    data->object = std::move(parsed->json["object"]);
    // Stored after the shape check, so a malformed file is parsed again on the next call, and
    // before `data` is moved from, which would leave a null entry.
    cache[key] = data;
    Template t;
    t.data_ = std::move(data);
    return t;
}

const std::string& Template::file() const {
    static const std::string none;
    return data_ ? data_->file : none;
}

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent) {
    return Spawn(t, parent, &position, &rotation);
}

GameObject* Instantiate(const Template& t, GameObject* parent) {
    return Spawn(t, parent, nullptr, nullptr);
}

void FieldCodec<Template>::Read(const nlohmann::json& j, Template& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Template();
        return;
    }
    if (!j.is_string()) codec::WrongType(j, "a template file path", ctx);
    const std::string path = j.get<std::string>();
    ctx.AssetPath(path); // rejects paths that leave the asset folder
    try {
        out = Template::Load(path);
    } catch (const LoadError& e) {
        // An error about another file already names its own place and passes unchanged; one about
        // this template gains the field that asked for it.
        if (e.file() != path) throw;
        throw LoadError(e.file(), e.path(),
                        e.reason() + " (used at " + ctx.file() + ": " + ctx.jsonPath() + ")");
    }
}

} // namespace engine
