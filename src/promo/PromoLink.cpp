#include "promo/PromoLink.h"

#include "engine/core/Log.h"
#include "engine/net/LogText.h"

#include <SDL.h>

#include <cctype>

namespace game {
namespace {

LinkOpener& Opener() {
    static LinkOpener opener;
    return opener;
}

bool HasScheme(const std::string& link, std::string_view scheme) {
    if (link.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(link[i])) != scheme[i]) return false;
    return true;
}

} // namespace

bool IsOpenableLink(const std::string& link) {
    for (const char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    return HasScheme(link, "https://") || HasScheme(link, "http://") ||
           HasScheme(link, "market://");
}

bool OpenPromoLink(const std::string& link) {
    if (!IsOpenableLink(link)) {
        engine::Log::Warn("promo", "not opening \"" + engine::EscapeForLog(link) +
                                       "\": only https, http and market links are opened");
        return false;
    }
    if (Opener()) {
        Opener()(link);
    } else if (SDL_OpenURL(link.c_str()) != 0) {
        engine::Log::Warn("promo", "cannot open \"" + engine::EscapeForLog(link) +
                                       "\": " + SDL_GetError());
    }
    return true;
}

void SetLinkOpener(LinkOpener opener) { Opener() = std::move(opener); }

} // namespace game
