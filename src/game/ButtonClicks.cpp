#include "game/ButtonClicks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

template <class F> void Walk(engine::GameObject& object, const F& visit) {
    visit(object);
    for (const auto& child : object.children())
        Walk(*child, visit);
}

// A press may load another scene at once: the click plays from an object of its own that outlives
// the scene, and goes when the click has ended.
void PlayClick(const engine::AudioClip& sound) {
    engine::World* world = engine::World::Current();
    if (!world) return;
    engine::GameObject* click = world->CreateObject("ButtonClick");
    world->DontDestroyOnLoad(*click);
    click->AddComponent<engine::AudioSource>()->PlayOneShot(sound);
    world->Destroy(*click, sound.length() + 0.1f);
}

} // namespace

void ButtonClicks::Start() {
    if (!click.valid()) return;
    const engine::AudioClip sound = click;
    for (const auto& root : engine::World::Current()->roots()) {
        Walk(*root, [&](engine::GameObject& object) {
            for (engine::Button* button : object.GetComponents<engine::Button>()) {
                button->AddListener([sound] { PlayClick(sound); });
                ++buttons_;
            }
        });
    }
}

void ButtonClicks::Register() {
    engine::ClassRegistry::Register<ButtonClicks>("ButtonClicks")
        .Field("click", &ButtonClicks::click);
}

} // namespace game
