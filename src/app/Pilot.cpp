#include "app/Pilot.h"

#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "level/GampPlayLoader.h"
#include "outcome/GameOver.h"
#include "progress/GameLoader.h"
#include "targets/ScoreCollectin.h"
#include "weapon/PlayerTendency.h"
#include "weapon/Touch_ScreenMove.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace app {
namespace {

using game::Touch_ScreenMove;

constexpr float kDegrees = 57.29577951308232f;

float WrapDegrees(float d) {
    while (d > 180.0f)
        d -= 360.0f;
    while (d <= -180.0f)
        d += 360.0f;
    return d;
}

ViewAngles Difference(ViewAngles want, ViewAngles have) {
    return {WrapDegrees(want.yaw - have.yaw), want.pitch - have.pitch};
}

float TurnSize(ViewAngles d) {
    return std::hypot(d.yaw, d.pitch);
}

// The closest point of segment a..b to p, as a fraction along it.
float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 0.0f) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

const engine::ClassInfo* ClassOf(const engine::Component& c) {
    return engine::ClassRegistry::FindByType(typeid(c));
}

// The size of the smallest side of an object's collider: how far off its centre a bullet may
// pass and still strike it.
float HitRadiusOf(const engine::GameObject& object) {
    const engine::Collider* c = object.GetComponent<engine::Collider>();
    if (!c) c = object.GetComponentInChildren<engine::Collider>();
    if (!c) return 0.05f;
    const engine::ColliderGeometry g = c->Geometry(c->gameObject().transform().lossyScale());
    switch (g.kind) {
    case engine::ColliderGeometry::Kind::Sphere:
    case engine::ColliderGeometry::Kind::Capsule:
        return g.radius;
    case engine::ColliderGeometry::Kind::Box:
        return std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
    }
    return 0.05f;
}

std::string LabelOf(const engine::World& world, std::string_view name) {
    std::string text;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        if (o.name() != name) return false;
        const engine::Text* t = o.GetComponent<engine::Text>();
        if (!t || !t->isActiveAndEnabled()) return false;
        text = t->text;
        return true;
    });
    return text;
}

