// AudioListener: the global volume, 0 (silent) to 1 (full), applied over every source at once.
// The sound setting and the pause mute set it. As a component it marks the object that hears
// (the main camera); there is one listener for the whole game and no fields.
// Depends on: core.
#pragma once

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    // The current engine's (see Context.h): a new engine starts at full volume.
    static float volume();
    // Clamped to 0..1; takes effect on the sounds already playing too.
    static void SetVolume(float volume);
};

} // namespace engine
