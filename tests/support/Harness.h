// Harness: a headless engine for tests. Loads a real scene file or a small inline one, steps
// frames at a fixed frame time, and collects the log.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class Harness {
public:
    Harness();
    ~Harness();

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }

    // Loads a scene of the build list by name, now. False when its content is bad.
    bool LoadScene(std::string_view name);
    // Loads a scene from JSON text, now, under the given name.
    bool LoadText(std::string_view json, std::string_view name = "Test");

    void Step(int frames = 1);
    // Steps whole frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    float frameSeconds = 1.0f / 60.0f;

    engine::GameObject* Find(std::string_view nameOrPath) const { return engine_->world().Find(nameOrPath); }

    const std::vector<std::string>& Logs() const;
    bool Logged(std::string_view fragment) const;

private:
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testsupport