std::string TrimText(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

// ---- The view's arithmetic -----------------------------------------------------------------

glm::vec3 ForwardOf(ViewAngles a) {
    return engine::Transform::FromEuler(glm::vec3(a.pitch, a.yaw, 0.0f)) * glm::vec3(0, 0, 1);
}

ViewAngles AnglesOf(const glm::vec3& direction) {
    const float length = glm::length(direction);
    if (length <= 0.0f) return {};
    const glm::vec3 d = direction / length;
    return {std::atan2(d.x, d.z) * kDegrees, -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kDegrees};
}

bool WithinLimits(ViewAngles a) {
    return a.yaw >= -Touch_ScreenMove::kYawLimit && a.yaw <= Touch_ScreenMove::kYawLimit &&
           a.pitch >= Touch_ScreenMove::kPitchUp && a.pitch <= Touch_ScreenMove::kPitchDown;
}

ViewAngles ClampToLimits(ViewAngles a) {
    return {std::clamp(a.yaw, -Touch_ScreenMove::kYawLimit, Touch_ScreenMove::kYawLimit),
            std::clamp(a.pitch, Touch_ScreenMove::kPitchUp, Touch_ScreenMove::kPitchDown)};
}

ViewAngles AnglesAfterDrag(ViewAngles atTouch, glm::vec2 from, glm::vec2 to, int width,
                           int height) {
    const ViewAngles turned{atTouch.yaw + (from.x - to.x) * Touch_ScreenMove::kYawPerWidth /
                                              static_cast<float>(width),
                            atTouch.pitch + (to.y - from.y) * Touch_ScreenMove::kPitchPerHeight /
                                                static_cast<float>(height)};
    return ClampToLimits(turned);
}

DragPlan PlanTurn(ViewAngles current, ViewAngles target, int width, int height,
                  const engine::World* world) {
    target = ClampToLimits(target);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // A finger at or below a quarter of the height does not turn the view.
    const float margin = 2.0f;
    const float left = margin, right = w - margin;
    const float bottom = static_cast<float>(height / 4) + margin, top = h - margin;

    // Touch_ScreenMove: yaw = yaw0 + (x0 - x) * kYawPerWidth / W, pitch = pitch0 + (y - y0) *
    // kPitchPerHeight / H, so the drag for a turn is its inverse.
    const ViewAngles turn = Difference(target, current);
    float dx = -turn.yaw * w / Touch_ScreenMove::kYawPerWidth;
    float dy = turn.pitch * h / Touch_ScreenMove::kPitchPerHeight;
    dx = std::clamp(dx, -(right - left), right - left);
    dy = std::clamp(dy, -(top - bottom), top - bottom);

    const float xLo = left - std::min(0.0f, dx), xHi = right - std::max(0.0f, dx);
    const float yLo = bottom - std::min(0.0f, dy), yHi = top - std::max(0.0f, dy);
    auto at = [&](float fx, float fy) {
        DragPlan p;
        p.from = {xLo + (xHi - xLo) * fx, yLo + (yHi - yLo) * fy};
        p.to = p.from + glm::vec2(dx, dy);
        return p;
    };
    const DragPlan centred = at(0.5f, 0.5f);
    if (!world) return centred;

    // Off every button where there is room (a drag that starts and ends on one button presses
    // it), and off anything that takes taps if possible.
    std::vector<std::pair<float, DragPlan>> candidates;
    for (int i = 0; i <= 8; ++i)
        for (int j = 0; j <= 6; ++j) {
            const float fx = static_cast<float>(i) / 8.0f, fy = static_cast<float>(j) / 6.0f;
            candidates.emplace_back(std::hypot(fx - 0.5f, fy - 0.5f), at(fx, fy));
        }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const bool strict : {true, false})
        for (const auto& [distance, plan] : candidates) {
            const bool clear = strict ? !engine::EventSystem::RaycastTopmost(*world, plan.from) &&
                                            !engine::EventSystem::RaycastTopmost(*world, plan.to)
                                      : !engine::EventSystem::ButtonAt(*world, plan.from) &&
                                            !engine::EventSystem::ButtonAt(*world, plan.to);
            if (clear) return plan;
        }
    return centred;
}

// ---- The rig -------------------------------------------------------------------------------

std::optional<AimRig> AimRig::Find(const engine::World& world) {
    Touch_ScreenMove* view = world.FindObjectOfType<Touch_ScreenMove>();
    if (!view || !view->isActiveAndEnabled()) return std::nullopt;
    AimRig rig;
    rig.view_ = engine::Ref<Touch_ScreenMove>(view);
    engine::GameObject& viewObject = view->gameObject();
    if (auto* weapon = viewObject.GetComponentInChildren<game::PlayerTendency>()) {
        rig.holder_ = engine::Ref<engine::GameObject>(&weapon->gameObject());
        rig.muzzle_ = weapon->golistartpos;
    }
    if (!rig.holder_) {
        engine::GameObject* holder = nullptr;
        std::vector<engine::GameObject*> stack{&viewObject};
        while (!stack.empty() && !holder) {
            engine::GameObject* o = stack.back();
            stack.pop_back();
            if (o->name() == "GunAndHands") holder = o;
            for (const auto& child : o->children())
                stack.push_back(child.get());
        }
        rig.holder_ = engine::Ref<engine::GameObject>(holder ? holder : &viewObject);
    }
    if (!rig.muzzle_) rig.muzzle_ = rig.holder_;
    return rig;
}

Touch_ScreenMove* AimRig::view() const {
    return view_.Get();
}

ViewAngles AimRig::angles() const {
    const Touch_ScreenMove* v = view_.Get();
    return v ? ViewAngles{v->xAngle, v->yAngle} : ViewAngles{};
}

