#include "app/Pilot.h"
#include "shared/Tags.h"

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
#include "level/GameplayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "targets/ScoreCollection.h"
#include "weapon/PlayerTendency.h"
#include "weapon/TouchScreenMove.h"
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

constexpr float kRadians = 0.017453293f;

// Whether `point` shows on the screen, a little inside its edges, through the view as it is.
bool OnScreen(const AimRig& rig, const glm::vec3& point) {
    if (!rig.view()) return false;
    const engine::Transform& eye = rig.view()->gameObject().transform();
    const glm::vec3 local = glm::inverse(eye.rotation()) * (point - eye.position());
    if (local.z <= 0.1f) return false;
    const float up = std::tan(0.5f * FieldOfViewOf(rig) * kRadians) * 0.9f;
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(1, engine::Screen::height()));
    return std::abs(local.y / local.z) <= up && std::abs(local.x / local.z) <= up * aspect;
}

// Keeps a drag's end on the screen and above its bottom quarter, where a finger turns the view.
glm::vec2 OnTurningArea(glm::vec2 p) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    return {std::clamp(p.x, 2.0f, w - 2.0f),
            std::clamp(p.y, static_cast<float>(engine::Screen::height() / 4) + 2.0f, h - 2.0f)};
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
            game::GameLoader::CurrentLevel != level_.level) {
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
    // The opening view, before a scope narrows it: what the player has seen of the level.
    if (options_.pace.typical)
        if (const std::optional<AimRig> rig = AimRig::Find(world)) LookAtScreen(world, *rig);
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

std::optional<std::pair<engine::GameObject*, BulletAim>>
Pilot::ChooseTarget(engine::World& world, const AimRig& rig, const engine::GameObject* prefer,
                    bool seenOnly) {
    const ViewAngles have = rig.angles();
    struct Candidate {
        engine::GameObject* bottle;
        BulletAim aim;
        float turn;
    };
    std::vector<Candidate> candidates;
    const std::vector<engine::GameObject*> bottles =
        world.FindGameObjectsWithTag(game::tags::kBottle);
    // A bottle missed twice waits until no other is left: a level places no bottle to spare.
    const bool missedToo = std::all_of(bottles.begin(), bottles.end(), [&](engine::GameObject* b) {
        return b->isRemoving() || level_.IsPending(*b) || level_.MissesOf(*b) >= 2;
    });
    for (engine::GameObject* bottle : bottles) {
        if (bottle->isRemoving() || level_.IsPending(*bottle) ||
            (level_.MissesOf(*bottle) >= 2 && !missedToo) || (seenOnly && !level_.HasSeen(*bottle)))
            continue;
        BulletAim aim = AimBulletAt(rig, *level_.ballistics, AimPointOf(*bottle));
        if (!WithinLimits(aim.angles)) continue;
        if (aim.flight.miss > std::max(0.02f, 0.5f * HitRadiusOf(*bottle))) continue;
        candidates.push_back({bottle, std::move(aim), TurnSize(Difference(aim.angles, have))});
    }
    // The quickest to turn to first: gunmen shoot after a while, so speed is safety.
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.turn < b.turn; });
    // A player keeps to the bottle chosen.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [&](const Candidate& c) { return c.bottle == prefer; });
    for (Candidate& c : candidates)
        if (CheckLineOfFire(rig, c.aim.angles, &c.aim.flight, c.bottle) == FireCheck::Clear)
            return std::make_pair(c.bottle, std::move(c.aim));
    return std::nullopt;
}

int Pilot::BottlesStillNeeded() const {
    const std::vector<int>& need = game::GameLoader::LevelFinishNeedShoot;
    const int level = game::GameLoader::CurrentLevel;
    if (level < 1 || level > static_cast<int>(need.size())) return 1 << 20; // not known: no limit
    return need[static_cast<size_t>(level - 1)] - game::ScoreCollection::score;
}

