#include "app/App.h"

#include "app/InputScript.h"
#include "app/LevelShortcut.h"
#include "app/Options.h"
#include "app/Pilot.h"
#include "app/Windowed.h"
#include "engine/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/EventPump.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/StopSignals.h"
#include "engine/prefs/PrefStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/SceneManager.h"
#include "game/GameClasses.h"
#include "outcome/UIGameOver.h"
#include "progress/PPs.h"
#include "weapon/BulletCam.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace app {
namespace {

// A headless background load, or a request to the network, takes half a second of frames at the
// default frame time, about what a phone takes to read the gameplay scene.
constexpr int kHeadlessLoadFrames = 30;

bool ShouldStop(const engine::Engine& engine, const Options& o, long long frames) {
    if (engine.quitRequested()) return true;
    if (o.frames && frames >= *o.frames) return true;
    // Running time, not game time: a paused screen (time scale 0) does not hold the run.
    if (o.seconds && engine::Time::UnscaledNow() + 1e-9 >= *o.seconds) return true;
    return false;
}

// The frames of a run without a picture. Where the page owns the main loop, one call runs
// frames for up to a display frame's worth of wall time, so that the run goes about as fast
// there as it can; elsewhere one frame a call.
std::function<bool()> HeadlessFrames(engine::Engine& engine, const Options& o) {
    using Clock = std::chrono::steady_clock;
    struct State {
        Clock::time_point next = Clock::now();
        long long frames = 0;
        std::unique_ptr<engine::EventPump> pump = engine::EventPump::Headless();
        engine::PlatformEvents events;
    };
    auto state = std::make_shared<State>();
    state->events.quit = [&engine] { engine.RequestQuit(0); };
    const bool batch = engine::MainLoopOwnedByPage() && !o.realtime;
    return [state, batch, &engine, &o] {
        const auto start = Clock::now();
        const auto frameLength = std::chrono::duration<double>(o.fixedDt);
        do {
            if (ShouldStop(engine, o, state->frames)) return false;
            state->pump->Poll(state->events);
            engine.Frame(static_cast<float>(o.fixedDt));
            ++state->frames;
            // The page paces its own frames; a program sleeps to the next one.
            if (o.realtime && !engine::MainLoopOwnedByPage()) {
                state->next += std::chrono::duration_cast<Clock::duration>(frameLength);
                std::this_thread::sleep_until(state->next);
            }
        } while (batch && Clock::now() - start < std::chrono::milliseconds(12));
        return true;
    };
}

// One run's state, on the heap: where the page owns the main loop, PlayOnce has returned to the
// browser while the run goes on. Members end in reverse order: the frames before the engine.
struct Session {
    explicit Session(const Options& options) : o(options) {}
    Options o;
    engine::Engine engine;
    Pilot* pilot = nullptr;
    std::vector<LevelResult>* results = nullptr;
    std::function<bool()> frames;
};

// After the last frame: the pilot's summary and the run's exit status.
int Finish(Session& s) {
    const int status = s.engine.exitStatus();
    Pilot* pilot = s.pilot;
    if (!pilot) return status;
    const bool early = !pilot->done();
    if (early) pilot->FinishEarly("the run ended first");
    if (s.results) *s.results = pilot->results();
    // Below the summary: how healthy the run was, for long runs that are read by a script.
    std::printf("log: %ld error lines, %ld warning lines\n",
                engine::Log::Count(engine::LogLevel::Error),
                engine::Log::Count(engine::LogLevel::Warning));
    std::fflush(stdout);
    if (early) return status != 0 ? status : pilot->exitStatus();
    return status;
}

Pace PaceOf(const Options& o) {
    Pace pace = Pace::Named(o.pace).value_or(Pace{});
    pace.seed = o.seed.value_or(1);
    return pace;
}

// One run of the game to its end. With the pilot, `results` receives its levels' outcomes.
int PlayOnce(const Options& options, std::optional<Script>& script,
             std::vector<LevelResult>* results) {
    auto session = std::make_shared<Session>(options);
    session->results = results;
    const Options& o = session->o;
    engine::Engine& engine = session->engine;
    engine::SystemOptions systems;
    systems.headless = o.headless;
    systems.windowWidth = o.windowWidth;
    systems.windowHeight = o.windowHeight;
    engine::InstallSystems(engine, systems);
    // Screenshots of a headless run are drawn offscreen: it renders, but opens no window.
    const bool screenshots = !o.screenshotDir.empty() || !o.shotAt.empty();
    if (o.headless && screenshots)
        engine.AddSystem(
            std::make_unique<engine::RenderSystem>(systems.windowWidth, systems.windowHeight));
    engine::RenderSystem* renderer = engine.GetSystem<engine::RenderSystem>();
    if (renderer) {
        // Before the first scene: its objects may read the screen size as they wake.
        std::string error;
        if (!OpenWindow(*renderer, o, error)) {
            if (screenshots) {
                std::fprintf(stderr, "shardwick: cannot save screenshots: %s\n", error.c_str());
                return 4;
            }
            std::fprintf(stderr, "shardwick: cannot render (%s); running headless\n",
                         error.c_str());
            renderer = nullptr;
        }
    }
    // Without a window the screen is --window's size all the same: layouts, taps by position
    // and the safe area are judged against it.
    if (!renderer) engine::Screen::SetSize(o.windowWidth, o.windowHeight);
    // A run that does not keep to the wall clock loads scenes in a fixed number of frames, so
    // that the same seed plays the same however busy the machine is.
    // The network's answers likewise come a fixed number of frames after the request.
    if (o.headless && !o.realtime) {
        engine.scenes().SetBackgroundLoadFrames(kHeadlessLoadFrames);
        if (auto* http = engine.GetSystem<engine::HttpClient>())
            http->SetFramesPerRequest(kHeadlessLoadFrames);
    }
    // Before the first scene, like the window's size: layouts read it as they wake.
    if (o.safeArea)
        engine::Screen::SetSafeArea(engine::Rect{
            static_cast<float>(o.safeArea->x), static_cast<float>(o.safeArea->y),
            static_cast<float>(o.safeArea->width), static_cast<float>(o.safeArea->height)});
    if (o.level) engine.AddSystem(std::make_unique<LevelShortcut>(*o.level));
    // The weapon the next level starts with, as weapon selection leaves it.
    if (o.weapon) game::PPs::sttcSelectedWeaponNumber = *o.weapon;
    // The slow motion is for a person watching; runs that nobody watches stay at full speed.
    game::BulletCam::allowed = o.slowmo || (!o.headless && !o.autoplay);
    // A headless script run with no other end stops once the script has run out.
    if (script)
        engine.AddSystem(std::make_unique<ScriptRunner>(std::move(*script),
                                                        !renderer && !o.frames && !o.seconds));
    Pilot*& pilot = session->pilot;
    if (o.autoplay) {
        // A level the menus cannot reach yet (locked) is started along the --level shortcut's path.
        auto startLevel = [](int level) { LevelShortcut(level).EndFrame(); };
        pilot = static_cast<Pilot*>(&engine.AddSystem(std::make_unique<Pilot>(
            PilotOptions{o.firstLevel, o.lastLevel, o.weapon.value_or(0), o.rounds, PaceOf(o)},
            startLevel)));
    }
    // A run without a picture reports each result panel as a line; so does a page, whose
    // console is its log.
    game::UIGameOver::printResultLines = renderer == nullptr || engine::MainLoopOwnedByPage();
    if (!engine.scenes().LoadNow(0)) return engine.exitStatus();
    session->frames = renderer ? WindowedFrames(engine, *renderer, o) : HeadlessFrames(engine, o);
    return engine::RunMainLoop([session] { return session->frames(); },
                               [session] { return Finish(*session); });
}

// --runs K: the pilot plays K runs, one seed after another, each from a fresh game state; then
// one line per level with the runs that finished it. 0 only if every run finished every level.
int PlayRuns(const Options& base) {
    const unsigned first = base.seed.value_or(1);
    const size_t levels = static_cast<size_t>(base.lastLevel - base.firstLevel + 1);
    std::vector<int> wins(levels, 0), shot(levels, 0);
    int worst = 0;
    std::optional<Script> noScript;
    for (int run = 0; run < base.runs; ++run) {
        Options o = base;
        o.seed = first + static_cast<unsigned>(run);
        engine::Random::Seed(*o.seed);
        game::ResetSharedState();
        std::printf("run %d of %d (seed %u)\n", run + 1, base.runs, *o.seed);
        std::fflush(stdout);
        std::vector<LevelResult> results;
        const int status = PlayOnce(o, noScript, &results);
        if (status > 1) return status; // bad content or settings: every run would say the same
        worst = std::max(worst, status);
        for (const LevelResult& r : results) {
            if (r.level < base.firstLevel || r.level > base.lastLevel) continue;
            const size_t i = static_cast<size_t>(r.level - base.firstLevel);
            wins[i] += r.finished;
            // The referee's reason for a gunman's hit, as the result panel shows it.
            shot[i] += !r.finished && r.reason == "Player Shot";
        }
    }
    std::printf("pilot, %s pace: levels finished in %d runs (seeds %u-%u)\n", base.pace.c_str(),
                base.runs, first, first + static_cast<unsigned>(base.runs) - 1);
    for (size_t i = 0; i < wins.size(); ++i)
        std::printf("level %d: %d of %d finished, shot in %d\n",
                    base.firstLevel + static_cast<int>(i), wins[i], base.runs, shot[i]);
    std::fflush(stdout);
    return worst;
}

} // namespace

