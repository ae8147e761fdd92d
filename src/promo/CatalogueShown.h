// CatalogueShown: shows the parts of a screen that only mean something with the promotion
// catalogue (the main menu's promotion buttons, the exit dialog's grid and its line) once the
// catalogue has come, and hides them until then. Without them the screen closes up round the
// middle: `frame` loses 2 x `closeUp` of its height; the other children of its parent below the
// middle move `closeUp` up, keeping their distance from its bottom edge, and those above keep
// their place on its picture, which stretches with it (a heading stays on its band). So no
// empty box is left where the grid would be.
// Depends on: JsonLoading (read only), engine core, ui (RectTransform).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <vector>

namespace game {

class CatalogueShown : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> parts; // shown only with a catalogue
    engine::Ref<engine::GameObject> frame;              // the box that closes up, or none
    float closeUp = 0.0f;                               // pixels each side moves in

    void OnEnable() override;
    void Update() override;

    static void Register();

private:
    void Apply(bool loaded);

    bool applied_ = false;
    bool loaded_ = false;
    struct Placed {
        engine::Ref<engine::GameObject> object;
        glm::vec2 position;
        glm::vec2 size;
    };
    std::vector<Placed> laidOut_; // the layout with the catalogue, as the scene gives it
};

} // namespace game
