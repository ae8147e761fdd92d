#include "engine/assets/SceneLoader.h"

#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FileRead.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonRead.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <fstream>
#include <map>
#include <sstream>
#include <unordered_set>

namespace engine {
namespace {

using nlohmann::json;

std::map<std::string, SceneLoader::SettingReader>& SettingReaders() {
    static std::map<std::string, SceneLoader::SettingReader> readers;
    return readers;
}

// Builds a batch of objects; editor fields are applied once every object of the batch exists,
// so references may point anywhere in it.
class Builder {
public:
    Builder() = default;
    // Children of inactive objects are left to be built from `owner` when first needed.
    explicit Builder(std::shared_ptr<const SceneFile> owner) : owner_(std::move(owner)) {}

    GameObject* Build(const json& entry, GameObject* parent, const std::string& file,
                      const std::string& path) {
        LoadContext ctx(file);
        ctx.Push(path);
        if (!entry.is_object()) ctx.Fail("expected an object entry, got " + codec::TypeName(entry));
        return entry.contains("template") ? BuildFromTemplate(entry, parent, ctx)
                                          : BuildPlain(entry, parent, ctx);
    }

    void ApplyFields() {
        for (const Pending& p : pending_) {
            LoadContext ctx(p.file);
            ctx.Push(p.path);
            ctx.SetHolder(&p.component->gameObject());
            const ClassInfo* info = p.component->Class();
            for (const auto& [key, value] : p.fields->items()) {
                if (key == "type" || key == "enabled") continue;
                PathScope at(ctx, key);
                const FieldInfo* field = info->FindField(key);
                if (!field) ctx.Fail("unknown field \"" + key + "\" of class " + info->name);
                field->read(*p.component, value, ctx);
            }
        }
        pending_.clear();
    }

    std::vector<GameObject*> built; // roots of the batch, for clean-up after an error

private:
    struct Pending {
        Component* component;
        const json* fields;
        std::string file;
        std::string path;
    };

    static void CheckKeys(const json& entry, std::initializer_list<const char*> allowed,
                          LoadContext& ctx) {
        for (const auto& [key, value] : entry.items()) {
            bool known = false;
            for (const char* a : allowed)
                known = known || key == a;
            if (!known) {
                PathScope at(ctx, key);
                ctx.Fail("unknown member \"" + key + "\" of an object entry");
            }
        }
    }

    static std::string Text(const json& j, LoadContext& ctx) {
        std::string out;
        FieldCodec<std::string>::Read(j, out, ctx);
        return out;
    }

    static void ApplyCommon(GameObject& object, const json& entry, LoadContext& ctx) {
        if (auto it = entry.find("name"); it != entry.end()) {
            PathScope at(ctx, "name");
            object.SetName(Text(*it, ctx));
        }
        if (auto it = entry.find("tag"); it != entry.end()) {
            PathScope at(ctx, "tag");
            object.SetTag(Text(*it, ctx));
        }
        if (auto it = entry.find("layer"); it != entry.end()) {
            PathScope at(ctx, "layer");
            if (it->is_number_integer()) {
                int layer = 0;
                FieldCodec<int>::Read(*it, layer, ctx);
                if (layer < 0 || layer >= kLayerCount) ctx.Fail("no layer " + it->dump());
                object.SetLayer(layer);
            } else {
                const std::string name = Text(*it, ctx);
                const auto layer = LayerFromName(name);
                if (!layer) ctx.Fail("unknown layer \"" + name + "\"");
                object.SetLayer(*layer);
            }
        }
        if (auto it = entry.find("active"); it != entry.end()) {
            PathScope at(ctx, "active");
            bool active = true;
            FieldCodec<bool>::Read(*it, active, ctx);
            object.SetActive(active);
        }
        if (auto it = entry.find("transform"); it != entry.end()) {
            PathScope at(ctx, "transform");
            ApplyTransform(object.transform(), *it, ctx);
        }
    }

