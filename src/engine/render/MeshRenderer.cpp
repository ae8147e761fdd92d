/*
 * Keeps two process-wide lists, one of enabled mesh renderers and one of lights, which drawing
 * reads through All and Main. Components enter and leave them in their enable and disable
 * callbacks. The rest ties both classes to scene files: their field names, and the reading of a
 * mesh by its name.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<MeshRenderer*>& Renderers() {
    static std::vector<MeshRenderer*> list;
    return list;
}

std::vector<Ref<Light>>& Lights() {
    static std::vector<Ref<Light>> list;
    return list;
}

} // namespace

void MeshRenderer::OnEnable() {
    if (listed_) return;
    auto& list = Renderers();
    slot_ = list.size();
    list.push_back(this);
    listed_ = true;
}

// The list holds raw pointers, so a renderer destroyed while still listed has to take itself out
// here. After OnDisable listed_ is false and this does nothing.
MeshRenderer::~MeshRenderer() {
    Unlist();
}

void MeshRenderer::OnDisable() {
    Unlist();
}

void MeshRenderer::Unlist() {
    if (!listed_) return;
    auto& list = Renderers();
    // Swap with the last one so that removal stays cheap with thousands of renderers.
    list[slot_] = list.back();
    // The moved renderer must learn its new place: removing slot 1 of 4 puts the one from slot 3
    // there. When this is the last one itself, both lines change nothing.
    list[slot_]->slot_ = slot_;
    list.pop_back();
    listed_ = false;
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Renderers();
}

glm::vec3 Light::direction() const {
    return transform().forward();
}

Light* Light::Main() {
    for (const Ref<Light>& ref : Lights())
        if (Light* l = ref.Get(); l && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::OnEnable() {
    Lights().emplace_back(this);
}

void Light::OnDisable() {
    // References whose light no longer exists go at the same time.
    std::erase_if(Lights(), [this](const Ref<Light>& r) { return r.Get() == this || !r.Alive(); });
}

void FieldCodec<MeshShape>::Read(const nlohmann::json& j, MeshShape& out, LoadContext& ctx) {
    if (!j.is_string()) codec::WrongType(j, "a mesh name", ctx);
    const auto shape = MeshShapeFromName(j.get<std::string>());
    if (!shape) {
        // Names what there is: the engine's shapes and those the game registered.
        const std::vector<std::string> names = MeshShapeNames();
        std::string known;
        for (size_t i = 0; i < names.size(); ++i)
            known += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
        ctx.Fail("unknown mesh \"" + j.get<std::string>() + "\" (" + known + ")");
    }
    out = *shape;
}

void RegisterRenderClasses() {
    ClassRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("mesh", &MeshRenderer::mesh)
        .Field("material", &MeshRenderer::material);
    ClassRegistry::Register<Light>("Light")
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

} // namespace engine
