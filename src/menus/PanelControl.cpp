/*
 * Turns the screen's safe area from pixels into anchors between 0 and 1 and sets them on the
 * panel's RectTransform.
 */
#include "menus/PanelControl.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace game {

void PanelControl::Awake() {
    rectTransform = gameObject().GetComponent<engine::RectTransform>();
    if (!rectTransform) {
        engine::Log::Warn("menus",
                          "Panel_Cantroal on \"" + gameObject().name() + "\" has no RectTransform");
        return;
    }
    safeArea = engine::Screen::safeArea();
    minAnchor = {safeArea.x, safeArea.y};
    maxAnchor = {safeArea.x + safeArea.width, safeArea.y + safeArea.height};
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Anchors are fractions, so both corners are divided by the screen size: with a height of 2400
    // and a safe area from 100 to 2300, y runs from about 0.042 to 0.958.
    minAnchor.x /= width;
    minAnchor.y /= height;
    maxAnchor.x /= width;
    maxAnchor.y /= height;
    rectTransform->anchorMin = minAnchor;
    rectTransform->anchorMax = maxAnchor;
}

void PanelControl::Register() {
    engine::ClassRegistry::Register<PanelControl>("Panel_Cantroal");
}

} // namespace game