int Run(const std::vector<std::string>& args) {
    const ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "shardwick: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("shardwick %s\n", SHARDWICK_VERSION);
        return 0;
    }
    // SIGTERM and SIGINT end the game within a frame, progress saved, status 0.
    engine::InstallStopSignals();
    // The game's files: a missing folder is missing content (exit 3), found before anything runs.
    const engine::AssetFolder assets = engine::FindAssetFolder(o.assetsDir);
    if (!assets) {
        std::fprintf(stderr, "shardwick: %s\n", assets.error.c_str());
        return 3;
    }
    engine::SetAssetRoot(assets.folder);
    // A bad script line is a bad command line: found before anything runs.
    std::optional<Script> script;
    if (!o.scriptFile.empty()) {
        ScriptParse loaded = LoadScript(o.scriptFile);
        if (!loaded.error.empty()) {
            std::fprintf(stderr, "shardwick: %s\n", loaded.error.c_str());
            return 2;
        }
        script = std::move(loaded.script);
    }
    // Only a regular file (or a new one) takes the log: a FIFO, a device or a folder is refused
    // at once, never waited on.
    if (std::string why; !o.logFile.empty() && !engine::Log::OpenFile(o.logFile, &why)) {
        std::fprintf(stderr, "shardwick: cannot open log file %s: %s\n", o.logFile.c_str(),
                     why.c_str());
        return 2;
    }
    if (o.seed) engine::Random::Seed(*o.seed);
    engine::Log::SetVerbose(o.verbose);

    // Bad settings are bad content: the same exit status as a bad scene file. A --config that is
    // no readable file at all (a folder, a FIFO, a device, too large) is a bad command line.
    const auto settings =
        engine::Settings::Open(engine::AssetRoot() + "/settings.default.json", o.configFile);
    if (!settings) {
        engine::Log::Line(engine::LogLevel::Error, "shardwick: " + settings.error);
        return settings.overrideUnreadable ? 2 : 3;
    }
    // A preference file named by the player is taken only when it is one (or is yet to be made).
    if (!o.prefsFile.empty()) {
        if (const std::string refused = engine::PrefStore::RefusalOfGivenPath(o.prefsFile);
            !refused.empty()) {
            std::fprintf(stderr, "shardwick: --prefs: %s; nothing was changed\n", refused.c_str());
            return 2;
        }
    }
    engine::Prefs::Open(o.prefsFile.empty() ? engine::PrefStore::DefaultPath() : o.prefsFile);
    engine::Prefs::Store().SetKeepHighest(game::PPs::IsProgress);

    game::RegisterGameClasses();
    if (o.runs == 1) {
        std::optional<Script>& once = script;
        return PlayOnce(o, once, nullptr);
    }
    return PlayRuns(o);
}

} // namespace app
