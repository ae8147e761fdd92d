// Component and Behaviour: what hangs on a scene object. Engine components (colliders, sources,
// widgets) and the game's behaviours share the lifecycle hooks; behaviours add the per-frame
// hooks, timed sequences and delayed calls. Hook order and meaning are those of the frame loop in
// World.h.
// Depends on: Object, Routine.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ClassInfo;
class Behaviour;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, and its object active in the scene.
    bool isActiveAndEnabled() const;

    // The registered class of this component, or null for an unregistered one.
    const ClassInfo* Class() const;

    // Lifecycle hooks. Awake runs once, the first time the object is active in the scene;
    // OnEnable / OnDisable whenever the component starts or stops being active and enabled;
    // OnDestroy once when it is removed (only if it had woken).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;              // OnEnable has run without a matching OnDisable
    bool removed_ = false;           // removal requested for this component alone
    Behaviour* behaviour_ = nullptr; // this, where it is a behaviour (found once, when added)
};

class Behaviour : public Component {
public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnGUI() {}

    // Starts a timed sequence owned by this behaviour. It runs at once up to its first wait.
    // It stops when the object is deactivated or removed and goes on while the behaviour is
    // merely disabled. Starting on an inactive object does nothing (and says so in the log).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Calls the registered operation `operation` of this behaviour after `seconds` of scaled
    // time. Unknown operations are reported in the log and not scheduled.
    void Invoke(std::string_view operation, float seconds);
    void CancelInvoke(std::string_view operation);
    void CancelInvoke();
    bool IsInvoking(std::string_view operation) const;

    // Which per-frame hooks the class overrides; the frame passes skip the others. Set for
    // classes added through AddComponent<T> or the registry; anything else gets every hook.
    enum Hook : unsigned { kUpdate = 1, kLateUpdate = 2, kOnGUI = 4, kStart = 8, kAllHooks = 15 };
    template <class T> static constexpr unsigned HooksOf() {
        unsigned mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) mask |= kUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
            mask |= kLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) mask |= kOnGUI;
        if constexpr (!std::is_same_v<decltype(&T::Start), void (Behaviour::*)()>) mask |= kStart;
        return mask;
    }
    void SetHooks(unsigned mask) { hooks_ = mask; }

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
    unsigned hooks_ = kAllHooks;
    size_t passIndex_[3] = {0, 0, 0}; // place in the world's list for each per-frame hook
    size_t startIndex_ = 0;           // place in the world's first-run queue while queued
    unsigned long long order_ = 0;    // place in scene order (see World::NextOrder)
};

// Marks a freshly made component with the hooks its class overrides.
template <class T> void MarkHooks(T& component) {
    if constexpr (std::is_base_of_v<Behaviour, T>) component.SetHooks(Behaviour::HooksOf<T>());
}

} // namespace engine
