// PanelControl: fits a panel to the screen's safe area (the part no notch or rounded corner
// covers) once, when the panel is created; later changes are not followed.
// Depends on: engine core, ui (RectTransform), platform (Screen).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/Screen.h"

#include <glm/glm.hpp>

namespace engine {
class RectTransform;
}

namespace game {

class PanelControl : public engine::Behaviour {
public:
    void Awake() override;

    static void Register();

private:
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Rect safeArea;
    glm::vec2 minAnchor{0.0f};
    glm::vec2 maxAnchor{1.0f};
};

} // namespace game
