#include "engine/platform/EventPump.h"

namespace engine {
namespace {

// Without a window nothing sends events: input comes from scripts and the pilot, and the run
// ends by its own limits or the game's quit request.
class EventPumpHeadless final : public EventPump {
public:
    void Poll(const PlatformEvents&) override {}
};

} // namespace

std::unique_ptr<EventPump> EventPump::Headless() {
    return std::make_unique<EventPumpHeadless>();
}

} // namespace engine