Pose AimRig::Turned(const engine::GameObject& object, ViewAngles a) const {
    Pose pose;
    const Touch_ScreenMove* v = view_.Get();
    if (!v) return pose;
    // Touch_ScreenMove sets its object's world rotation; what hangs below turns with it about
    // the view's own position.
    const engine::Transform& pivot = v->transform();
    const glm::vec3 centre = pivot.position();
    const glm::quat turn = engine::Transform::FromEuler(glm::vec3(a.pitch, a.yaw, 0.0f)) *
                           glm::inverse(pivot.rotation());
    pose.position = centre + turn * (object.transform().position() - centre);
    pose.forward = glm::normalize(turn * object.transform().forward());
    return pose;
}

Pose AimRig::ShotRayAt(ViewAngles a) const {
    const engine::GameObject* h = holder_.Get();
    return h ? Turned(*h, a) : Pose{};
}

Pose AimRig::MuzzleAt(ViewAngles a) const {
    const engine::GameObject* m = muzzle_.Get();
    return m ? Turned(*m, a) : ShotRayAt(a);
}

glm::mat4 AimRig::MuzzleInView() const {
    const Touch_ScreenMove* v = view_.Get();
    const engine::GameObject* m = muzzle_.Get();
    if (!v || !m) return glm::mat4(1.0f);
    return glm::inverse(v->transform().localToWorld()) * m->transform().localToWorld();
}

ViewAngles AimShotRayAt(const AimRig& rig, const glm::vec3& point) {
    // The ray starts off the view's centre, so the angles are corrected until it passes through.
    ViewAngles a = AnglesOf(point - rig.ShotRayAt(rig.angles()).position);
    for (int i = 0; i < 8; ++i) {
        const Pose ray = rig.ShotRayAt(a);
        const ViewAngles error = Difference(AnglesOf(point - ray.position), AnglesOf(ray.forward));
        a.yaw += error.yaw;
        a.pitch += error.pitch;
        if (TurnSize(error) < 1e-4f) break;
    }
    return a;
}

// ---- The bullet ----------------------------------------------------------------------------

Ballistics Ballistics::ForBullet(const engine::Template& bullet) {
    Ballistics b;
    b.step = engine::Time::fixedDeltaTime();
    float mass = 1.0f;
    bool gravity = true;
    float drag = 0.0f;
    if (const engine::TemplateData* data = bullet.data()) {
        const nlohmann::json& object = data->object;
        if (object.is_object() && object.contains("components") && object["components"].is_array())
            for (const nlohmann::json& c : object["components"]) {
                if (!c.is_object() || c.value("type", std::string()) != "Rigidbody") continue;
                auto number = [&](const char* key, float fallback) {
                    return c.contains(key) && c[key].is_number() ? c[key].get<float>() : fallback;
                };
                mass = std::max(1e-4f, number("mass", mass));
                drag = std::max(0.0f, number("drag", drag));
                if (c.contains("use_gravity") && c["use_gravity"].is_boolean())
                    gravity = c["use_gravity"].get<bool>();
            }
    }
    // The push is a force for one physics step: an impulse of force times the step.
    b.speed = game::PlayerTendency::kBulletPush * b.step / mass;
    b.gravity = gravity ? engine::Physics::gravity() : glm::vec3(0.0f);
    b.drag = drag;
    return b;
}

