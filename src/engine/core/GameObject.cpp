/*
 * Keeps an object's place in the tree, its components and its late-made children, and tells the
 * world when a change may affect what is active. Until born_ is set, changes are only stored and
 * the world is not asked to refresh. Lookups go through Children(), so even a const search can
 * build deferred content.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children go first, while this object's own components still exist.
    children_.clear();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    if (active && deferred_) MakeDeferredChildren(); // they wake with it
    activeSelf_ = active;
    if (born_) world_.Refresh(*this);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

GameObject* GameObject::GetChild(size_t index) const {
    const auto& children = Children();
    return index < children.size() ? children[index].get() : nullptr;
}

void GameObject::DeferChildren(std::function<void(GameObject&)> build) {
    // A second call before the children are made replaces the earlier build.
    deferred_ = std::make_unique<Deferred>(Deferred{std::move(build), world_.NextOrder()});
}

void GameObject::MakeDeferredChildren() const {
    // Emptying deferred_ first also stops recursion: build may call Children() on this object
    // without starting another build.
    std::unique_ptr<Deferred> deferred = std::move(deferred_); // once, even if it fails
    auto* self = const_cast<GameObject*>(this);
    world_.BuildInOrder(deferred->order, [&] { deferred->build(*self); });
    world_.ChildrenMade(*self);
}

// For "Canvas/Panel", the first pass matches "Canvas" among direct children, and the next looks
// for "Panel" under it. The first child with a matching name is taken with no backtracking, so a
// later sibling of the same name is not searched. An empty path gives null.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : at->Children())
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

size_t GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return i;
    return 0;
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // never under its own descendant
    // Read before detaching, because the world placement depends on the old parent.
    const glm::vec3 pos = transform_.position();
    const glm::quat rot = transform_.rotation();
    const glm::vec3 scale = transform_.lossyScale();
    // Ownership rests in this local between the two lists, keeping the object alive during the
    // move.
    std::unique_ptr<GameObject> self = world_.Detach(*this);
    world_.Attach(std::move(self), parent);
    Transform::NoteChange(); // its world placement follows the new parent
    if (keepWorldPosition) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        const glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 becomes a local 3; the floor avoids
        // dividing by zero under a parent scaled to 0.
        transform_.SetLocalScale(scale / glm::max(parentScale, glm::vec3(1e-6f)));
    }
    if (born_) world_.Refresh(*this);
}

// Takes ownership and needs a non-null component. The owner is set before the world hears of it,
// and a behaviour is registered before its refresh. On an object not yet born the refresh is left
// out.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = this;
    components_.push_back(std::move(component));
    c->behaviour_ = dynamic_cast<Behaviour*>(c);
    if (Behaviour* b = c->behaviour_) world_.AddBehaviour(*b);
    if (born_) world_.RefreshComponent(*c);
    return c;
}

} // namespace engine
