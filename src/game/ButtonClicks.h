// ButtonClicks: every button of the scene clicks when pressed. At its first run it adds a
// listener to each button in the scene, active or not (and to those of content made later, such
// as a level's when it is first played), that plays `click` once from an object of
// its own (which outlives a scene change the press makes); the buttons' own actions are untouched.
// Its clicks go with it: a button that outlives the scene (made to survive scene loads) keeps
// no click of this scene's, and the next scene's clicks give it one again.
// Depends on: engine core (Behaviour, World, GameObject), ui (Button), audio.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

#include <utility>
#include <vector>

namespace game {

class ButtonClicks : public engine::Behaviour {
public:
    engine::AudioClip click;

    void Start() override;
    void OnDestroy() override;
    // The buttons it has given a click.
    int buttons() const { return buttons_; }

    static void Register();

private:
    int buttons_ = 0;
    std::vector<std::pair<engine::Ref<engine::Button>, engine::Button::ListenerId>> given_;
};

} // namespace game
