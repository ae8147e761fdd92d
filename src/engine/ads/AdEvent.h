// AdEvent: one event of an advert handle, with the handlers subscribed to it. The simulated
// network raises events from the frame loop's input step, so handlers run on the main thread;
// a handler may subscribe, load or show further adverts while it runs.
// Depends on: core/Object (Ref).
#pragma once

#include "engine/core/Object.h"

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void Subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    AdEvent& operator+=(Handler handler) {
        Subscribe(std::move(handler));
        return *this;
    }
    size_t handlerCount() const { return handlers_.size(); }

    // Calls every handler in the order subscribed. A handler added while raising waits for the
    // next time.
    void Raise(Args... args) const {
        const std::vector<Handler> handlers = handlers_;
        for (const Handler& h : handlers)
            if (h) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

// A handler that calls `method` on `owner` while it exists; once the owner is removed the event
// finds nothing to call, as a handle may outlive whoever subscribed to it.
template <class T, class... Args>
std::function<void(Args...)> HandlerOf(T* owner, void (T::*method)(Args...)) {
    return [ref = Ref<T>(owner), method](Args... args) {
        if (T* t = ref.Get()) (t->*method)(args...);
    };
}

} // namespace engine
