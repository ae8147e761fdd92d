#include "engine/platform/EventPump.h"
#include "engine/platform/StopSignals.h"

namespace engine {
namespace {

// Without a window nothing sends events: input comes from scripts and the pilot, and the run
// ends by its own limits, the game's quit request or a stop signal.
class EventPumpHeadless final : public EventPump {
public:
    void Poll(const PlatformEvents& events) override {
        if (StopSignalled() && events.quit) events.quit();
    }
};

} // namespace

std::unique_ptr<EventPump> EventPump::Headless() {
    return std::make_unique<EventPumpHeadless>();
}

} // namespace engine