Flight PredictFlight(const Pose& muzzle, const Ballistics& b, const glm::vec3& target) {
    Flight f;
    glm::vec3 p = muzzle.position;
    glm::vec3 v = muzzle.forward * b.speed;
    f.path.push_back(p);
    f.miss = glm::distance(p, target);
    const float step = b.step > 0.0f ? b.step : 0.02f;
    const int steps = static_cast<int>(b.lifetime / step);
    const float keep = 1.0f / (1.0f + b.drag * step);
    for (int i = 1; i <= steps; ++i) {
        v = (v + b.gravity * step) * keep;
        const glm::vec3 next = p + v * step;
        const float u = ClosestOnSegment(p, next, target);
        const float d = glm::distance(p + (next - p) * u, target);
        if (d < f.miss) {
            f.miss = d;
            f.closest = static_cast<size_t>(i);
            f.seconds = (static_cast<float>(i - 1) + u) * step;
        }
        f.path.push_back(next);
        p = next;
        // Past the target and going away: nothing nearer follows.
        if (glm::dot(v, p - target) > 0.0f && static_cast<size_t>(i) > f.closest) break;
    }
    return f;
}

BulletAim AimBulletAt(const AimRig& rig, const Ballistics& b, const glm::vec3& point) {
    BulletAim aim;
    aim.angles = AimShotRayAt(rig, point);
    for (int i = 0; i < 10; ++i) {
        const Pose muzzle = rig.MuzzleAt(aim.angles);
        aim.flight = PredictFlight(muzzle, b, point);
        if (aim.flight.miss < 0.002f || aim.flight.closest == 0) break;
        const glm::vec3& a = aim.flight.path[aim.flight.closest - 1];
        const glm::vec3& c = aim.flight.path[aim.flight.closest];
        const glm::vec3 nearest = a + (c - a) * ClosestOnSegment(a, c, point);
        const ViewAngles error =
            Difference(AnglesOf(point - muzzle.position), AnglesOf(nearest - muzzle.position));
        aim.angles.yaw += error.yaw;
        aim.angles.pitch += error.pitch;
    }
    return aim;
}

// ---- Line of fire --------------------------------------------------------------------------

bool IsPerson(const engine::GameObject& object) {
    return object.CompareTag("Enemybody") || object.CompareTag("Enemyhead");
}

const char* Describe(FireCheck check) {
    switch (check) {
    case FireCheck::Clear:
        return "clear";
    case FireCheck::PersonOnRay:
        return "a person is in the shot ray";
    case FireCheck::PersonNearRay:
        return "a person is next to the shot ray";
    case FireCheck::PersonInFlight:
        return "a person is in the bullet's path";
    case FireCheck::StoneInFlight:
        return "stone stops the bullet on its way";
    }
    return "?";
}

glm::vec3 AimPointOf(const engine::GameObject& object) {
    const engine::Collider* c = object.GetComponent<engine::Collider>();
    if (!c) c = object.GetComponentInChildren<engine::Collider>();
    if (!c) return object.transform().position();
    return c->gameObject().transform().TransformPoint(c->center());
}

FireCheck CheckLineOfFire(const AimRig& rig, ViewAngles a, const Flight* flight,
                          const engine::GameObject* target, float margin) {
    const engine::World* world = engine::World::Current();
    if (!world) return FireCheck::Clear;

    // The game's own shot ray: whatever it strikes first decides.
    const Pose ray = rig.ShotRayAt(a);
    engine::RaycastHit hit;
    const bool struck = engine::Physics::Raycast(ray.position, ray.forward, hit);
    const float first = struck ? hit.distance : engine::Physics::Infinity;
    if (struck && hit.gameObject() && IsPerson(*hit.gameObject())) return FireCheck::PersonOnRay;

    // A person grazing the ray before what it strikes is too close: people turn and sway.
    for (const char* tag : {"Enemybody", "Enemyhead"})
        for (engine::GameObject* person : world->FindGameObjectsWithTag(tag))
            for (const engine::Collider* c : person->GetComponents<engine::Collider>()) {
                if (!c->inWorld()) continue;
                const glm::vec3 centre = person->transform().TransformPoint(c->center());
                const float t = glm::dot(centre - ray.position, ray.forward);
                if (t <= 0.0f || t > first + 0.5f) continue;
                const glm::vec3 onRay = ray.position + ray.forward * t;
                if (glm::distance(c->ClosestPoint(onRay), onRay) < margin)
                    return FireCheck::PersonNearRay;
            }

    if (!flight || flight->path.size() < 2) return FireCheck::Clear;
    // The bullet's path to its target: a person in it is struck, stone stops it.
    const engine::GameObject* player = rig.holder() ? rig.holder()->root() : nullptr;
    const size_t last = std::min(flight->closest, flight->path.size() - 1);
    for (size_t i = 1; i <= last; ++i) {
        const glm::vec3 a0 = flight->path[i - 1];
        const glm::vec3 seg = flight->path[i] - a0;
        const float length = glm::length(seg);
        if (length <= 0.0f) continue;
        for (const engine::RaycastHit& h :
             engine::Physics::RaycastAll(a0, seg / length, length, engine::Physics::AllLayers,
                                         engine::QueryTriggers::Collide)) {
            const engine::GameObject* o = h.gameObject();
            if (!o || IsWithin(o, player)) continue;
            if (target && (IsWithin(o, target) || IsWithin(target, o))) return FireCheck::Clear;
            if (IsPerson(*o)) return FireCheck::PersonInFlight;
            if (o->CompareTag("StoneMate")) return FireCheck::StoneInFlight;
        }
    }
    return FireCheck::Clear;
}

