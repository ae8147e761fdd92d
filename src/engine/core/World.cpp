#include "engine/core/World.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {
// The innermost living world. It is a plain pointer without locking, so worlds must be made and
// ended on one thread.
World* g_world = nullptr;

// Depth-first over active objects in scene order; stops when `fn` returns true.
template <class Fn>
bool ForEachActive(const std::vector<std::unique_ptr<GameObject>>& list, Fn& fn) {
    for (const auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (fn(*o) || ForEachActive(o->children(), fn)) return true;
    }
    return false;
}

// Runs a callable when the scope ends, including when an exception passes through.
template <class Fn> struct AtExit {
    Fn fn;
    ~AtExit() { fn(); }
};
template <class Fn> AtExit(Fn) -> AtExit<Fn>;
} // namespace

// Worlds nest like a stack: each remembers the one it displaced, so they must be destroyed in the
// reverse order of their creation.
World::World() : previous_(g_world) {
    g_world = this;
    Scheduler::SetCurrent(&scheduler_);
}

World::~World() {
    // Objects go while this world is still current, so their OnDisable and OnDestroy hooks can
    // still reach it and its scheduler. Taking the last root each time also copes with roots that
    // hooks add or remove.
    while (!roots_.empty())
        RemoveNow(*roots_.back());
    scheduler_.Clear();
    g_world = previous_;
    Scheduler::SetCurrent(previous_ ? &previous_->scheduler_ : nullptr);
}

World* World::Current() {
    return g_world;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    // Attached before it wakes, because Refresh reads the parent's active flag.
    Attach(std::move(object), parent);
    if (constructing_ > 0) {
        deferred_.push_back(raw);
    } else {
        raw->born_ = true;
        Refresh(*raw);
    }
    return raw;
}

void World::BeginConstruction() {
    ++constructing_;
}

void World::EndConstruction() {
    assert(constructing_ > 0);
    // Calls nest; only the outermost one wakes the batch.
    if (--constructing_ > 0) return;
    std::vector<GameObject*> batch;
    // Swapped out first, so that objects a hook builds in a new construction form their own batch
    // and do not alter the one being walked.
    batch.swap(deferred_);
    // Settle every active flag of the batch before any hook runs, so that an Awake or OnEnable
    // early in the batch finds objects that come later in it. Parents precede their children.
    for (GameObject* o : batch) {
        o->born_ = true;
        o->activeInHierarchy_ = o->activeSelf_ && (!o->parent_ || o->parent_->activeInHierarchy_);
    }
    for (GameObject* o : batch)
        Refresh(*o);
}

void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    if (parent && parent->deferred_) parent->MakeDeferredChildren(); // they come first
    object->parent_ = parent;
    auto& list = parent ? parent->children_ : roots_;
    list.push_back(std::move(object));
}

// Hands ownership to the caller and keeps the order of the remaining siblings. Dropping the result
// frees the object and its children.
std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : roots_;
    // From the back: what goes is mostly what came last (bullets, effects, teardown), and the
    // elements after it are the ones that have to shift.
    auto rit =
        std::find_if(list.rbegin(), list.rend(), [&](const auto& p) { return p.get() == &object; });
    assert(rit != list.rend());
    // A reverse iterator's base lies one past the element it refers to, hence the step back.
    auto it = std::prev(rit.base());
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}

unsigned long long World::NextOrder() {
    if (orderCursor_) return ++*orderCursor_;
    return nextOrder_ += kOrderRoom;
}

void World::BuildInOrder(unsigned long long order, const std::function<void()>& build) {
    unsigned long long* outer = orderCursor_;
    orderCursor_ = &order;
    try {
        build();
    } catch (...) {
        orderCursor_ = outer;
        throw;
    }
    orderCursor_ = outer;
}

void World::WhenChildrenMade(std::function<bool(GameObject&)> made) {
    childrenMade_.push_back(std::move(made));
}

void World::ChildrenMade(GameObject& object) {
    const Ref<GameObject> alive(&object);
    std::vector<std::function<bool(GameObject&)>> calls;
    calls.swap(childrenMade_);
    for (size_t i = 0; i < calls.size(); ++i)
        if (!alive.Alive() || calls[i](object)) childrenMade_.push_back(std::move(calls[i]));
}

