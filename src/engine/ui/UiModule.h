// The input and user-interface module's entry points: the component classes scene files name
// (Canvas, RectTransform, Text, Image, Button, Slider, GridLayoutGroup, ScrollRect,
// SpriteRenderer) and the systems that sample input, hand touches to buttons and scroll rects
// and clear the overlay each frame.
// Depends on: core, input, ui.
#pragma once

namespace engine {

class Engine;

void RegisterUiClasses();
// Adds, in this order, the input system, the event system and the overlay system. They must
// come before every other system of the frame.
void InstallInputAndUiSystems(Engine& engine);

} // namespace engine
