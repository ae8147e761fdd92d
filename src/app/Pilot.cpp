#include "app/Pilot.h"

#include "app/LineOfFire.h"
#include "app/SceneLookup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "level/GampPlayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "targets/ScoreCollectin.h"
#include "weapon/PlayerTendency.h"
#include "weapon/Touch_ScreenMove.h"
#include "weapon/Weapons.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace app {
namespace {

std::string TrimText(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The vertical field of view the player sees through now (a scope narrows it), degrees.
float FieldOfViewOf(const AimRig& rig) {
    const engine::Camera* camera =
        rig.view() ? rig.view()->gameObject().GetComponent<engine::Camera>() : nullptr;
    return camera ? camera->fieldOfView : 60.0f;
}

} // namespace

Pilot::Pilot(PilotOptions options, LevelStarter startLevel, std::FILE* out)
    : options_(options), startLevel_(std::move(startLevel)), out_(out), pace_(options.pace) {}

int Pilot::finishedCount() const {
    return static_cast<int>(std::count_if(results_.begin(), results_.end(),
                                          [](const LevelResult& r) { return r.finished; }));
}

int Pilot::requested() const {
    return (options_.lastLevel - options_.firstLevel + 1) * std::max(1, options_.rounds);
}

int Pilot::exitStatus() const {
    return finishedCount() == requested() ? 0 : 1;
}

void Pilot::Enter(State state) {
    state_ = state;
    framesInState_ = 0;
    stateSince_ = engine::Time::unscaledTime();
    stateSinceWall_ = std::chrono::steady_clock::now();
    lastFrameWall_.reset();
}

void Pilot::SceneLoaded(const std::string& name) {
    if (name == "GamePlay") level_.sceneLoaded = true;
    route_.SceneLoaded(name);
}

void Pilot::Fresh(int level, PilotLevel::Way way) {
    level_ = PilotLevel{};
    level_.level = level;
    pace_.StartLevel(level);
    level_.since = engine::Time::unscaledTime();
    level_.way = way;
}

void Pilot::StartThroughMenus(int level, bool menuShowing) {
    Fresh(level, PilotLevel::Way::Menus);
    route_.Begin(level, options_.weapon, menuShowing);
    Enter(State::Menus);
}

void Pilot::StartWithButton(const engine::World& world, int level,
                            const engine::Button& nextButton) {
    Fresh(level, PilotLevel::Way::NextButton);
    Tap(world, nextButton);
    Enter(State::Loading);
}

void Pilot::StartDirectly(int level) {
    Fresh(level, PilotLevel::Way::Direct);
    startLevel_(level);
    Enter(State::Loading);
}

bool Pilot::Tap(const engine::World& world, const engine::Button& button) {
    const std::optional<glm::vec2> at = PressPointOf(world, button);
    if (at) driver_.Tap(*at);
    return at.has_value();
}

void Pilot::BeginFrame() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || state_ == State::Done) return;
    engine::World& world = engine->world();
    const double now = engine::Time::unscaledTime();
    // While an advert covers the screen the pilot's state stands still: its frames do not count.
    if (HandleAdvert(world)) {
        driver_.Step(now);
        return;
    }
    ++framesInState_;
    switch (state_) {
    case State::GameStart:
        // The first frame of the main menu runs the game start (rule tables, stored level).
        if (framesInState_ < 2) break;
        menus_ = world.FindRoot("MainMneuCanv") != nullptr;
        if (menus_)
            StartThroughMenus(options_.firstLevel, true);
        else
            StartDirectly(options_.firstLevel);
        break;
    case State::Menus:
        StepMenus(world);
        break;
    case State::Loading:
        StepLoading(world);
        break;
    case State::Intro:
        StepIntro(world);
        break;
    case State::Zoom:
        StepZoom(world);
        break;
    case State::Play:
        StepPlay(world);
        break;
    case State::Result:
        StepResult(world);
        break;
    case State::Done:
        break;
    }
    if ((state_ == State::Intro || state_ == State::Zoom || state_ == State::Play) &&
        now - level_.since > levelTimeout) {
        LevelResult r;
        r.level = level_.level;
        r.reason = "no result after " + std::to_string(static_cast<int>(levelTimeout)) + " s";
        Report(r);
        NextLevel(world, false);
    }
    driver_.Step(now);
}