void Pilot::StepPlay(engine::World& world) {
    if (ResultPanelOpen(world)) {
        Enter(State::Result);
        return;
    }
    if (options_.pace.typical)
        if (const std::optional<AimRig> rig = AimRig::Find(world)) LookAtScreen(world, *rig);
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
    if (options_.pace.typical) {
        StepTypical(world, *rig, *fire);
        return;
    }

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

void Pilot::LookAtScreen(const engine::World& world, const AimRig& rig) {
    for (engine::GameObject* bottle : world.FindGameObjectsWithTag(game::tags::kBottle))
        if (!bottle->isRemoving() && !level_.HasSeen(*bottle) && OnScreen(rig, AimPointOf(*bottle)))
            level_.NoteSeen(*bottle);
}

void Pilot::LookFurther(const engine::World& world, const AimRig& rig) {
    const double now = engine::Time::unscaledTime();
    const ViewAngles have = rig.angles();
    const float aspect = static_cast<float>(engine::Screen::width()) /
                         static_cast<float>(std::max(1, engine::Screen::height()));
    const float across =
        2.0f * std::atan(std::tan(0.5f * FieldOfViewOf(rig) * kRadians) * aspect) / kRadians;
    // To the end of the view's reach, then back the other way a view's height higher or lower
    // (level, above, below, twice above, ...) while there is room.
    if (level_.sweep * have.yaw > game::TouchScreenMove::kYawLimit - 1.0f) {
        level_.sweep = -level_.sweep;
        ++level_.sweepRow;
    }
    const int row = (level_.sweepRow + 1) / 2 * (level_.sweepRow % 2 == 1 ? -1 : 1);
    float pitch = 0.8f * FieldOfViewOf(rig) * static_cast<float>(row);
    if (pitch < game::TouchScreenMove::kPitchUp || pitch > game::TouchScreenMove::kPitchDown) {
        level_.sweepRow = 0;
        pitch = 0.0f;
    }
    const ViewAngles want = ClampToLimits({have.yaw + level_.sweep * 0.7f * across, pitch});
    const DragPlan plan =
        PlanTurn(have, want, engine::Screen::width(), engine::Screen::height(), &world);
    const glm::vec2 end = OnTurningArea(
        TypicalHand::DragEnd(pace_, plan.from, plan.to, true, engine::Screen::height()));
    const double seconds = 0.3;
    driver_.Drag(plan.from, end, seconds);
    level_.handFree = now + seconds + options_.pace.reactSeconds;
}

void Pilot::StepTypical(engine::World& world, const AimRig& rig, const engine::Button& fire) {
    const double now = engine::Time::unscaledTime();
    if (now < level_.handFree) return;
    const Pace& pace = options_.pace;
    auto choice = ChooseTarget(world, rig, level_.handTarget.Get(), true);
    if (!choice) {
        level_.handTarget = {};
        level_.fireAt.reset();
        // Bottles in mind that cannot be shot safely now are waited for; none at all, looked for.
        const std::vector<engine::GameObject*> bottles =
            world.FindGameObjectsWithTag(game::tags::kBottle);
        const bool inMind = std::any_of(bottles.begin(), bottles.end(), [&](engine::GameObject* b) {
            return !b->isRemoving() && level_.HasSeen(*b);
        });
        if (!inMind) LookFurther(world, rig);
        return;
    }
    auto& [bottle, aim] = *choice;
    if (level_.handTarget.Get() != bottle) {
        // A new bottle: see what happened, choose it, and only then reach for it.
        level_.handTarget = engine::Ref<engine::GameObject>(bottle);
        level_.handDrags = 0;
        level_.fireAt.reset();
        level_.aimedTouch = TypicalHand::AimedTouch(pace_);
        level_.accept = TypicalHand::Acceptance(pace_);
        level_.handFree = now + TypicalHand::ChoiceDelay(pace_);
        return;
    }
    const ViewAngles have = rig.angles();
    const int height = engine::Screen::height();
    if (!level_.fireAt) {
        // Does the crosshair look on the bottle? Its half size as the view shows it, and the
        // crosshair's offset as a person sees it.
        const glm::vec3 eye = rig.view()->gameObject().transform().position();
        const float distance = std::max(0.5f, glm::length(AimPointOf(*bottle) - eye));
        const float halfWide = std::atan(HitRadiusOf(*bottle) / distance) / kRadians;
        const float perPixel = FieldOfViewOf(rig) / static_cast<float>(std::max(1, height));
        const float blur = pace.seePixels * 720.0f / static_cast<float>(std::max(1, height));
        const ViewAngles off = Difference(aim.angles, have);
        const float seenYaw = off.yaw * std::cos(have.pitch * kRadians) +
                              blur * perPixel * TypicalHand::SeeingError(pace_);
        const float seenPitch = off.pitch + blur * perPixel * TypicalHand::SeeingError(pace_);
        const bool on = std::abs(seenYaw) <= level_.accept * halfWide &&
                        std::abs(seenPitch) <= level_.accept * 2.0f * halfWide;
        if (!on) {
            // A bottle the finger cannot settle on is left for later.
            if (++level_.handDrags > 12) {
                level_.CountMiss(*bottle);
                level_.handTarget = {};
                return;
            }
            const bool primary = level_.handDrags == 1 || !OnScreen(rig, AimPointOf(*bottle));
            const DragPlan plan =
                PlanTurn(have, aim.angles, engine::Screen::width(), height, &world);
            const glm::vec2 end =
                OnTurningArea(TypicalHand::DragEnd(pace_, plan.from, plan.to, primary, height));
            const double seconds = primary ? 0.6 * level_.aimedTouch : pace.correctionSeconds;
            driver_.Drag(plan.from, end, seconds);
            level_.handFree = now + seconds + pace.correctionSeconds;
            level_.stableFrames = 0;
            return;
        }
        // On it: the thumb goes to the fire button.
        level_.fireAt = now + 0.4 * level_.aimedTouch;
        level_.handFree = *level_.fireAt;
        return;
    }
    // Aimed with the view as it is now: the last look before the trigger.
    if (CheckLineOfFire(rig, have, &aim.flight, bottle) != FireCheck::Clear) {
        level_.fireAt.reset();
        level_.handTarget = {};
        level_.handFree = now + pace.reactSeconds;
        return;
    }
    if (!Tap(world, fire)) return;
    const double frame = std::max(1e-3f, engine::Time::unscaledDeltaTime());
    level_.shots.push_back(
        PilotLevel::Shot{engine::Ref<engine::GameObject>(bottle),
                         engine::Time::Now() + aim.flight.seconds + 3.0 * frame + 0.5});
    level_.lastShotAt = now;
    level_.handTarget = {};
    level_.fireAt.reset();
    level_.handFree = now;
    level_.cooldownFrames = 2;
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
        r.seconds = std::clamp(game::GameplayLoader::timer - referee->tmr, 0.0f,
                               game::GameplayLoader::timer);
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
