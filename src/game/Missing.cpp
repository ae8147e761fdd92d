#include "game/Missing.h"

#include "engine/core/Log.h"

#include <set>
#include <string>

namespace game {

void Missing(std::string_view tag, std::string_view where, std::string_view what) {
    std::string text(where);
    text += ": no ";
    text += what;
    // Once per place: a guard in a per-frame hook must not fill the log.
    static std::set<std::string> said;
    if (said.insert(text).second) engine::Log::Debug(tag, text);
}

} // namespace game