bool Pilot::HandleAdvert(engine::World& world) {
    // A full-screen advert takes every touch until it is closed, as it is for a player.
    const engine::Button* close = FindActiveButton(world, "btnAdClose");
    if (!close) return false;
    if (!driver_.busy()) Tap(world, *close);
    return true;
}

void Pilot::StepMenus(engine::World& world) {
    switch (route_.Step(world, driver_, engine::Time::unscaledTime())) {
    case MenuRoute::Status::Walking:
        return;
    case MenuRoute::Status::Chosen:
        Enter(State::Loading);
        return;
    case MenuRoute::Status::Locked:
        engine::Log::Warn("pilot", "level " + std::to_string(level_.level) +
                                       " is locked in level selection; starting it directly");
        StartDirectly(level_.level);
        return;
    case MenuRoute::Status::Stuck: {
        LevelResult r;
        r.level = level_.level;
        r.reason = route_.where();
        Report(r);
        Finish();
        return;
    }
    }
}

// A load counted in frames (a headless run) needs no clock: the run stays the same whatever the
// machine's load.
bool Pilot::LoadKeepsToFrames() {
    return engine::SceneManager::Get().backgroundLoadFrames() > 0;
}

void Pilot::KeepToTheClock() {
    // The level's scene is read on a thread of its own, in real time. A headless run's frames
    // would outrun it by minutes of game time on the menu (and spend them there); while it
    // loads, frames keep to the clock as a device's do.
    if (LoadKeepsToFrames()) return;
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(std::max(1e-3f, engine::Time::unscaledDeltaTime())));
    if (lastFrameWall_) std::this_thread::sleep_until(*lastFrameWall_ + frame);
    lastFrameWall_ = Clock::now();
}

void Pilot::StepLoading(engine::World& world) {
    KeepToTheClock();
    const double waited = engine::Time::unscaledTime() - stateSince_;
    if (level_.sceneLoaded) {
        // The next-level button plays the level the result screen made current; should that
        // not be the one wanted, it is chosen the way level selection does.
        if (level_.way == PilotLevel::Way::NextButton &&
            game::GameLoader::CurretnLevel != level_.level) {
            StartDirectly(level_.level);
            return;
        }
        // The level's time limit runs from its scene: a background load can take a while.
        level_.since = engine::Time::unscaledTime();
        Enter(State::Intro);
        return;
    }
    if (level_.way == PilotLevel::Way::NextButton && waited > 2.0) {
        StartDirectly(level_.level);
        return;
    }
    // A scene loads in the background on real time, which a headless run's frames outpace.
    auto wallWaited = [this] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - stateSinceWall_)
            .count();
    };
    if (waited > loadTimeout && (LoadKeepsToFrames() || wallWaited() > loadTimeout)) {
        LevelResult r;
        r.level = level_.level;
        r.reason = "the gameplay scene did not load";
        Report(r);
        Finish();
    }
    (void)world;
}

void Pilot::StepIntro(engine::World& world) {
    if (driver_.busy()) return;
    const double now = engine::Time::unscaledTime();
    // The start message holds the level until it is tapped away.
    if (engine::Button* start = FindButtonBoundTo(world, "StartMsgPanel", "onClickStartGame")) {
        if (level_.startTapped < 0.0 || now - level_.startTapped > 0.5) {
            if (Tap(world, *start)) level_.startTapped = now;
        }
        return;
    }
    const game::Weapon* weapon = game::FindWeapon(options_.weapon);
    Enter(weapon && weapon->hasScope() ? State::Zoom : State::Play);
}

void Pilot::StepZoom(engine::World& world) {
    if (driver_.busy()) return;
    if (!level_.zoomTapped) {
        engine::Button* scope = FindButtonWithBehaviour(world, "Scope_On_Off");
        if (!scope || !scope->pressable()) {
            Enter(State::Play);
            return;
        }
        if (Tap(world, *scope)) level_.zoomTapped = true;
        return;
    }
    // One frame for the press to arrive; the zoom's animation goes on during play.
    Enter(State::Play);
}

bool Pilot::ResultPanelOpen(const engine::World& world) const {
    const engine::GameObject* root = world.FindRoot("CanvasGameOver");
    const engine::GameObject* panel = root ? root->GetChild(0) : nullptr;
    return panel && panel->activeInHierarchy();
}

