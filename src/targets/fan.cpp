/*
 * Adds the same turn about y on every Update, without scaling it by the frame's duration.
 */
#include "targets/fan.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace game {

void fan::Update() {
    transform().Rotate(glm::vec3(0.0f, rotated, 0.0f));
}

void fan::Register() {
    engine::ClassRegistry::Register<fan>("fan").Field("rotated", &fan::rotated);
}

} // namespace game
