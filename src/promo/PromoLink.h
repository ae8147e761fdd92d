// OpenPromoLink: opens a link that came with the promotion catalogue. Only https, http and
// market addresses are opened; anything else (javascript:, file:, intent:, a bare name) is
// refused with one log line tagged "promo". The address itself goes to the platform's
// open-address operation; tests put their own opener in its place.
// Depends on: engine core (Log), SDL2 (SDL_OpenURL).
#pragma once

#include <functional>
#include <string>

namespace game {

// True when the link was handed to the opener.
bool OpenPromoLink(const std::string& link);
// https, http and market addresses, in any letter case of the scheme.
bool IsOpenableLink(const std::string& link);

using LinkOpener = std::function<void(const std::string&)>;
// Replaces the platform's operation (null puts it back).
void SetLinkOpener(LinkOpener opener);

} // namespace game
