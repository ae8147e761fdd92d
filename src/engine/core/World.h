// World: every live scene object and the frame passes over their behaviours. It wakes objects
// as they become active in the scene, queues first runs, removes objects at the end of the
// frame, and finds active objects by name and tag. One world is current at a time.
//
// Lifecycle, per component: Awake once, when its object is first active in the scene; OnEnable
// each time it becomes active and enabled; Start once, before its first Update; OnDisable when it
// stops being active and enabled; OnDestroy once at removal. Behaviours run in scene order: the
// order in which they were created.
// Depends on: GameObject, Component, Routine.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    // A new, active root object (or child of `parent`), awake at once.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    // Building many objects at once (scene loads, spawning templates): objects made between
    // BeginConstruction and EndConstruction wake only at EndConstruction, so that every field
    // and reference is in place when their Awake runs.
    void BeginConstruction();
    void EndConstruction();
    bool constructing() const { return constructing_ > 0; }

    // Removal at the end of this frame (children go with their parent).
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    // Removal after `seconds` of scaled time.
    void Destroy(GameObject& object, float seconds);
    // Removal now. Not from inside the object's own hooks: use Destroy there.
    void DestroyImmediate(GameObject& object);
    // The object (moved to the roots if needed) survives scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // An active object by name, or by a path from a root ("Player/Main Camera"). Null if none.
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // A root object by name, active or not.
    GameObject* FindRoot(std::string_view name) const;
    template <class T> T* FindObjectOfType() const {
        for (const auto& root : roots_)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Calls `made` with each object whose children are made later (GameObject::DeferChildren)
    // once they are, for as long as it returns true. A walk over the scene that skips objects
    // whose children are still to be made sees the rest through it.
    void WhenChildrenMade(std::function<bool(GameObject&)> made);
    Scheduler& scheduler() { return scheduler_; }

    // Calls `OnTriggerEnter` on the enabled behaviours of an active object.
    void SendTriggerEnter(GameObject& object, Collider& other);

    size_t behaviourCount() const { return behaviourCount_; }

private:
    friend class GameObject;
    friend class Component;
    // The frame passes belong to the frame loop, not to behaviours: Engine runs them, and
    // engine/core/internal/FramePasses.h hands them to the module's benchmarks.
    friend class Engine;
    friend struct FramePasses;

    // Frame passes (the engine calls these in the frame order).
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunOnGUI();
    void FlushRemovals();
    // Scene change: removes every root that does not survive scene loads, now.
    void RemoveSceneObjects();

    void Attach(std::unique_ptr<GameObject> object, GameObject* parent);
    std::unique_ptr<GameObject> Detach(GameObject& object);
    void Refresh(GameObject& object); // settle active flags and hooks of a subtree
    void RefreshComponent(Component& component);
    void AddBehaviour(Behaviour& behaviour);
    void RemoveNow(GameObject& object);
    void RetireSubtree(GameObject& object); // OnDisable / OnDestroy, routines stopped
    void RetireComponent(Component& component);
    void CompactBehaviours();
    // Scene order: every behaviour's place in the frame passes. Behaviours made later come later,
    // except those made by BuildInOrder, which take the place reserved for them.
    unsigned long long NextOrder();
    void BuildInOrder(unsigned long long order, const std::function<void()>& build);
    void RunPass(void (Behaviour::*hook)(), int pass, const char* hookName);
    static void ReportError(const Behaviour& b, const char* hook, const char* what);

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Per-frame hook lists (Update, LateUpdate, OnGUI), each in scene order, holding only the
    // behaviours whose class overrides that hook; null where one was removed.
    std::vector<Behaviour*> passes_[3];
    size_t behaviourCount_ = 0;
    size_t freeBehaviourSlots_ = 0;
    // The next place in scene order; a deferred build counts on from its reserved place, each
    // of which leaves room for kOrderRoom behaviours.
    static constexpr unsigned long long kOrderRoom = 1ull << 24;
    unsigned long long nextOrder_ = 0;
    unsigned long long* orderCursor_ = nullptr;
    std::vector<std::function<bool(GameObject&)>> childrenMade_;
    void ChildrenMade(GameObject& object);
    bool outOfOrder_ = false; // a pass list has behaviours to move to their places
    // First runs due, in the order they were queued; null where one was removed meanwhile.
    std::vector<Behaviour*> pendingStarts_;
    bool runningStarts_ = false;
    std::vector<Ref<GameObject>> removeQueue_;
    std::vector<Ref<Component>> componentRemoveQueue_;
    std::vector<GameObject*> deferred_; // made while constructing
    Scheduler scheduler_;
    int constructing_ = 0;
    int passDepth_ = 0; // > 0 while a pass walks the behaviour list
    World* previous_ = nullptr;
};

} // namespace engine
