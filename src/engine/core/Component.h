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

namespace engine {

class GameObject;
class Transform;
class Collider;
struct ClassInfo;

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
    bool live_ = false;    // OnEnable has run without a matching OnDisable
    bool removed_ = false; // removal requested for this component alone
    size_t listIndex_ = 0; // place in the world's behaviour list (behaviours only)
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

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
};

} // namespace engine
