// The menus' screen convention: a screen root is a named root object that stays active; its
// first child is the screen's panel. Showing a screen activates that panel; a button hides its
// own screen by deactivating the object its behaviour sits on. A switch shows the target first,
// then hides its own panel; when the target is not found, nothing changes.
// Depends on: engine core (World, GameObject, Log).
#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game::screens {

// The panel (first child) of the active root object `root`; null when there is none.
engine::GameObject* PanelOf(std::string_view root);
// Activates the panel of `root`. False when the root or its panel is missing.
bool Show(std::string_view root);
// Shows `root`, then deactivates `own`; when `root` cannot be shown, `own` stays.
void Switch(std::string_view root, engine::GameObject& own);
// A descendant of `parent` by name, at any depth; null when there is none.
engine::GameObject* FindBelow(const engine::GameObject& parent, std::string_view name);
// The scene that is loaded now, as it was built ("Mainmenu", "GamePlay").
bool SceneIs(std::string_view name);

} // namespace game::screens
