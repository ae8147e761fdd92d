// SceneLookup: what a player sees on the screen, read from the scene — the active objects, the
// buttons by name or by what they do, where a finger lands on a button, and the text of labels.
// The pilot, input scripts and the tests' harness find what to touch with these; nothing here
// changes the scene.
// Depends on: engine core (World, GameObject, ClassRegistry), ui (Button, Text).
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {
class Button;
class GameObject;
class World;
} // namespace engine

namespace app {

// Visits the objects active in the scene, in scene order, until `visit` returns true.
void ForEachActiveObject(const engine::World& world,
                         const std::function<bool(engine::GameObject&)>& visit);
// The active, enabled button on the first active object of that name (scene order) or at that
// path ("Canvas/Panel/btnshoot"), or null.
engine::Button* FindActiveButton(const engine::World& world, std::string_view name);
// The centre of a button's rectangle on the screen.
glm::vec2 CentreOf(const engine::Button& button);

// The active, pressable button bound to Class.Operation, or null (the start message's button).
engine::Button* FindButtonBoundTo(const engine::World& world, std::string_view className,
                                  std::string_view operation);
// The active button on an object that carries a behaviour of that class, or null (the scope
// button, whose behaviour listens to its own button).
engine::Button* FindButtonWithBehaviour(const engine::World& world, std::string_view className);

// The text of the active Text on the first active object of that name that has one; "" if none.
std::string LabelOf(const engine::World& world, std::string_view name);

} // namespace app
