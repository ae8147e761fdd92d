/*
 * Guards loads and shows by state: Idle, Failed and Shown units may start a load, and only a
 * Loaded one may be shown.
 */
#include "engine/ads/AdUnit.h"

#include "engine/ads/AdNetwork.h"

namespace engine {

void AdUnit::StartLoad() {
    if (state_ == State::Showing) loadAfterClose_ = true;
    if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) return;
    state_ = State::Loading;
    AdNetwork::Get().Load(shared_from_this());
}

bool AdUnit::StartShow() {
    if (state_ != State::Loaded) return false;
    return AdNetwork::Get().Show(shared_from_this());
}

} // namespace engine
