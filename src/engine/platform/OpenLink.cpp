/*
 * Filters an address by its scheme, records it, and passes it to SDL when there is a display to
 * show it on. Open runs the steps in that order, so a refused address leaves the last accepted one
 * in place, while a run without a display still records and logs. The record lives in the current
 * Context, not in a global.
 */
#include "engine/platform/OpenLink.h"

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <SDL.h>

#include <cctype>
#include <cstring>

namespace engine {
namespace {

struct LastLink {
    std::string address;
};

std::string& Last() {
    return Context::Current().Get<LastLink>().address;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The text before the first ':', lower case; empty when there is none.
std::string SchemeOf(std::string_view address) {
    const size_t colon = address.find(':');
    // An address without a colon gets an empty scheme, which Allowed refuses.
    if (colon == std::string_view::npos) return {};
    return Lower(address.substr(0, colon));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// A window on a real display: the only place where handing the address on shows anything.
bool HasRealWindow() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool OnPhone() {
    const char* platform = SDL_GetPlatform();
    return platform && (std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0);
}

} // namespace

bool OpenLink::Allowed(std::string_view address) {
    const std::string scheme = SchemeOf(address);
    return scheme == "https" || scheme == "http" || scheme == "market";
}

std::optional<std::string> OpenLink::DesktopAddress(std::string_view address) {
    if (SchemeOf(address) != "market") return std::string(address);
    const std::string_view rest = address.substr(address.find(':') + 1);
    constexpr std::string_view kDetails = "//details?id=";
    constexpr std::string_view kSearch = "//search?q=pub:";
    if (StartsWith(rest, kDetails))
        return Settings::Text("store_app_details") + std::string(rest.substr(kDetails.size()));
    if (StartsWith(rest, kSearch))
        return Settings::Text("store_search") + std::string(rest.substr(kSearch.size()));
    return std::nullopt;
}

const std::string& OpenLink::last() {
    return Last();
}

bool OpenLink::Open(std::string_view address) {
    if (!Allowed(address)) {
        Log::Warn("platform", "not opening \"" + std::string(address) +
                                  "\": only https, http and market addresses are opened");
        return false;
    }
    const std::string& last = Last() = std::string(address);
    Log::Line(LogLevel::Info, "open: " + last); // read by tools: on standard error
    if (!HasRealWindow()) return true;
    // Phones get the address unchanged; elsewhere a market address is swapped for its web page
    // first.
    std::optional<std::string> target =
        OnPhone() ? std::optional<std::string>(last) : DesktopAddress(last);
    if (!target) {
        Log::Warn("platform", "no web page stands in for \"" + last + "\" on this system");
        // The result tells whether the address was accepted, not whether something opened, so this
        // and a failed SDL_OpenURL still return true.
        return true;
    }
    if (SDL_OpenURL(target->c_str()) != 0)
        Log::Warn("platform", "cannot open \"" + *target + "\": " + SDL_GetError());
    return true;
}

} // namespace engine
