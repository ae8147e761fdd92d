#include "game/ButtonClicks.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {
namespace {

// Content still to be made (an inactive level's) is walked when it is made.
template <class F> void Walk(engine::GameObject& object, const F& visit) {
    visit(object);
    if (object.childrenDeferred()) return;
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
    auto give = [this, sound](engine::GameObject& object) {
        for (engine::Button* button : object.GetComponents<engine::Button>()) {
            given_.emplace_back(button, button->AddListener([sound] { PlayClick(sound); }));
            ++buttons_;
        }
    };
    engine::World& world = *engine::World::Current();
    for (const auto& root : world.roots())
        Walk(*root, give);
    world.WhenChildrenMade([self = engine::Ref<ButtonClicks>(this), give](engine::GameObject& o) {
        if (!self.Alive()) return false;
        for (const auto& child : o.children())
            Walk(*child, give);
        return true;
    });
}

void ButtonClicks::OnDestroy() {
    for (const auto& [button, id] : given_)
        if (engine::Button* b = button.Get()) b->RemoveListener(id);
    given_.clear();
}

void ButtonClicks::Register() {
    engine::ClassRegistry::Register<ButtonClicks>("ButtonClicks")
        .Field("click", &ButtonClicks::click);
}

} // namespace game