    static void ApplyTransform(Transform& t, const json& j, LoadContext& ctx) {
        if (!j.is_object()) codec::WrongType(j, "an object", ctx);
        for (const auto& [key, value] : j.items()) {
            PathScope at(ctx, key);
            if (key == "position") {
                t.SetLocalPosition(codec::Vector<3>(value, ctx));
            } else if (key == "rotation") {
                t.SetLocalEulerAngles(codec::Vector<3>(value, ctx));
            } else if (key == "scale") {
                t.SetLocalScale(value.is_number() ? glm::vec3(codec::Number(value, ctx))
                                                  : codec::Vector<3>(value, ctx));
            } else {
                ctx.Fail("unknown member \"" + key + "\" of a transform");
            }
        }
    }

    void BuildChildren(GameObject& object, const json& entry, LoadContext& ctx) {
        auto it = entry.find("children");
        if (it == entry.end()) return;
        PathScope at(ctx, "children");
        if (!it->is_array()) codec::WrongType(*it, "an array", ctx);
        for (size_t i = 0; i < it->size(); ++i)
            Build((*it)[i], &object, ctx.file(),
                  ctx.jsonPath().substr(1) + "/" + std::to_string(i));
    }

    GameObject* BuildPlain(const json& entry, GameObject* parent, LoadContext& ctx) {
        CheckKeys(entry, {"name", "tag", "layer", "active", "transform", "components", "children"},
                  ctx);
        GameObject* object = World::Current()->CreateObject("GameObject", parent);
        if (!parent || !created_.count(parent)) built.push_back(object);
        created_.insert(object);
        ApplyCommon(*object, entry, ctx);
        if (auto it = entry.find("components"); it != entry.end()) {
            PathScope at(ctx, "components");
            if (!it->is_array()) codec::WrongType(*it, "an array", ctx);
            for (size_t i = 0; i < it->size(); ++i) {
                PathScope item(ctx, i);
                AddComponent(*object, (*it)[i], ctx);
            }
        }
        if (!DeferChildren(*object, entry, ctx)) BuildChildren(*object, entry, ctx);
        return object;
    }

    // An inactive object's children, left for when they are first needed.
    bool DeferChildren(GameObject& object, const json& entry, LoadContext& ctx) {
        if (!owner_ || object.activeSelf()) return false;
        auto it = entry.find("children");
        if (it == entry.end() || !it->is_array() || it->empty()) return false;
        object.DeferChildren([owner = owner_, children = &*it, file = ctx.file(),
                              path = ctx.jsonPath().substr(1) + "/children"](GameObject& parent) {
            BuildDeferred(*children, file, path, parent);
        });
        return true;
    }

    static void BuildDeferred(const json& children, const std::string& file,
                              const std::string& path, GameObject& parent) {
        World& world = *World::Current();
        Builder builder;
        world.BeginConstruction();
        try {
            for (size_t i = 0; i < children.size(); ++i)
                builder.Build(children[i], &parent, file, path + "/" + std::to_string(i));
            builder.ApplyFields();
        } catch (const json::exception& e) {
            Abandon(builder, world, LoadError(file, "", JsonReason(e)));
            return;
        } catch (const LoadError& e) {
            Abandon(builder, world, e);
            return;
        }
        world.EndConstruction();
    }

    static void Abandon(Builder& builder, World& world, const LoadError& error) {
        for (GameObject* o : builder.built)
            world.DestroyImmediate(*o);
        world.EndConstruction();
        Log::Line(LogLevel::Error, error.what());
        if (Engine* engine = Engine::Current()) engine->RequestQuit(3);
    }

