/*
 * Connects the user-interface component classes to the names that scene files use, and gives the
 * engine the three systems that run ahead of the rest of the frame. Registration ties a string key
 * to each member or setter, so a member can be renamed in C++ without touching scenes, while
 * changing a key breaks the scenes that use it. The two functions share no state here.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/AboveOverlay.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Overlay.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <memory>

namespace engine {

// Slider names this function as a friend, which lets it take pointers to the slider's private
// range and value. Moving that registration into another function would not compile without
// changing the friend declaration.
void RegisterUiClasses() {
    ClassRegistry::Register<AboveOverlay>("AboveOverlay");
    // The first three keys write straight into members; the reference resolution and match go
    // through the canvas's setters instead.
    ClassRegistry::Register<Canvas>("Canvas")
        .Field("sort_order", &Canvas::sortOrder)
        .Field("over_overlay", &Canvas::overOverlay)
        .Field("scale_with_screen", &Canvas::scaleWithScreen)
        .Property("reference_resolution", &Canvas::SetReferenceResolution)
        .Property("match", &Canvas::SetMatch);
    ClassRegistry::Register<RectTransform>("RectTransform")
        .Field("anchor_min", &RectTransform::anchorMin)
        .Field("anchor_max", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchored_position", &RectTransform::anchoredPosition)
        .Field("size_delta", &RectTransform::sizeDelta);
    ClassRegistry::Register<Text>("Text")
        .Field("text", &Text::text)
        .Field("font_size", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("raycast_target", &Text::raycastTarget);
    // The raycast_target key exists on Text as well, with the opposite default: an image stops
    // taps unless told otherwise, a label lets them through.
    ClassRegistry::Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycast_target", &Image::raycastTarget);
    ClassRegistry::Register<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("on_click", &Button::onClick)
        .Field("normal_color", &Button::normalColor)
        .Field("pressed_color", &Button::pressedColor)
        .Field("disabled_color", &Button::disabledColor)
        .Field("pressed_sprite", &Button::pressedSprite)
        .Field("disabled_sprite", &Button::disabledSprite);
    // Read as given; the slider settles them together when it wakes, whatever their order.
    ClassRegistry::Register<Slider>("Slider")
        .Field("min_value", &Slider::minValue_)
        .Field("max_value", &Slider::maxValue_)
        .Field("value", &Slider::value_)
        .Field("whole_numbers", &Slider::wholeNumbers_)
        .Field("fill_rect", &Slider::fillRect)
        .Field("handle_rect", &Slider::handleRect);
    // At two pixels per layout unit, a cell_size of 100 covers 200 pixels; with cells_in_pixels
    // set, CellUnit returns 1 and it stays 100.
    ClassRegistry::Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("cell_size", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("padding", &GridLayoutGroup::padding)
        .Field("constraint_count", &GridLayoutGroup::constraintCount)
        .Field("child_alignment", &GridLayoutGroup::childAlignment)
        .Field("cells_in_pixels", &GridLayoutGroup::cellsInPixels);
    ClassRegistry::Register<ScrollRect>("ScrollRect")
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("scrollbar", &ScrollRect::scrollbar)
        .Field("scrollbar_color", &ScrollRect::scrollbarColor);
    ClassRegistry::Register<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color);
}

void InstallInputAndUiSystems(Engine& engine) {
    // Input goes first because the event system works on the touches it samples; swapped, buttons
    // would react to touches from before this frame's sampling.
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<EventSystem>());
    engine.AddSystem(std::make_unique<OverlaySystem>());
}

} // namespace engine
