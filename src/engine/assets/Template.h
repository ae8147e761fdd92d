// Template: an object template file (assets/prefabs/*.json) that the game spawns copies of.
// References inside the template ("@./Muzzle") point into each copy.
// Depends on: SceneLoader, core.
#pragma once

#include "engine/core/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;

struct TemplateData {
    std::string file;      // relative to the asset folder
    nlohmann::json object; // the object entry
};

class Template {
public:
    Template() = default;
    // Loads (once; later calls share the parsed file) a template file. Throws LoadError.
    static Template Load(const std::string& relativePath);

    bool valid() const { return data_ != nullptr; }
    const std::string& file() const;
    const TemplateData* data() const { return data_.get(); }

private:
    std::shared_ptr<const TemplateData> data_;
};

// Spawns a copy at a world position and rotation (or at the template's own transform), awake at
// once. Returns null, after logging the error and asking the engine to quit with status 3, when
// the template's content is bad or the template is empty.
GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
GameObject* Instantiate(const Template& t, GameObject* parent = nullptr);

// A template field is written as its file path: "prefabs/bullet.json".
template <> struct FieldCodec<Template> {
    static void Read(const nlohmann::json& j, Template& out, LoadContext& ctx);
};

} // namespace engine