    void AddComponent(GameObject& object, const json& c, LoadContext& ctx) {
        if (!c.is_object()) codec::WrongType(c, "a component object", ctx);
        auto type = c.find("type");
        if (type == c.end()) ctx.Fail("a component needs a \"type\"");
        std::string typeName;
        {
            PathScope at(ctx, "type");
            typeName = Text(*type, ctx);
        }
        const ClassInfo* info = ClassRegistry::Find(typeName);
        if (!info) {
            PathScope at(ctx, "type");
            ctx.Fail("unknown class \"" + typeName + "\"");
        }
        if (!info->create) {
            PathScope at(ctx, "type");
            ctx.Fail("class \"" + typeName + "\" cannot be placed on an object");
        }
        Component* component = object.AddComponent(info->create());
        if (auto it = c.find("enabled"); it != c.end()) {
            PathScope at(ctx, "enabled");
            bool enabled = true;
            FieldCodec<bool>::Read(*it, enabled, ctx);
            component->SetEnabled(enabled);
        }
        pending_.push_back(Pending{component, &c, ctx.file(), ctx.jsonPath().substr(1)});
    }

    GameObject* BuildFromTemplate(const json& entry, GameObject* parent, LoadContext& ctx) {
        CheckKeys(entry,
                  {"template", "name", "tag", "layer", "active", "transform", "fields", "children"},
                  ctx);
        std::string file;
        {
            PathScope at(ctx, "template");
            file = Text(entry["template"], ctx);
        }
        Template t;
        {
            PathScope at(ctx, "template");
            try {
                t = Template::Load(file);
            } catch (const LoadError& e) {
                if (e.file() != file) throw;
                // The template file itself is bad: report it where the scene names it too.
                throw LoadError(e.file(), e.path(),
                                e.reason() + " (used at " + ctx.file() + ": " + ctx.jsonPath() +
                                    ")");
            }
        }
        GameObject* object = nullptr;
        {
            PathScope at(ctx, "template");
            EnterTemplate(file, ctx);
            object = Build(t.data()->object, parent, t.file(), "object");
            templates_.pop_back();
        }
        ApplyCommon(*object, entry, ctx);
        if (auto it = entry.find("fields"); it != entry.end()) {
            PathScope at(ctx, "fields");
            if (!it->is_object()) codec::WrongType(*it, "an object", ctx);
            for (const auto& [className, values] : it->items()) {
                PathScope cls(ctx, className);
                if (!values.is_object()) codec::WrongType(values, "an object", ctx);
                Component* target = codec::FindComponent(*object, className, ctx);
                pending_.push_back(Pending{target, &values, ctx.file(), ctx.jsonPath().substr(1)});
            }
        }
        BuildChildren(*object, entry, ctx);
        return object;
    }

