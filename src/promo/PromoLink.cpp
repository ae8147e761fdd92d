/*
 * Scans the whole link before passing it on and otherwise returns the opener's own result, so
 * false covers both a refused link and one that did not open.
 */
#include "promo/PromoLink.h"

#include "engine/core/Log.h"
#include "engine/net/LogText.h"
#include "engine/platform/OpenLink.h"

namespace game {

bool OpenPromoLink(const std::string& link) {
    for (const char c : link)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            engine::Log::Warn("promo", "not opening \"" + engine::EscapeForLog(link) +
                                           "\": it holds control characters");
            return false;
        }
    return engine::OpenLink::Open(link);
}

} // namespace game