void World::AddBehaviour(Behaviour& behaviour) {
    ++behaviourCount_;
    behaviour.order_ = NextOrder();
    for (int pass = 0; pass < 3; ++pass) {
        if (!(behaviour.hooks_ & (1u << pass))) continue;
        auto& list = passes_[pass];
        // Behind its place in scene order: moved there before the next pass runs.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (*it) {
                if ((*it)->order_ > behaviour.order_) outOfOrder_ = true;
                break;
            }
        behaviour.passIndex_[pass] = list.size();
        list.push_back(&behaviour);
    }
}

void World::Refresh(GameObject& object) {
    if (!object.born_) return;
    const bool was = object.activeInHierarchy_;
    const bool now = object.activeSelf_ && (!object.parent_ || object.parent_->activeInHierarchy_);
    object.activeInHierarchy_ = now;
    if (was && !now)
        for (const auto& c : object.components_)
            if (Behaviour* b = c->behaviour_) scheduler_.StopOwnedBy(*b);
    // Hooks may add components or children; walk by index and re-read sizes.
    for (size_t i = 0; i < object.components_.size(); ++i)
        RefreshComponent(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i)
        Refresh(*object.children_[i]);
}

void World::RefreshComponent(Component& c) {
    GameObject& go = *c.owner_;
    if (!go.born_) return;
    if (go.activeInHierarchy_ && !c.awoken_ && !c.removed_) {
        c.awoken_ = true;
        c.Awake();
    }
    const bool shouldLive = go.activeInHierarchy_ && c.enabled_ && !c.removed_;
    if (shouldLive && !c.live_) {
        c.live_ = true;
        c.OnEnable();
        if (Behaviour* b = c.behaviour_; b && !b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            b->startIndex_ = pendingStarts_.size();
            pendingStarts_.push_back(b);
        }
    } else if (!shouldLive && c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
}

void World::Destroy(GameObject& object) {
    // The flag keeps an object from being queued twice, and also ignores requests for one that is
    // already being retired.
    if (object.removing_) return;
    object.removing_ = true;
    removeQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
    if (component.removed_) return;
    // The same component may be queued more than once; after the first removal the later Refs
    // yield null and are skipped.
    componentRemoveQueue_.emplace_back(&component);
}

void World::Destroy(GameObject& object, float seconds) {
    if (seconds <= 0.0f) {
        Destroy(object);
        return;
    }
    // Scheduled by id, not by pointer, since the object may be gone by then. At scaled time 10, a
    // delay of 2.5 falls due at 12.5.
    scheduler_.DestroyLater(object.Id(), Time::Now() + seconds);
}

void World::DestroyImmediate(GameObject& object) {
    RemoveNow(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // RemoveSceneObjects checks survives_ on roots only, so a child would still go with its
    // parent.
    if (object.parent_) object.SetParent(nullptr);
    object.survives_ = true;
}

void World::RetireComponent(Component& c) {
    Behaviour* const behaviour = c.behaviour_;
    if (behaviour) {
        scheduler_.StopOwnedBy(*behaviour);
        scheduler_.CancelInvoke(*behaviour, {});
    }
    if (c.live_) {
        c.live_ = false;
        c.OnDisable();
    }
    if (c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    if (Behaviour* b = behaviour) {
        if (b->startQueued_ && b->startIndex_ < pendingStarts_.size() &&
            pendingStarts_[b->startIndex_] == b)
            pendingStarts_[b->startIndex_] = nullptr;
        b->startQueued_ = false;
        bool listed = false;
        for (int pass = 0; pass < 3; ++pass) {
            auto& list = passes_[pass];
            const size_t i = b->passIndex_[pass];
            if (i < list.size() && list[i] == b) {
                list[i] = nullptr;
                listed = true;
            }
        }
        if (listed) ++freeBehaviourSlots_;
        if (behaviourCount_ > 0) --behaviourCount_;
    }
}

// Parents retire before their children. The object stays allocated and attached, and the caller
// frees it.
void World::RetireSubtree(GameObject& object) {
    if (!object.born_) std::erase(deferred_, &object); // a batch abandoned before it woke
    object.removing_ = true;
    object.activeInHierarchy_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i)
        RetireComponent(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i)
        RetireSubtree(*object.children_[i]);
}

void World::RemoveNow(GameObject& object) {
    const Ref<GameObject> ref(&object);
    RetireSubtree(object);
    if (!ref.Alive()) return; // a hook removed it already
    // Taken out of its list before it is freed, so the list no longer holds it while its
    // destructor runs.
    std::unique_ptr<GameObject> owned = Detach(object);
    owned.reset();
}

void World::FlushRemovals() {
    // OnDisable and OnDestroy hooks may queue further removals, so this repeats until both queues
    // are empty. Each queue is swapped out before its walk because a hook may append to it.
    while (!removeQueue_.empty() || !componentRemoveQueue_.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(removeQueue_);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.Get()) RemoveNow(*o);
        std::vector<Ref<Component>> components;
        components.swap(componentRemoveQueue_);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            RetireComponent(*c);
            c->removed_ = true;
            auto& list = c->owner_->components_;
            std::erase_if(list, [&](const auto& p) { return p.get() == c; });
        }
    }
    // Compacts only once the gaps are worth a full sweep: with 400 behaviours left it takes 101
    // freed ones, with 100 left it takes 65.
    if (passDepth_ == 0 && freeBehaviourSlots_ > 64 && freeBehaviourSlots_ > behaviourCount_ / 4)
        CompactBehaviours();
}

