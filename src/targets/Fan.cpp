/*
 * Adds the same yaw step at each Update without reading delta time; zero leaves the object still.
 */
#include "targets/Fan.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace game {

void Fan::Update() {
    transform().Rotate(glm::vec3(0.0f, rotated, 0.0f));
}

void Fan::Register() {
    engine::ClassRegistry::Register<Fan>("fan").Field("rotated", &Fan::rotated);
}

} // namespace game