std::optional<std::pair<engine::GameObject*, BulletAim>> Pilot::ChooseTarget(engine::World& world,
                                                                             const AimRig& rig) {
    const ViewAngles have = rig.angles();
    struct Candidate {
        engine::GameObject* bottle;
        BulletAim aim;
        float turn;
    };
    std::vector<Candidate> candidates;
    const std::vector<engine::GameObject*> bottles = world.FindGameObjectsWithTag("bullet");
    // A bottle missed twice waits until no other is left: a level places no bottle to spare.
    const bool missedToo = std::all_of(bottles.begin(), bottles.end(), [&](engine::GameObject* b) {
        return b->isRemoving() || level_.IsPending(*b) || level_.MissesOf(*b) >= 2;
    });
    for (engine::GameObject* bottle : bottles) {
        if (bottle->isRemoving() || level_.IsPending(*bottle) ||
            (level_.MissesOf(*bottle) >= 2 && !missedToo))
            continue;
        BulletAim aim = AimBulletAt(rig, *level_.ballistics, AimPointOf(*bottle));
        if (!WithinLimits(aim.angles)) continue;
        if (aim.flight.miss > std::max(0.02f, 0.5f * HitRadiusOf(*bottle))) continue;
        candidates.push_back({bottle, std::move(aim), TurnSize(Difference(aim.angles, have))});
    }
    // The quickest to turn to first: gunmen shoot after a while, so speed is safety.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.turn < b.turn; });
    for (Candidate& c : candidates)
        if (CheckLineOfFire(rig, c.aim.angles, &c.aim.flight, c.bottle) == FireCheck::Clear)
            return std::make_pair(c.bottle, std::move(c.aim));
    return std::nullopt;
}

int Pilot::BottlesStillNeeded() const {
    const std::vector<int>& need = game::GameLoader::LevelFinishNeedShoot;
    const int level = game::GameLoader::CurretnLevel;
    if (level < 1 || level > static_cast<int>(need.size())) return 1 << 20; // not known: no limit
    return need[static_cast<size_t>(level - 1)] - game::ScoreCollectin::score;
}

void Pilot::StepPlay(engine::World& world) {
    if (ResultPanelOpen(world)) {
        Enter(State::Result);
        return;
    }
    if (driver_.busy()) return;
    if (level_.cooldownFrames > 0) {
        --level_.cooldownFrames;
        return;
    }
    // Decided: the result panel follows on its own.
    if (game::GameOver::isGameOver || game::GameOver::isLevelFinish) return;
    const std::optional<AimRig> rig = AimRig::Find(world);
    if (!rig) return;
    engine::Button* fire = FindActiveButton(world, "btnshoot");
    if (!fire || !fire->pressable()) return;
    if (!level_.ballistics) {
        const auto* weapon =
            rig->holder() ? rig->holder()->GetComponent<game::PlayerTendency>() : nullptr;
        level_.ballistics = weapon ? Ballistics::ForBullet(weapon->bullet_shot) : Ballistics{};
    }
    if (!level_.WeaponSettled(*rig)) return;
    level_.ForgetBrokenShots();
    // Bullets are few: none is spent while those on their way would finish the level.
    if (static_cast<int>(level_.shots.size()) >= BottlesStillNeeded()) return;

    auto choice = ChooseTarget(world, *rig);
    if (!choice) return;
    auto& [bottle, aim] = *choice;
    const ViewAngles have = rig->angles();
    aim.angles =
        pace_.Aim(*bottle, aim.angles, FieldOfViewOf(*rig), TurnSize(Difference(aim.angles, have)));
    if (TurnSize(Difference(aim.angles, have)) > 0.02f) {
        if (level_.aimedAt.Get() == bottle) {
            ++level_.aimAttempts;
        } else {
            level_.aimedAt = engine::Ref<engine::GameObject>(bottle);
            level_.aimAttempts = 1;
        }
        // The view does not settle where the arithmetic says: leave this bottle for later.
        if (level_.aimAttempts > 4) {
            level_.CountMiss(*bottle);
            level_.aimAttempts = 0;
            return;
        }
        const DragPlan plan =
            PlanTurn(have, aim.angles, engine::Screen::width(), engine::Screen::height(), &world);
        driver_.Drag(plan.from, plan.to, dragSeconds);
        level_.stableFrames = 0;
        return;
    }
    if (!pace_.ReadyToFire(engine::Time::unscaledTime())) return;
    // Aimed with the view as it is now: the last look before the trigger.
    if (CheckLineOfFire(*rig, have, &aim.flight, bottle) != FireCheck::Clear) {
        pace_.AimAgain(engine::Time::unscaledTime());
        return;
    }
    if (!Tap(world, *fire)) return;
    // The press lands two frames on; then the bullet flies.
    const double frame = std::max(1e-3f, engine::Time::unscaledDeltaTime());
    level_.shots.push_back(
        PilotLevel::Shot{engine::Ref<engine::GameObject>(bottle),
                         engine::Time::Now() + aim.flight.seconds + 3.0 * frame + 0.5});
    level_.lastShotAt = engine::Time::unscaledTime();
    pace_.Fired(level_.lastShotAt);
    level_.cooldownFrames = 2;
    level_.aimAttempts = 0;
    level_.stableFrames = 0;
}