// ---- Buttons by what they do ---------------------------------------------------------------

engine::Button* FindButtonBoundTo(const engine::World& world, std::string_view className,
                                  std::string_view operation) {
    engine::Button* found = nullptr;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        for (engine::Button* b : o.GetComponents<engine::Button>()) {
            if (!b->pressable()) continue;
            for (const engine::Action& action : b->onClick) {
                const engine::Component* target = action.target.Get();
                if (!target || !action.operation || action.operation->name != operation) continue;
                const engine::ClassInfo* info = ClassOf(*target);
                if (info && info->IsA(className)) {
                    found = b;
                    return true;
                }
            }
        }
        return false;
    });
    return found;
}

engine::Button* FindButtonWithBehaviour(const engine::World& world, std::string_view className) {
    engine::Button* found = nullptr;
    ForEachActiveObject(world, [&](engine::GameObject& o) {
        for (const auto& c : o.components()) {
            const engine::ClassInfo* info = ClassOf(*c);
            if (!info || !info->IsA(className)) continue;
            engine::Button* b = o.GetComponent<engine::Button>();
            if (b && b->isActiveAndEnabled()) found = b;
            return found != nullptr;
        }
        return false;
    });
    return found;
}

// ---- The pilot -----------------------------------------------------------------------------

Pilot::Pilot(PilotOptions options, LevelStarter startLevel, std::FILE* out)
    : options_(options), startLevel_(std::move(startLevel)), out_(out) {}

int Pilot::finishedCount() const {
    return static_cast<int>(std::count_if(results_.begin(), results_.end(),
                                          [](const LevelResult& r) { return r.finished; }));
}

int Pilot::exitStatus() const {
    const int requested = options_.lastLevel - options_.firstLevel + 1;
    return finishedCount() == requested ? 0 : 1;
}

void Pilot::Enter(State state) {
    state_ = state;
    framesInState_ = 0;
    stateSince_ = engine::Time::unscaledTime();
}

void Pilot::SceneLoaded(const std::string& name) {
    if (name == "GamePlay") sceneLoaded_ = true;
}

void Pilot::StartLevel(int level, const engine::Button* nextButton) {
    level_ = level;
    sceneLoaded_ = false;
    shots_.clear();
    misses_.clear();
    ballistics_.reset();
    aimedAt_ = {};
    aimAttempts_ = 0;
    cooldownFrames_ = 0;
    lastShotAt_ = -1.0;
    stableFrames_ = 0;
    haveMuzzle_ = false;
    startTapped_ = -1.0;
    zoomTapped_ = false;
    levelSince_ = engine::Time::unscaledTime();
    viaNextButton_ = nextButton != nullptr;
    if (nextButton)
        Tap(*nextButton);
    else
        startLevel_(level);
    Enter(State::Loading);
}

