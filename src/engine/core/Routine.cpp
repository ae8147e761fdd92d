#include "engine/core/Routine.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define SHARDWICK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SHARDWICK_ASAN 1
#endif
#endif
#if defined(SHARDWICK_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {
Scheduler* g_current = nullptr;

// Under the address sanitizer the pool marks what is not handed out (free frames, the unused
// end of a block) as unreadable, so a routine frame used after it ended is reported as it would
// be on the heap. Elsewhere these do nothing.
void MarkFree(void* p, std::size_t bytes) {
#if defined(SHARDWICK_ASAN)
    ASAN_POISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}
void MarkInUse(void* p, std::size_t bytes) {
#if defined(SHARDWICK_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

// Every frame starts with this: the pool it came from, or null when it came from the heap.
struct alignas(std::max_align_t) FrameHeader {
    FramePool* pool;
    // Header included; Give needs it to find the size class the block was taken from.
    std::size_t size;
};
// The header's alignment makes its size a multiple of that of max_align_t, so the frame behind it
// stays aligned.
constexpr std::size_t kHeader = sizeof(FrameHeader);
} // namespace

// Coroutine frames of one scheduler, carved from large blocks and reused by size (in steps of
// 64 bytes), so that a thousand waiting routines sit together instead of scattered between the
// game objects made at the same time. The scheduler and every frame out hold a share: the pool
// goes when the last of them does. Frames made on another thread come from the heap. A free
// frame keeps the link to the next free one of its size in its first bytes.
class FramePool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kLargest = 2048; // bigger frames come from the heap
    static constexpr std::size_t kBlock = 64 * 1024;

    bool Owns() const { return std::this_thread::get_id() == thread_; }

    void* Take(std::size_t bytes) {
        const std::size_t cls = (bytes + kStep - 1) / kStep;
        const std::size_t size = cls * kStep;
        ++shares_;
        if (void* p = free_[cls]) {
            MarkInUse(p, size);
            free_[cls] = *static_cast<void**>(p);
            return p;
        }
        if (blocks_.empty() || used_ + size > kBlock) {
            blocks_.push_back(std::make_unique<Block>());
            used_ = 0;
        }
        void* p = blocks_.back()->bytes + used_;
        used_ += size;
        MarkInUse(p, size);
        return p;
    }
    void Give(void* p, std::size_t bytes) {
        const std::size_t cls = (bytes + kStep - 1) / kStep;
        *static_cast<void**>(p) = free_[cls];
        free_[cls] = p;
        MarkFree(p, cls * kStep);
        Release();
    }
    void Release() {
        if (--shares_ == 0) delete this;
    }

private:
    struct Block {
        Block() { MarkFree(bytes, kBlock); }
        ~Block() { MarkInUse(bytes, kBlock); } // the heap takes it back whole
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        alignas(std::max_align_t) unsigned char bytes[kBlock];
    };
    std::thread::id thread_ = std::this_thread::get_id();
    std::size_t shares_ = 1; // the scheduler's
    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t used_ = 0;
    // Classes run from 1 to 2048 / 64 = 32, hence the extra element.
    void* free_[kLargest / kStep + 1] = {};
};

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t total = size + kHeader;
    Scheduler* s = Scheduler::Current();
    FramePool* pool = s && total <= FramePool::kLargest ? &s->Pool() : nullptr;
    if (pool && !pool->Owns()) pool = nullptr;
    void* block = pool ? pool->Take(total) : ::operator new(total);
    auto* header = static_cast<FrameHeader*>(block);
    header->pool = pool;
    header->size = total;
    return static_cast<unsigned char*>(block) + kHeader;
}

void Routine::promise_type::operator delete(void* frame, std::size_t) {
    if (!frame) return;
    void* block = static_cast<unsigned char*>(frame) - kHeader;
    const FrameHeader header = *static_cast<FrameHeader*>(block);
    if (header.pool)
        header.pool->Give(block, header.size);
    else
        ::operator delete(block);
}