void World::CompactBehaviours() {
    for (int pass = 0; pass < 3; ++pass) {
        auto& list = passes_[pass];
        std::erase(list, nullptr);
        if (outOfOrder_)
            std::stable_sort(list.begin(), list.end(), [](const Behaviour* a, const Behaviour* b) {
                return a->order_ < b->order_;
            });
        for (size_t i = 0; i < list.size(); ++i)
            list[i]->passIndex_[pass] = i;
    }
    freeBehaviourSlots_ = 0;
    outOfOrder_ = false;
}

void World::RemoveSceneObjects() {
    std::vector<Ref<GameObject>> doomed;
    for (const auto& root : roots_)
        if (!root->survives_) doomed.emplace_back(root.get());
    // Every hook runs first, in scene order, as one object after another would; then the roots
    // leave the list in one sweep (one by one, each would shift all the roots behind it).
    for (const Ref<GameObject>& ref : doomed)
        if (GameObject* o = ref.Get()) RetireSubtree(*o);
    std::vector<GameObject*> sweep;
    sweep.reserve(doomed.size());
    for (const Ref<GameObject>& ref : doomed) {
        GameObject* o = ref.Get();
        if (!o) continue; // a hook removed it already
        if (o->parent_)
            Detach(*o).reset(); // a hook moved it under another object
        else
            sweep.push_back(o);
    }
    for (GameObject* o : sweep)
        o->swept_ = true;
    std::vector<std::unique_ptr<GameObject>> gone;
    gone.reserve(sweep.size());
    std::erase_if(roots_, [&](std::unique_ptr<GameObject>& root) {
        if (!root->swept_) return false;
        root->parent_ = nullptr;
        gone.push_back(std::move(root));
        return true;
    });
    gone.clear();
    if (passDepth_ == 0) CompactBehaviours();
}

void World::RunPass(void (Behaviour::*hook)(), int pass, const char* hookName) {
    if (outOfOrder_ && passDepth_ == 0) CompactBehaviours();
    struct Depth {
        int& d;
        explicit Depth(int& depth) : d(depth) { ++d; }
        ~Depth() { --d; }
    } depth(passDepth_);
    const std::vector<Behaviour*>& list = passes_[pass];
    const size_t n = list.size(); // behaviours made during the pass wait for the next
    constexpr size_t kAhead = 8;  // behaviours lie wherever their objects were made: ask early
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n && list[i + kAhead]) __builtin_prefetch(list[i + kAhead]);
        Behaviour* b = list[i];
        if (!b || !b->live_ || !b->started_) continue;
        try {
            (b->*hook)();
        } catch (const std::exception& e) {
            ReportError(*b, hookName, e.what());
        }
    }
}