void Pilot::Tap(const engine::Button& button) {
    driver_.Tap(CentreOf(button));
}

void Pilot::BeginFrame() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || state_ == State::Done) return;
    engine::World& world = engine->world();
    const double now = engine::Time::unscaledTime();
    ++framesInState_;

    switch (state_) {
    case State::GameStart:
        // The first frame of the main menu runs the game start (rule tables, stored level).
        if (framesInState_ >= 2) StartLevel(options_.firstLevel);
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
    if (state_ != State::Done && state_ != State::GameStart && state_ != State::Loading &&
        state_ != State::Result && now - levelSince_ > levelTimeout) {
        LevelResult r;
        r.level = level_;
        r.reason = "no result after " + std::to_string(static_cast<int>(levelTimeout)) + " s";
        Report(r);
        NextLevel(world, false);
    }
    driver_.Step(now);
}

void Pilot::StepLoading(engine::World& world) {
    const double waited = engine::Time::unscaledTime() - stateSince_;
    if (sceneLoaded_) {
        // The next-level button plays the level the result screen made current; should that
        // not be the one wanted, it is chosen the way level selection does.
        if (viaNextButton_ && game::GameLoader::CurretnLevel != level_) {
            StartLevel(level_);
            return;
        }
        Enter(State::Intro);
        return;
    }
    if (viaNextButton_ && waited > 2.0) {
        StartLevel(level_);
        return;
    }
    if (waited > 30.0) {
        LevelResult r;
        r.level = level_;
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
        if (startTapped_ < 0.0 || now - startTapped_ > 0.5) {
            Tap(*start);
            startTapped_ = now;
        }
        return;
    }
    Enter(options_.weapon >= 1 ? State::Zoom : State::Play);
}