FramePool& Scheduler::Pool() {
    if (!pool_) pool_ = new FramePool();
    return *pool_;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown to learn its type. Once this handler returns, the coroutine moves to its final
        // suspend, so Resume sees it as done and erases it.
        throw;
    } catch (const std::exception& e) {
        Log::Warn(logtag::kRoutine, std::string("timed sequence stopped by an error: ") + e.what());
    } catch (...) {
        Log::Warn(logtag::kRoutine, "timed sequence stopped by an unknown error");
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    if (Scheduler* s = Scheduler::Current()) s->SleepUntil(h.promise().id, seconds);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    if (Scheduler* s = Scheduler::Current()) s->PollUntil(h.promise().id, std::move(predicate));
}

Scheduler* Scheduler::Current() {
    return g_current;
}
void Scheduler::SetCurrent(Scheduler* scheduler) {
    g_current = scheduler;
}

Scheduler::~Scheduler() {
    Clear();
    if (pool_) pool_->Release();
    if (g_current == this) g_current = nullptr;
}

void Scheduler::Clear() {
    for (auto& [id, entry] : entries_)
        if (!entry.running) entry.handle.destroy();
    entries_.clear();
    byOwner_.clear();
    timers_ = {};
    pollers_.clear();
    calls_.clear();
    callsByTarget_.clear();
    callQueue_ = {};
}

// Returns 0, an id never given out, when the routine is empty or has already ended by the time its
// first run returns.
RoutineId Scheduler::Start(Routine routine, Behaviour& owner) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    const RoutineId id = nextId_++;
    // Set before the first resume, because the awaitables read the id from the promise to file the
    // wait.
    h.promise().id = id;
    entries_.emplace(id, Entry{h, owner.Id()});
    byOwner_[owner.Id().index].push_back(id);
    Resume(id); // runs up to its first wait, as the caller expects
    return IsRunning(id) ? id : 0;
}

void Scheduler::Resume(RoutineId id) {
    auto it = entries_.find(id);
    if (it == entries_.end() || it->second.cancelled) return;
    Routine::Handle h = it->second.handle;
    it->second.running = true;
    h.resume();
    // Looked up again: the routine may have started others, and an insertion can rehash the map
    // and invalidate the iterator.
    it = entries_.find(id);
    // Cleared before Erase, which would otherwise only mark the entry as cancelled.
    it->second.running = false;
    if (h.done() || it->second.cancelled) Erase(id);
}

void Scheduler::Erase(RoutineId id) {
    auto it = entries_.find(id);
    if (it == entries_.end()) return;
    if (it->second.running) { // stopping itself: finish once it suspends
        it->second.cancelled = true;
        return;
    }
    auto owned = byOwner_.find(it->second.owner.index);
    if (owned != byOwner_.end()) {
        std::erase(owned->second, id);
        if (owned->second.empty()) byOwner_.erase(owned);
    }
    it->second.handle.destroy();
    entries_.erase(it);
}

void Scheduler::Stop(RoutineId id) {
    Erase(id);
}

void Scheduler::StopOwnedBy(const Behaviour& owner) {
    auto owned = byOwner_.find(owner.Id().index);
    if (owned == byOwner_.end()) return;
    // A copy, because Erase removes ids from this list and drops the list once it is empty.
    const std::vector<RoutineId> ids(owned->second.begin(), owned->second.end());
    for (RoutineId id : ids)
        Erase(id);
}

void Scheduler::SleepUntil(RoutineId id, double seconds) {
    const double now = Time::Now();
    // Takes a length and turns it into a due time: 0.5 at time 10 is due at 10.5. nextFrame()
    // passes 0, so only the frame number holds it back.
    timers_.push(Timer{now + seconds, seq_++, Time::frameCount(), id});
}

void Scheduler::PollUntil(RoutineId id, std::function<bool()> predicate) {
    pollers_.push_back(Poller{id, Time::frameCount(), std::move(predicate)});
}

