/*
 * Finds screens by name and swaps them for the menu behaviours. Switching goes through Show, which
 * goes through PanelOf, so a failed lookup is logged once there and reported upward as null or
 * false.
 */
#include "menus/ScreenSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <string>

namespace game::screens {

engine::GameObject* PanelOf(std::string_view root) {
    engine::World* world = engine::World::Current();
    engine::GameObject* object = world ? world->Find(root) : nullptr;
    if (!object) {
        engine::Log::Warn("menus", "no active screen root \"" + std::string(root) + "\"");
        return nullptr;
    }
    engine::GameObject* panel = object->GetChild(0);
    if (!panel)
        engine::Log::Warn("menus", "screen root \"" + std::string(root) + "\" has no panel");
    return panel;
}

bool Show(std::string_view root) {
    engine::GameObject* panel = PanelOf(root);
    if (!panel) return false;
    panel->SetActive(true);
    return true;
}

void Switch(std::string_view root, engine::GameObject& own) {
    // Hiding depends on the target having been shown, so a wrong name cannot leave the player
    // without a screen.
    if (Show(root)) own.SetActive(false);
}

// Searches depth first: a child's whole subtree comes before its next sibling, and the first match
// wins among duplicates. Inactive objects are found too, but `parent` itself is not tested.
engine::GameObject* FindBelow(const engine::GameObject& parent, std::string_view name) {
    for (const auto& child : parent.children()) {
        if (child->name() == name) return child.get();
        if (engine::GameObject* found = FindBelow(*child, name)) return found;
    }
    return nullptr;
}

bool SceneIs(std::string_view name) {
    return engine::SceneManager::Get().activeSceneName() == name;
}

} // namespace game::screens
