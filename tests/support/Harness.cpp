#include "support/Harness.h"
#include "app/InputScript.h"
#include "app/LevelShortcut.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/Systems.h"
#include "game/GameClasses.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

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
        for (const engine::Action& action : start->onClick) action.Fire();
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
    for (int i = 0; i < frames; ++i) engine_->Frame(frameSeconds);
}

void Harness::StepSeconds(float seconds) {
    Step(static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)));
}

const std::vector<std::string>& Harness::Logs() const { return engine::Log::Captured(); }
bool Harness::Logged(std::string_view fragment) const { return engine::Log::CapturedContains(fragment); }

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
void Harness::TouchMove(int id, float x, float y) { engine::Input::FeedPointerMove(id, {x, y}); }
void Harness::TouchUp(int id, float x, float y) { engine::Input::FeedPointerUp(id, {x, y}); }
void Harness::PressBack() { engine::Input::FeedBackKey(); }

void Harness::Drag(float x0, float y0, float x1, float y1, float seconds, int id) {
    TouchDown(id, x0, y0);
    Step();
    const int moves = std::max(1, static_cast<int>(std::ceil(seconds / frameSeconds - 1e-4f)));
    for (int i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        TouchMove(id, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
        Step();
    }
    TouchUp(id, x1, y1);
    Step();
}

bool Harness::Tap(std::string_view buttonName) {
    const engine::Button* button = FindActiveWith<engine::Button>(world(), buttonName);
    if (!button) return false;
    const engine::Rect r = button->ScreenRect();
    const float x = r.x + r.width * 0.5f;
    const float y = r.y + r.height * 0.5f;
    int id = 0;
    while (engine::Input::IsPointerHeld(id)) ++id;
    TouchDown(id, x, y);
    Step();
    TouchUp(id, x, y);
    Step();
    return true;
}

std::string Harness::Label(std::string_view name) const {
    const engine::Text* text = FindActiveWith<engine::Text>(engine_->world(), name);
    return text ? text->text : std::string();
}

} // namespace testsupport