void Scheduler::ResumeDue(double now, int64_t frame) {
    // Timers first, in due order; a routine woken here that waits again lands in a later frame.
    std::vector<RoutineId> due;
    while (!timers_.empty() && timers_.top().due <= now && timers_.top().frame < frame) {
        due.push_back(timers_.top().id);
        timers_.pop();
    }
    // Resumed only after the queue has been read, since a routine may push a new timer. An id
    // stopped by an earlier routine in this list is ignored by Resume.
    for (RoutineId id : due)
        Resume(id);

    if (pollers_.empty()) return;
    std::vector<Poller> polling;
    // Taken out first, because predicates and resumed routines can add pollers while this loop
    // runs.
    polling.swap(pollers_);
    for (Poller& p : polling) {
        // Stop leaves the poller in place; it is dropped here.
        if (!IsRunning(p.id)) continue;
        if (p.frame < frame && p.predicate()) {
            Resume(p.id);
        } else {
            pollers_.push_back(std::move(p));
        }
    }
}

// calls_ decides whether a call still stands; the queue may hold sequence numbers whose call was
// cancelled, and RunDueCalls discards those.
void Scheduler::AddCall(uint64_t seq, Call call) {
    callsByTarget_[call.target.index].push_back(seq);
    callQueue_.push({call.due, seq});
    calls_.emplace(seq, std::move(call));
}

void Scheduler::ForgetCall(uint64_t seq, const Call& call) {
    auto it = callsByTarget_.find(call.target.index);
    if (it == callsByTarget_.end()) return;
    std::erase(it->second, seq);
    if (it->second.empty()) callsByTarget_.erase(it);
}

void Scheduler::Invoke(Behaviour& target, std::string operation, double due) {
    AddCall(seq_++, Call{due, Time::frameCount(), target.Id(), std::move(operation)});
}

void Scheduler::DestroyLater(ObjectId object, double due) {
    AddCall(seq_++, Call{due, Time::frameCount(), object, {}});
}

void Scheduler::CancelInvoke(const Behaviour& target, std::string_view operation) {
    auto it = callsByTarget_.find(target.Id().index);
    if (it == callsByTarget_.end()) return;
    std::erase_if(it->second, [&](uint64_t seq) {
        auto call = calls_.find(seq);
        if (call == calls_.end()) return true;
        const Call& c = call->second;
        // The full id is compared because the list is keyed by slot alone, and an earlier object
        // in that slot may have left calls behind. Delayed removals have no operation name, so
        // they never match, even when cancelling all.
        const bool match = c.target == target.Id() && !c.operation.empty() &&
                           (operation.empty() || c.operation == operation);
        if (match) calls_.erase(call);
        return match;
    });
    if (it->second.empty()) callsByTarget_.erase(it);
}

bool Scheduler::IsInvoking(const Behaviour& target, std::string_view operation) const {
    auto it = callsByTarget_.find(target.Id().index);
    if (it == callsByTarget_.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](uint64_t seq) {
        auto call = calls_.find(seq);
        return call != calls_.end() && call->second.target == target.Id() &&
               !call->second.operation.empty() &&
               (operation.empty() || call->second.operation == operation);
    });
}

void Scheduler::RunDueCalls(double now, int64_t frame) {
    while (!callQueue_.empty() && callQueue_.top().first <= now) {
        const uint64_t seq = callQueue_.top().second;
        auto it = calls_.find(seq);
        if (it == calls_.end()) { // cancelled
            callQueue_.pop();
            continue;
        }
        // Stops the whole pass, leaving this call at the head of the queue for a later frame.
        if (it->second.frame >= frame) break; // never in the frame it was scheduled
        callQueue_.pop();
        // Taken out of the bookkeeping before it runs, since the operation may invoke or cancel
        // calls itself and change these maps.
        Call call = std::move(it->second);
        calls_.erase(it);
        ForgetCall(seq, call);
        Object* target = Object::Lookup(call.target);
        if (!target) continue;
        if (call.operation.empty()) {
            if (auto* go = dynamic_cast<GameObject*>(target))
                World::Current()->Destroy(*go);
            else if (auto* c = dynamic_cast<Component*>(target))
                World::Current()->Destroy(*c);
            continue;
        }
        // The cast holds because only Invoke stores an operation name, and it takes a Behaviour.
        auto* behaviour = static_cast<Behaviour*>(target);
        const OperationInfo* op = ClassRegistry::FindOperation(*behaviour, call.operation);
        if (op && op->call) op->call(*behaviour);
    }
}

} // namespace engine
