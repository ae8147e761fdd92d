// OpenLink: hands an address (store pages, the maker's links) to the system. Only https, http
// and market addresses are opened; any other scheme is refused with a log line, because these
// addresses also arrive from the network. Every accepted address is written to the log as
// "open: ADDRESS". Only a real window hands it on (SDL_OpenURL); headless and offscreen runs,
// and tests, open nothing. A desktop has no handler for market: addresses, so there the
// store's own web pages stand in for them (settings "store_app_details", "store_search").
// Depends on: core (Log, Settings), SDL2.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class OpenLink {
public:
    // Opens `address` as described above. Returns whether it was accepted.
    static bool Open(std::string_view address);

    // The scheme is one the game may open (https, http, market; any letter case).
    static bool Allowed(std::string_view address);
    // The web address that stands in for a market: address on the desktop; the address itself
    // when it is not a market one; none for a market address the store's web has no page for.
    static std::optional<std::string> DesktopAddress(std::string_view address);

    // The last address accepted by the current engine (for tests and the pilot); "" if none.
    static const std::string& last();
};

} // namespace engine
