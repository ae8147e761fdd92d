#include "shared/Missing.h"

#include "engine/core/Log.h"

#include <set>
#include <string>
#include <utility>

namespace game {

void Missing(std::string_view tag, std::string_view where, std::string_view what) {
    // Once per place: a guard in a per-frame hook must neither fill the log nor cost a frame
    // more than a lookup. The places are string literals, so their addresses name them.
    static std::set<std::pair<const char*, const char*>> said;
    if (!said.emplace(where.data(), what.data()).second) return;
    std::string text(where);
    text += ": no ";
    text += what;
    engine::Log::Debug(tag, text);
}

} // namespace game
