// SceneLoader: builds scene objects from scene and template files (JSON; the format is
// docs/scene-format.md). Parsing is separate from building so a background load can parse off
// the main thread. Bad content throws LoadError naming the file, the JSON path and the reason.
// Depends on: core (World, ClassRegistry, LoadContext), nlohmann-json.
#pragma once

#include "engine/core/Context.h"
#include "engine/core/JsonRead.h"
#include "engine/core/LoadContext.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

struct SceneFile {
    std::string file; // as named in messages (path relative to the asset folder)
    nlohmann::json json;
    // The children of entries written inactive, kept as their text (checked when the file was
    // read) by the entry's JSON path ("objects/3/children/0"); the entry's "children" in `json`
    // is an empty array. They are parsed when they are first built. Scene files only (see
    // ParseScene).
    std::map<std::string, std::string, std::less<>> keptChildren;
};

class SceneLoader {
public:
    // Reads and parses a file given relative to the asset folder. Safe off the main thread.
    static std::shared_ptr<SceneFile> Parse(const std::string& relativePath);
    static std::shared_ptr<SceneFile> ParseText(std::string file, std::string_view text);
    // The same for a scene file to build: the children of an entry written inactive ("active":
    // false before its "children") are checked but kept as text, and parsed only when they are
    // first built, so a scene whose inactive content is most of it parses in a fraction of the
    // time. A fault anywhere in the text is reported here all the same.
    static std::shared_ptr<SceneFile> ParseScene(const std::string& relativePath);
    static std::shared_ptr<SceneFile> ParseSceneText(std::string file, std::string_view text);

    // Builds a scene's objects into the current world and applies its settings; the objects
    // wake when the build completes. `expectedName` must match the file's "scene" member. On
    // error nothing of the scene is left behind.
    static void BuildScene(const SceneFile& scene, std::string_view expectedName);
    // The same, keeping the parsed file for the children of inactive objects, which are built
    // when each such object is first activated or looked into (see SetDeferInactiveChildren). A
    // bad entry found then is logged as a load error and ends the run with status 3, as it would
    // have at the scene load; nothing of that object's children is left behind.
    static void BuildScene(const std::shared_ptr<const SceneFile>& scene,
                           std::string_view expectedName);

    // Whether a scene build leaves the children of its inactive objects to be built when each is
    // first activated or looked into (on by default). Off, every object is built at once.
    static void SetDeferInactiveChildren(bool defer);
    static bool deferInactiveChildren();

    // Builds one object entry (and its children) under `parent` inside an open construction
    // batch; fields are applied before returning. Used for templates.
    static GameObject* BuildEntry(const nlohmann::json& entry, const std::string& file,
                                  const std::string& jsonPath, GameObject* parent);

    // Scene "settings" members are owned by the modules that use them (fog colour, physics
    // options): each declares its key with a reader. An undeclared key is a load error. A
    // reader writes the current context's scene state (Context::GetSceneState), which every
    // scene build starts from its defaults, so a scene that leaves a setting out gets the
    // default, not the last scene's value.
    using SettingReader = std::function<void(const nlohmann::json&, LoadContext&)>;
    static void DeclareSetting(std::string key, SettingReader reader);

    // Loads a JSON asset file once per engine (see Context.h), asset folder and path; later
    // calls share the result. `read(json, ctx)` turns the parsed file into the asset and throws
    // LoadError on bad data.
    template <class T, class Read> static T LoadOnce(const std::string& relativePath, Read read) {
        auto& cache = Context::Current().Get<Loaded<T>>().byPath;
        const std::string key = AssetRoot() + "/" + relativePath;
        if (auto it = cache.find(key); it != cache.end()) return it->second;
        auto parsed = Parse(relativePath);
        LoadContext ctx(relativePath);
        T asset;
        try {
            asset = read(parsed->json, ctx);
        } catch (const nlohmann::json::exception& e) {
            ctx.Fail(JsonReason(e));
        }
        cache.emplace(key, asset);
        return asset;
    }

private:
    template <class T> struct Loaded { std::map<std::string, T> byPath; };
};

} // namespace engine
