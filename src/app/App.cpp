#include "app/App.h"

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/Systems.h"
#include "game/GameClasses.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace app {
namespace {

bool ShouldStop(const engine::Engine& engine, const Options& o, long long frames) {
    if (engine.quitRequested()) return true;
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && engine::Time::Now() + 1e-9 >= *o.seconds) return true;
    return false;
}

int RunHeadless(engine::Engine& engine, const Options& o) {
    using Clock = std::chrono::steady_clock;
    const auto frameLength = std::chrono::duration<double>(o.fixedDt);
    auto next = Clock::now();
    long long frames = 0;
    while (!ShouldStop(engine, o, frames)) {
        engine.Frame(static_cast<float>(o.fixedDt));
        ++frames;
        if (o.realtime) {
            next += std::chrono::duration_cast<Clock::duration>(frameLength);
            std::this_thread::sleep_until(next);
        }
    }
    return engine.exitStatus();
}

} // namespace

int Run(const std::vector<std::string>& args) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "shardwick: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (!o.logFile.empty() && !engine::Log::OpenFile(o.logFile)) {
        std::fprintf(stderr, "shardwick: cannot open log file %s\n", o.logFile.c_str());
        return 2;
    }
    if (o.seed) engine::Random::Seed(*o.seed);

    game::RegisterGameClasses();
    engine::Engine engine;
    engine::SystemOptions systems;
    systems.headless = true; // the window arrives with the renderer
    engine::InstallSystems(engine, systems);
    if (!engine.scenes().LoadNow(0)) return engine.exitStatus();
    return RunHeadless(engine, o);
}

} // namespace app