    // A template that names itself, directly or through others, would expand for ever; the
    // chain of templates being expanded finds it before the first object of the loop is built.
    void EnterTemplate(const std::string& file, LoadContext& ctx) {
        for (size_t i = 0; i < templates_.size(); ++i) {
            if (templates_[i] != file) continue;
            std::string chain;
            for (size_t j = i; j < templates_.size(); ++j)
                chain += templates_[j] + " -> ";
            ctx.Fail("template cycle: " + chain + file);
        }
        if (templates_.size() >= static_cast<size_t>(kMaxJsonDepth))
            ctx.Fail("templates nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        templates_.push_back(file);
    }

    std::shared_ptr<const SceneFile> owner_;
    std::vector<Pending> pending_;
    std::unordered_set<GameObject*> created_;
    std::vector<std::string> templates_; // being expanded, outermost first
};

void RemoveBatch(const std::vector<GameObject*>& roots) {
    for (GameObject* o : roots)
        World::Current()->DestroyImmediate(*o);
}

std::string ReadFile(const std::string& relativePath) {
    const std::string full = AssetRoot() + "/" + relativePath;
    FileBytes file = ReadBoundedFile(full, FileKind::Scene);
    if (!file.ok()) throw LoadError(relativePath, "", "cannot open " + full + ": " + file.Reason());
    return std::move(file.bytes);
}

} // namespace

std::shared_ptr<SceneFile> SceneLoader::ParseText(std::string file, std::string_view text) {
    auto scene = std::make_shared<SceneFile>();
    scene->file = std::move(file);
    scene->json = ParseJson(scene->file, text);
    return scene;
}

std::shared_ptr<SceneFile> SceneLoader::Parse(const std::string& relativePath) {
    return ParseText(relativePath, ReadFile(relativePath));
}

namespace {
struct BuildOptions {
    bool deferInactiveChildren = true;
};
} // namespace

void SceneLoader::SetDeferInactiveChildren(bool defer) {
    Context::Current().Get<BuildOptions>().deferInactiveChildren = defer;
}

bool SceneLoader::deferInactiveChildren() {
    return Context::Current().Get<BuildOptions>().deferInactiveChildren;
}

void SceneLoader::DeclareSetting(std::string key, SettingReader reader) {
    SettingReaders()[std::move(key)] = std::move(reader);
}

namespace {
void Build(const SceneFile& scene, std::string_view expectedName,
           std::shared_ptr<const SceneFile> owner);
} // namespace

void SceneLoader::BuildScene(const SceneFile& scene, std::string_view expectedName) {
    Build(scene, expectedName, nullptr);
}

void SceneLoader::BuildScene(const std::shared_ptr<const SceneFile>& scene,
                             std::string_view expectedName) {
    Build(*scene, expectedName, deferInactiveChildren() ? scene : nullptr);
}

namespace {
void Build(const SceneFile& scene, std::string_view expectedName,
           std::shared_ptr<const SceneFile> owner) {
    LoadContext ctx(scene.file);
    const json& root = scene.json;
    if (!root.is_object()) ctx.Fail("a scene file holds an object, got " + codec::TypeName(root));
    for (const auto& [key, value] : root.items())
        if (key != "scene" && key != "settings" && key != "objects") {
            PathScope at(ctx, key);
            ctx.Fail("unknown member \"" + key + "\" of a scene");
        }
    {
        PathScope at(ctx, "scene");
        auto it = root.find("scene");
        if (it == root.end()) ctx.Fail("a scene file needs its \"scene\" name");
        std::string name;
        FieldCodec<std::string>::Read(*it, name, ctx);
        if (name != expectedName)
            ctx.Fail("the file holds scene \"" + name + "\", expected \"" +
                     std::string(expectedName) + "\"");
    }
    auto objects = root.find("objects");
    if (objects == root.end() || !objects->is_array()) {
        PathScope at(ctx, "objects");
        ctx.Fail("a scene file needs an \"objects\" array");
    }

    // What the last scene's settings set goes back to its defaults.
    Context::Current().ResetSceneState();
    World& world = *World::Current();
    Builder builder(std::move(owner));
    world.BeginConstruction();
    try {
        for (size_t i = 0; i < objects->size(); ++i)
            builder.Build((*objects)[i], nullptr, scene.file, "objects/" + std::to_string(i));
        builder.ApplyFields();
        if (auto settings = root.find("settings"); settings != root.end()) {
            PathScope at(ctx, "settings");
            if (!settings->is_object()) codec::WrongType(*settings, "an object", ctx);
            for (const auto& [key, value] : settings->items()) {
                PathScope item(ctx, key);
                auto reader = SettingReaders().find(key);
                if (reader == SettingReaders().end())
                    ctx.Fail("unknown scene setting \"" + key + "\"");
                reader->second(value, ctx);
            }
        }
    } catch (const json::exception& e) {
        RemoveBatch(builder.built);
        world.EndConstruction();
        throw LoadError(scene.file, "", JsonReason(e));
    } catch (...) {
        RemoveBatch(builder.built);
        world.EndConstruction();
        throw;
    }
    world.EndConstruction();
}
} // namespace

GameObject* SceneLoader::BuildEntry(const json& entry, const std::string& file,
                                    const std::string& jsonPath, GameObject* parent) {
    Builder builder;
    try {
        GameObject* object = builder.Build(entry, parent, file, jsonPath);
        builder.ApplyFields();
        return object;
    } catch (const json::exception& e) {
        RemoveBatch(builder.built);
        throw LoadError(file, jsonPath, JsonReason(e));
    } catch (...) {
        RemoveBatch(builder.built);
        throw;
    }
}

} // namespace engine
