/*
 * Turns SIGTERM and SIGINT into a flag that is polled from ordinary code.
 */
#include "engine/platform/StopSignals.h"

#include <SDL.h>

#include <csignal>

namespace engine {
namespace {

// A handler may safely write this type; volatile makes each poll read it afresh.
volatile std::sig_atomic_t stopSignalled = 0;

extern "C" void OnStopSignal(int) {
    stopSignalled = 1;
}

} // namespace

void InstallStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopSignalled() {
    return stopSignalled != 0;
}

void ClearStopSignal() {
    stopSignalled = 0;
}

} // namespace engine
