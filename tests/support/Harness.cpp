#include "support/Harness.h"

#include "engine/core/Log.h"
#include "engine/Systems.h"
#include "game/GameClasses.h"

#include <cmath>

namespace testsupport {

Harness::Harness() {
    game::RegisterGameClasses();
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    engine_ = std::make_unique<engine::Engine>();
    engine::InstallSystems(*engine_, engine::SystemOptions{});
}

Harness::~Harness() {
    engine_.reset();
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
}

bool Harness::LoadScene(std::string_view name) {
    const auto index = engine_->scenes().IndexOf(name);
    return index && engine_->scenes().LoadNow(*index);
}

bool Harness::LoadText(std::string_view json, std::string_view name) {
    return engine_->scenes().LoadText(name, json);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Frame(frameSeconds);
}

void Harness::StepSeconds(float seconds) {
    Step(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)));
}

const std::vector<std::string>& Harness::Logs() const { return engine::Log::Captured(); }
bool Harness::Logged(std::string_view fragment) const { return engine::Log::CapturedContains(fragment); }

} // namespace testsupport