void Pilot::StepZoom(engine::World& world) {
    if (driver_.busy()) return;
    if (!zoomTapped_) {
        engine::Button* scope = FindButtonWithBehaviour(world, "Scope_On_Off");
        if (!scope || !scope->pressable()) {
            Enter(State::Play);
            return;
        }
        Tap(*scope);
        zoomTapped_ = true;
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

bool Pilot::IsPending(const engine::GameObject& bottle) const {
    return std::any_of(shots_.begin(), shots_.end(),
                       [&](const Shot& s) { return s.bottle.Get() == &bottle; });
}

int Pilot::MissesOf(const engine::GameObject& bottle) const {
    for (const Miss& m : misses_)
        if (m.bottle.Get() == &bottle) return m.count;
    return 0;
}

void Pilot::CountMiss(engine::GameObject& bottle) {
    for (Miss& m : misses_)
        if (m.bottle.Get() == &bottle) {
            ++m.count;
            return;
        }
    misses_.push_back(Miss{engine::Ref<engine::GameObject>(&bottle), 1});
}

void Pilot::ForgetBrokenShots() {
    const double now = engine::Time::Now();
    for (auto it = shots_.begin(); it != shots_.end();) {
        engine::GameObject* bottle = it->bottle.Get();
        if (!bottle || bottle->isRemoving() || !bottle->activeInHierarchy()) {
            it = shots_.erase(it);
        } else if (now > it->due) {
            CountMiss(*bottle);
            it = shots_.erase(it);
        } else {
            ++it;
        }
    }
}

bool Pilot::WeaponSettled(const AimRig& rig) {
    // A fire clip moves the weapon model and its muzzle; aim once it has come to rest.
    const glm::mat4 muzzle = rig.MuzzleInView();
    bool same = haveMuzzle_;
    for (int c = 0; c < 4 && same; ++c)
        for (int r = 0; r < 4 && same; ++r)
            same = std::abs(muzzle[c][r] - lastMuzzle_[c][r]) < 1e-4f;
    lastMuzzle_ = muzzle;
    haveMuzzle_ = true;
    stableFrames_ = same ? stableFrames_ + 1 : 0;
    const bool quiet = lastShotAt_ < 0.0 || engine::Time::unscaledTime() - lastShotAt_ > 2.0;
    return stableFrames_ >= 2 || quiet;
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
    for (engine::GameObject* bottle : world.FindGameObjectsWithTag("bullet")) {
        if (bottle->isRemoving() || IsPending(*bottle) || MissesOf(*bottle) >= 2) continue;
        BulletAim aim = AimBulletAt(rig, *ballistics_, AimPointOf(*bottle));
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
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return;
    }
    // Decided: the result panel follows on its own.
    if (game::GameOver::isGameOver || game::GameOver::isLevelFinish) return;
    const std::optional<AimRig> rig = AimRig::Find(world);
    if (!rig) return;
    engine::Button* fire = FindActiveButton(world, "btnshoot");
    if (!fire || !fire->pressable()) return;
    if (!ballistics_) {
        const auto* weapon =
            rig->holder() ? rig->holder()->GetComponent<game::PlayerTendency>() : nullptr;
        ballistics_ = weapon ? Ballistics::ForBullet(weapon->bullet_shot) : Ballistics{};
    }
    if (!WeaponSettled(*rig)) return;
    ForgetBrokenShots();
    // Bullets are few: none is spent while those on their way would finish the level.
    if (static_cast<int>(shots_.size()) >= BottlesStillNeeded()) return;

    auto choice = ChooseTarget(world, *rig);
    if (!choice) return;
    auto& [bottle, aim] = *choice;
    const ViewAngles have = rig->angles();
    if (TurnSize(Difference(aim.angles, have)) > 0.02f) {
        if (aimedAt_.Get() == bottle) {
            ++aimAttempts_;
        } else {
            aimedAt_ = engine::Ref<engine::GameObject>(bottle);
            aimAttempts_ = 1;
        }
        // The view does not settle where the arithmetic says: leave this bottle for later.
        if (aimAttempts_ > 4) {
            CountMiss(*bottle);
            aimAttempts_ = 0;
            return;
        }
        const DragPlan plan =
            PlanTurn(have, aim.angles, engine::Screen::width(), engine::Screen::height(), &world);
        driver_.Drag(plan.from, plan.to, dragSeconds);
        stableFrames_ = 0;
        return;
    }
    // Aimed with the view as it is now: the last look before the trigger.
    if (CheckLineOfFire(*rig, have, &aim.flight, bottle) != FireCheck::Clear) return;
    Tap(*fire);
    // The press lands two frames on; then the bullet flies.
    const double frame = std::max(1e-3f, engine::Time::unscaledDeltaTime());
    shots_.push_back(Shot{engine::Ref<engine::GameObject>(bottle),
                          engine::Time::Now() + aim.flight.seconds + 3.0 * frame + 0.5});
    lastShotAt_ = engine::Time::unscaledTime();
    cooldownFrames_ = 2;
    aimAttempts_ = 0;
    stableFrames_ = 0;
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
    r.level = level_;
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
    if (driver_.busy()) return;
    NextLevel(world, results_.back().finished);
}

void Pilot::NextLevel(engine::World& world, bool finished) {
    if (level_ >= options_.lastLevel) {
        Finish();
        return;
    }
    // After a finish the result panel leads on; after a loss the level is chosen again the
    // way level selection does.
    engine::Button* next = finished ? FindActiveButton(world, "btnnextLevel") : nullptr;
    StartLevel(level_ + 1, next && next->pressable() ? next : nullptr);
}

void Pilot::Finish() {
    if (state_ == State::Done) return;
    const int requested = options_.lastLevel - options_.firstLevel + 1;
    if (out_) {
        std::fprintf(out_, "pilot: %d of %d levels finished\n", finishedCount(), requested);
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
        r.level = level_;
        r.reason = reason;
        Report(r);
    }
    Finish();
}

} // namespace app
