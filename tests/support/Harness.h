// Harness: a headless engine for tests. Loads a real scene file or a small inline one, steps
// frames at a fixed frame time, and collects the log.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace app {
class TouchDriver;
} // namespace app

namespace testsupport {

class Harness {
public:
    Harness();
    ~Harness();

    engine::Engine& engine() { return *engine_; }
    engine::World& world() { return engine_->world(); }

    // Loads a scene of the build list by name, now. False when its content is bad. A level
    // loaded this way is chosen directly: the start-up loading screen is put away as --level
    // does (unless pressStartMessage is off).
    bool LoadScene(std::string_view name);
    // Loads a scene from JSON text, now, under the given name.
    bool LoadText(std::string_view json, std::string_view name = "Test");

    void Step(int frames = 1);
    // Steps whole frames until `seconds` of unscaled time have passed.
    void StepSeconds(float seconds);
    float frameSeconds = 1.0f / 60.0f;
    // A level's start message holds its clock until "btnStart" is pressed. Tests that are not
    // about the start message have it pressed at the end of the level's first frame, so that the
    // level runs from its second frame as it would without one. Off: the test presses it.
    bool pressStartMessage = true;

    engine::GameObject* Find(std::string_view nameOrPath) const;

    const std::vector<std::string>& Logs() const;
    bool Logged(std::string_view fragment) const;

    // Touch input through the same feed a finger uses (pixels from the bottom-left corner).
    // These only feed: the next Step samples them.
    void TouchDown(int id, float x, float y);
    void TouchMove(int id, float x, float y);
    void TouchUp(int id, float x, float y);
    void PressBack();
    // A whole drag with finger `id`, played by the pilot's TouchDriver: down at the start and a
    // frame, then a move along the line with a frame after each for `seconds` (at least one
    // move), then up at the end and a frame.
    void Drag(float x0, float y0, float x1, float y1, float seconds, int id = 0);
    // Taps the active button on the object of that name (or path) the way a finger does: down
    // at the centre of its screen rectangle, a frame, up, a frame. False, with no frames
    // stepped, when there is no such active button.
    bool Tap(std::string_view buttonName);
    // Plays the gestures of a driver to their end, a frame at a time.
    void Play(app::TouchDriver& finger);
    // The text of the active Text on the active object of that name (or path); "" if none.
    std::string Label(std::string_view name) const;

private:
    std::unique_ptr<engine::Engine> engine_;
};

} // namespace testsupport
