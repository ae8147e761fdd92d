/*
 * Gives components access to their owner and passes state changes and timing requests on to its
 * world. SetEnabled goes through World::RefreshComponent, while routines and delayed calls go to
 * the world's scheduler. Apart from SetEnabled, isActiveAndEnabled and Class, the methods use the
 * owner unchecked, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Until the object is born only the flag is stored, and the world is not told.
    if (owner_ && owner_->born_) owner_->world().RefreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

// typeid gives the most derived type, so an unregistered subclass of a registered class yields
// null.
const ClassInfo* Component::Class() const {
    return ClassRegistry::FindByType(typeid(*this));
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    if (!gameObject().activeInHierarchy()) {
        Log::Warn(logtag::kRoutine,
                  "cannot start a timed sequence on inactive object \"" + name() + "\"");
        return 0;
    }
    return gameObject().world().scheduler().Start(std::move(routine), *this);
}

void Behaviour::StopRoutine(RoutineId id) {
    gameObject().world().scheduler().Stop(id);
}
void Behaviour::StopAllRoutines() {
    gameObject().world().scheduler().StopOwnedBy(*this);
}

// The name is checked now, so a wrong one is logged here rather than when the call is due. The due
// time is absolute: at 12.5 with a delay of 2 it is 14.5.
void Behaviour::Invoke(std::string_view operation, float seconds) {
    if (!ClassRegistry::FindOperation(*this, operation)) {
        Log::Warn(logtag::kInvoke,
                  "no operation \"" + std::string(operation) + "\" on \"" + name() + "\"");
        return;
    }
    gameObject().world().scheduler().Invoke(*this, std::string(operation), Time::Now() + seconds);
}

void Behaviour::CancelInvoke(std::string_view operation) {
    gameObject().world().scheduler().CancelInvoke(*this, operation);
}
void Behaviour::CancelInvoke() {
    gameObject().world().scheduler().CancelInvoke(*this, {});
}

bool Behaviour::IsInvoking(std::string_view operation) const {
    return gameObject().world().scheduler().IsInvoking(*this, operation);
}

} // namespace engine
