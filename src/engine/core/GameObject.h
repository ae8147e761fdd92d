// GameObject: a named scene object with a tag, a layer, an own active flag, a parent, ordered
// children, a transform and components. Objects are owned by the world (roots) and by their
// parent (children); hold them across frames as Ref<GameObject>.
// Depends on: Object, Transform, Component.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // The object and all its parents are active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    GameObject* parent() const { return parent_; }
    GameObject* root();
    size_t childCount() const { return Children().size(); }
    GameObject* GetChild(size_t index) const;
    // A direct child by name, or a descendant by a path of names ("Canvas/Panel/btnshoot");
    // active or not. Null when there is none.
    GameObject* FindChild(std::string_view path) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return Children(); }
    // Children made when first needed: `build` makes them under this object the first time the
    // object is activated or its children are looked at, in the place in scene order the object
    // had when this was called (a scene loader leaves an inactive object's content for later
    // this way). Before that the object has none.
    void DeferChildren(std::function<void(GameObject&)> build);
    bool childrenDeferred() const { return deferred_ != nullptr; }
    size_t SiblingIndex() const;
    // Moves the object under `parent` (null: to the scene's roots), last among its children.
    void SetParent(GameObject* parent, bool keepWorldPosition = true);

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr; // nor are its children
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : Children())
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        MarkHooks(*component);
        return static_cast<T*>(AddComponent(std::move(component)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Marked for removal at the end of the frame (or already being removed).
    bool isRemoving() const { return removing_; }
    bool survivesSceneLoads() const { return survives_; }
    World& world() const { return world_; }

private:
    friend class World;
    friend class Component;
    GameObject(World& world, std::string name);
    const std::vector<std::unique_ptr<GameObject>>& Children() const {
        if (deferred_) MakeDeferredChildren();
        return children_;
    }
    void MakeDeferredChildren() const;
    struct Deferred {
        std::function<void(GameObject&)> build;
        unsigned long long order = 0;
    };

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    Transform transform_{*this};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false; // settled when the world brings the object to life
    bool removing_ = false;
    bool survives_ = false;
    bool swept_ = false; // leaving the roots in the scene change's one sweep
    bool born_ = false;  // hooks run; false while its construction batch is still being built
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::unique_ptr<Deferred> deferred_; // children not made yet
};

} // namespace engine
