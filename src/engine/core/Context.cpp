#include "engine/core/Context.h"

#include <atomic>

namespace engine {
namespace {
// The frame loop, its behaviours and the web build's page all run on one thread; a background
// scene parse touches no context.
Context* g_current = nullptr;
} // namespace

Context::Context() : previous_(g_current), stacked_(true) {
    g_current = this;
}

Context::Context(Program) {}

Context::~Context() {
    // Slots go before the context stops being current: a state's destructor may still read it.
    sceneSlots_.clear();
    slots_.clear();
    if (!stacked_) return;
    // Usually the innermost; one that ends out of turn is taken out of the chain.
    if (g_current == this) {
        g_current = previous_;
        return;
    }
    for (Context* c = g_current; c; c = c->previous_)
        if (c->previous_ == this) {
            c->previous_ = previous_;
            return;
        }
}

Context& Context::Current() {
    if (g_current) return *g_current;
    static Context program{Program{}};
    return program;
}

std::size_t Context::NewSlotId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

} // namespace engine
