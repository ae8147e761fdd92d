// Routine: timed sequences as C++20 coroutines, and the scheduler that resumes them.
//
//   Routine Blink() { co_await wait(0.5f); light.SetActive(false); }
//   StartRoutine(Blink());
//
// `wait(seconds)` counts scaled game time (it stands still while the time scale is 0);
// `until(predicate)` polls once a frame; `nextFrame()` waits one frame. A routine never resumes in
// the frame it began waiting. Waiting routines sit in a timer queue, so routines that are not due
// cost nothing per frame.
// Depends on: Object.
#pragma once

#include "engine/core/Compat.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Behaviour;
class FramePool;
using RoutineId = uint64_t;

class Routine {
public:
    struct promise_type {
        RoutineId id = 0;
        Routine get_return_object() {
            return Routine(compat::coroutine_handle<promise_type>::from_promise(*this));
        }
        compat::suspend_always initial_suspend() noexcept { return {}; }
        compat::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the current scheduler's pool, packed together away from the objects.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size);
    };
    using Handle = compat::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) {
    return WaitSeconds{seconds};
}
inline WaitUntil until(std::function<bool()> predicate) {
    return WaitUntil{std::move(predicate)};
}
inline WaitSeconds nextFrame() {
    return WaitSeconds{0.0f};
}

// Runs routines, delayed operation calls and delayed removals. One per world.
class Scheduler {
public:
    ~Scheduler();

    RoutineId Start(Routine routine, Behaviour& owner);
    void Stop(RoutineId id);
    void StopOwnedBy(const Behaviour& owner);
    bool IsRunning(RoutineId id) const { return entries_.count(id) != 0; }
    size_t RoutineCount() const { return entries_.size(); }

    // Delayed calls of an operation by name (the behaviour must still exist when due).
    void Invoke(Behaviour& target, std::string operation, double due);
    void CancelInvoke(const Behaviour& target, std::string_view operation); // empty: all
    bool IsInvoking(const Behaviour& target, std::string_view operation) const;
    // Removal of an object once `due` is reached.
    void DestroyLater(ObjectId object, double due);

    // Frame step: resume the routines that are due, polling `until` conditions.
    void ResumeDue(double now, int64_t frame);
    // Frame step: run the delayed calls and delayed removals that are due.
    void RunDueCalls(double now, int64_t frame);

    // Drops everything (used when a world is torn down).
    void Clear();

    static Scheduler* Current();
    static void SetCurrent(Scheduler* scheduler);

    // Used by the awaitables.
    void SleepUntil(RoutineId id, double due);
    void PollUntil(RoutineId id, std::function<bool()> predicate);

private:
    struct Entry {
        Routine::Handle handle;
        ObjectId owner;
        bool cancelled = false;
        bool running = false;
    };
    struct Timer {
        double due;
        uint64_t seq;
        int64_t frame; // frame in which the wait began
        RoutineId id;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    struct Poller {
        RoutineId id;
        int64_t frame;
        std::function<bool()> predicate;
    };
    struct Call {
        double due;
        int64_t frame;
        ObjectId target;
        std::string operation; // empty: remove the target object
    };
    using DueKey = std::pair<double, uint64_t>; // (due, sequence): ties keep call order

    friend struct Routine::promise_type;
    FramePool& Pool();

    void Resume(RoutineId id);
    void Erase(RoutineId id);

    // The per-routine bookkeeping comes from a pool of its own, so that starting routines on
    // many objects does not scatter small blocks between the objects.
    compat::PoolResource bookkeeping_;
    compat::PoolMap<RoutineId, Entry> entries_{&bookkeeping_};
    compat::PoolMap<uint32_t, compat::PoolVector<RoutineId>> byOwner_{&bookkeeping_};
    std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> timers_;
    std::vector<Poller> pollers_;
    std::unordered_map<uint64_t, Call> calls_; // by sequence; cancelling erases here
    std::unordered_map<uint32_t, std::vector<uint64_t>> callsByTarget_; // object slot -> sequences
    void AddCall(uint64_t seq, Call call);
    void ForgetCall(uint64_t seq, const Call& call);
    std::priority_queue<DueKey, std::vector<DueKey>, std::greater<DueKey>> callQueue_;
    RoutineId nextId_ = 1;
    uint64_t seq_ = 0;
    FramePool* pool_ = nullptr; // made at the first routine; outlives us while frames are out
};

} // namespace engine
