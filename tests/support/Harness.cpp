#include "support/Harness.h"
#include "app/LevelShortcut.h"
#include "app/SceneLookup.h"
#include "app/TouchDriver.h"

#include "engine/Systems.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameClasses.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

engine::GameObject* Harness::Find(std::string_view nameOrPath) const {
    return engine_->world().Find(nameOrPath);
}

namespace {

// Presses the start message's button through its bound actions once the message has run its
// first frame; no frame is spent on a finger, so the level's timing is that of a level without
// a start message.
class StartMessagePress : public engine::System {
public:
    explicit StartMessagePress(const bool& on) : on_(on) {}
    void EndFrame() override {
        if (!on_ || !engine::World::Current()) return;
        engine::Button* start = app::FindActiveButton(*engine::World::Current(), "btnStart");
        if (!start || !start->pressable()) return;
        for (const engine::Action& action : start->onClick)
            action.Fire();
    }

private:
    const bool& on_;
};

} // namespace

Harness::Harness() {
    game::RegisterGameClasses();
    game::ResetSharedState(); // shared fields survive scene loads, never tests
    engine::Log::SetStderr(false);
    engine::Log::StartCapture();
    engine_ = std::make_unique<engine::Engine>();
    engine::SystemOptions options;
    options.network = false; // tests that talk to a server add the client (LoopbackServer.h)
    engine::InstallSystems(*engine_, options);
    // No advert network in tests either, unless a test brings the stand-in network online.
    engine::AdNetworkConfig ads = engine::AdNetwork::FromSettings();
    ads.offline = true;
    engine::AdNetwork::Get().Configure(ads);
    engine_->AddSystem(std::make_unique<StartMessagePress>(pressStartMessage));
}

Harness::~Harness() {
    engine_.reset();
    engine::Log::StopCapture();
    engine::Log::SetStderr(true);
}

bool Harness::LoadScene(std::string_view name) {
    const auto index = engine_->scenes().IndexOf(name);
    if (!index) return false;
    // A level loaded here is chosen directly, as --level chooses one.
    if (*index != 0 && pressStartMessage) app::LevelShortcut::PutAwayLoadingScreen();
    return engine_->scenes().LoadNow(*index);
}

bool Harness::LoadText(std::string_view json, std::string_view name) {
    return engine_->scenes().LoadText(name, json);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i)
        engine_->Frame(frameSeconds);
}

void Harness::StepSeconds(float seconds) {
    Step(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)));
}

const std::vector<std::string>& Harness::Logs() const {
    return engine::Log::Captured();
}
bool Harness::Logged(std::string_view fragment) const {
    return engine::Log::CapturedContains(fragment);
}

namespace {

// The first active object of that name (or at that path) carrying an active T.
template <class T> T* FindActiveWith(const engine::World& world, std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        engine::GameObject* o = world.Find(nameOrPath);
        T* t = o ? o->GetComponent<T>() : nullptr;
        return t && t->isActiveAndEnabled() ? t : nullptr;
    }
    T* found = nullptr;
    app::ForEachActiveObject(world, [&](engine::GameObject& o) {
        if (o.name() != nameOrPath) return false;
        T* t = o.GetComponent<T>();
        if (t && t->isActiveAndEnabled()) found = t;
        return found != nullptr;
    });
    if (found) return found;
    return nullptr;
}

} // namespace

void Harness::TouchDown(int id, float x, float y) {
    engine::Input::FeedPointerDown(id, {x, y});
}
void Harness::TouchMove(int id, float x, float y) {
    engine::Input::FeedPointerMove(id, {x, y});
}
void Harness::TouchUp(int id, float x, float y) {
    engine::Input::FeedPointerUp(id, {x, y});
}
void Harness::PressBack() {
    engine::Input::FeedBackKey();
}

void Harness::Drag(float x0, float y0, float x1, float y1, float seconds, int id) {
    app::TouchDriver finger;
    finger.Drag({x0, y0}, {x1, y1}, seconds, id);
    Play(finger);
}

bool Harness::Tap(std::string_view buttonName) {
    const engine::Button* button = app::FindActiveButton(world(), buttonName);
    if (!button) return false;
    app::TouchDriver finger;
    finger.Tap(app::CentreOf(*button));
    Play(finger);
    return true;
}

void Harness::Play(app::TouchDriver& finger) {
    // The gesture's own clock, frame by frame, so that a drag's moves fall on whole frames.
    for (double clock = 0.0; finger.busy(); clock += frameSeconds) {
        finger.Step(clock);
        Step();
    }
}

std::string Harness::Label(std::string_view name) const {
    const engine::Text* text = FindActiveWith<engine::Text>(engine_->world(), name);
    return text ? text->text : std::string();
}

} // namespace testsupport
