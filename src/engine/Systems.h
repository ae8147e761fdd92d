// Installs the engine's systems (input, physics, animation, audio, rendering, ...) on an engine,
// in frame order. The app and the test harness both start the engine through here.
#pragma once

#include <string>

namespace engine {

class Engine;

struct SystemOptions {
    bool headless = true;   // no window, no rendering, silent audio
    int windowWidth = 1280; // used when windowed
    int windowHeight = 720;
    // The HTTP client. A run without it (tests that do not talk to a server) ends every request
    // at once, unsent.
    bool network = true;
};

void InstallSystems(Engine& engine, const SystemOptions& options);

} // namespace engine