void Pilot::Report(const LevelResult& r) {
    results_.push_back(r);
    char line[512];
    const std::string bullets =
        std::to_string(r.bullets) + (r.bullets == 1 ? " bullet" : " bullets");
    if (r.finished)
        std::snprintf(line, sizeof line, "level %d: finished in %.1f s, %s", r.level, r.seconds,
                      bullets.c_str());
    else
        std::snprintf(line, sizeof line, "level %d: lost (%s) after %.1f s, %s", r.level,
                      r.reason.c_str(), r.seconds, bullets.c_str());
    if (out_) {
        std::fprintf(out_, "%s\n", line);
        std::fflush(out_);
    }
}

void Pilot::RecordResult(const engine::World& world) {
    LevelResult r;
    r.level = level_.level;
    // The result screen counts a level as lost whenever the lost flag is up.
    r.finished = game::GameOver::isLevelFinish && !game::GameOver::isGameOver;
    if (!r.finished) {
        r.reason = TrimText(LabelOf(world, "txtresult"));
        if (r.reason.empty()) r.reason = TrimText(game::GameOver::strReason4GameOver);
        if (r.reason.empty()) r.reason = "no reason shown";
    }
    // The referee's countdown stops when the outcome is decided.
    if (const auto* referee = world.FindObjectOfType<game::GameOver>())
        r.seconds = std::clamp(game::GampPlayLoader::timer - referee->tmr, 0.0f,
                               game::GampPlayLoader::timer);
    r.bullets = game::PlayerTendency::playerBulletCount;
    Report(r);
}

void Pilot::StepResult(engine::World& world) {
    if (framesInState_ == 1) RecordResult(world);
    // The result screen may bring an advert up: let it come before reaching for a button.
    if (driver_.busy() || framesInState_ < 10) return;
    NextLevel(world, results_.back().finished);
}

void Pilot::NextLevel(engine::World& world, bool finished) {
    int next = level_.level + 1;
    // The next round starts over from the main menu: the result panel's button leads past the
    // range, or nowhere after the last level.
    bool nextButton = finished;
    if (level_.level >= options_.lastLevel) {
        if (++roundsDone_ >= options_.rounds) {
            Finish();
            return;
        }
        next = options_.firstLevel;
        nextButton = false;
    }
    // After a finish the result panel leads on; after a loss back to the main menu and through
    // the menus, or, without them, the level is started directly.
    if (nextButton)
        if (const engine::Button* button = FindActiveButton(world, "btnnextLevel");
            button && PressPointOf(world, *button)) {
            StartWithButton(world, next, *button);
            return;
        }
    if (menus_)
        if (const engine::Button* menu = FindButtonBoundTo(world, "UIGameOver", "OnClickMainMenu");
            menu && Tap(world, *menu)) {
            StartThroughMenus(next, false);
            return;
        }
    StartDirectly(next);
}

void Pilot::Finish() {
    if (state_ == State::Done) return;
    if (out_) {
        std::fprintf(out_, "pilot: %d of %d levels finished\n", finishedCount(), requested());
        std::fflush(out_);
    }
    driver_.Cancel();
    Enter(State::Done);
    if (engine::Engine* engine = engine::Engine::Current()) engine->RequestQuit(exitStatus());
}

void Pilot::FinishEarly(const std::string& reason) {
    if (state_ == State::Done) return;
    if (state_ != State::GameStart && state_ != State::Result) {
        LevelResult r;
        r.level = level_.level;
        r.reason = reason;
        Report(r);
    }
    Finish();
}

} // namespace app