void World::ReportError(const Behaviour& b, const char* hook, const char* what) {
    const ClassInfo* info = b.Class();
    Log::Warn(logtag::kFrame, std::string(info ? info->name : "behaviour") + "." + hook + " on \"" +
                                  b.name() + "\": " + what);
}

void World::RunStarts() {
    // A Start that leads back here must not begin a second walk; the outer one picks up whatever
    // was added.
    if (runningStarts_) return;
    runningStarts_ = true;
    // Walked by index: first runs queued by a Start join the end and run in this same pass.
    // Whatever ends the walk early (an error that is not an exception of ours), the first runs
    // not yet made stay queued for the next frame.
    size_t next = 0;
    const AtExit done{[&] {
        if (next >= pendingStarts_.size()) {
            pendingStarts_.clear();
        } else {
            // If the third of ten starts ends the walk, next is 3: three entries go, and the seven
            // left are renumbered 0 to 6 so that RetireComponent still finds them.
            pendingStarts_.erase(pendingStarts_.begin(),
                                 pendingStarts_.begin() + static_cast<std::ptrdiff_t>(next));
            for (size_t i = 0; i < pendingStarts_.size(); ++i)
                if (pendingStarts_[i]) pendingStarts_[i]->startIndex_ = i;
        }
        runningStarts_ = false;
    }};
    constexpr size_t kAhead = 8;
    while (next < pendingStarts_.size()) {
        if (next + kAhead < pendingStarts_.size() && pendingStarts_[next + kAhead])
            __builtin_prefetch(pendingStarts_[next + kAhead]);
        Behaviour* b = pendingStarts_[next++];
        if (!b) continue;
        b->startQueued_ = false; // from here on its removal leaves the queue alone
        // One disabled before its turn is dropped with started_ still false, so its next OnEnable
        // queues it again.
        if (b->started_ || !b->live_) continue;
        // Set even when there is no Start hook, because RunPass requires it, and set before the
        // call so that a Start that throws is not tried again.
        b->started_ = true;
        if (!(b->hooks_ & Behaviour::kStart)) continue;
        try {
            b->Start();
        } catch (const std::exception& e) {
            ReportError(*b, "Start", e.what());
        }
    }
}

void World::RunUpdates() {
    RunPass(&Behaviour::Update, 0, "Update");
}

void World::RunLateUpdates() {
    RunPass(&Behaviour::LateUpdate, 1, "LateUpdate");
}

void World::RunOnGUI() {
    RunPass(&Behaviour::OnGUI, 2, "OnGUI");
}

void World::SendTriggerEnter(GameObject& object, Collider& other) {
    if (!object.activeInHierarchy_) return;
    const Ref<GameObject> ref(&object);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Behaviour* b = object.components_[i]->behaviour_;
        if (b && b->live_) b->OnTriggerEnter(other);
        if (!ref.Alive()) return;
    }
}

GameObject* World::FindRoot(std::string_view name) const {
    for (const auto& root : roots_)
        if (root->name() == name) return root.get();
    return nullptr;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    const size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view first = nameOrPath.substr(0, slash);
        // For "Player/Main Camera", each active root named "Player" is tried in turn, so one
        // without the child does not hide a later one that has it.
        for (const auto& root : roots_) {
            if (root->name() != first || !root->activeInHierarchy()) continue;
            GameObject* found = root->FindChild(nameOrPath.substr(slash + 1));
            if (found && found->activeInHierarchy()) return found;
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    auto match = [&](GameObject& o) {
        if (o.name() != nameOrPath) return false;
        found = &o;
        return true;
    };
    // Without a slash the name may match at any depth; a parent is tested before its children, and
    // inactive subtrees are skipped whole.
    ForEachActive(roots_, match);
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    auto match = [&](GameObject& o) {
        if (o.tag() != tag) return false;
        found = &o;
        return true;
    };
    ForEachActive(roots_, match);
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto collect = [&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        // Returning false keeps the walk going, so all matches are gathered in scene order.
        return false;
    };
    ForEachActive(roots_, collect);
    return out;
}

} // namespace engine
