// Transform: the position, rotation and scale of a scene object, local to its parent, and the
// world values derived from the parent chain. Axes: +x right, +y up, +z forward; Euler angles are
// in degrees and apply z, then x, then y (roll, pitch, yaw), the convention level designers know.
// Depends on: GLM.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        NoteChange();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        NoteChange();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        NoteChange();
    }

    glm::vec3 localEulerAngles() const { return ToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation_ = FromEuler(degrees);
        NoteChange();
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const { return ToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

    // Turns the object so that its forward axis points at `target` with `worldUp` as up.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    // Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(const glm::vec3& degrees);
    void Translate(const glm::vec3& worldOffset) { SetPosition(position() + worldOffset); }

    // Euler angles in degrees, each in [0, 360), for the z-x-y convention above.
    static glm::vec3 ToEuler(const glm::quat& q);
    static glm::quat FromEuler(const glm::vec3& degrees);
    // A rotation whose forward axis points along `direction`.
    static glm::quat LookRotation(const glm::vec3& direction,
                                  const glm::vec3& up = glm::vec3(0, 1, 0));

    // Counts every placement set on any transform, and every change of parent: a reader that
    // finds the count as it left it knows that nothing has moved since.
    // The count is the current engine's (see Context.h).
    static uint64_t changeCount();
    static void NoteChange();

private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

} // namespace engine
