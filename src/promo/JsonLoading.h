// JsonLoading: the promotion catalogue download. For now only its two shared results, which the
// result screen and the more-apps screens read: the catalogue text and whether it has arrived.
// Nothing sets them yet, so the more-apps features stay closed.
// Depends on: engine core (Behaviour).
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

class JsonLoading : public engine::Behaviour {
public:
    static inline std::string steJSON;       // the catalogue as downloaded; empty until then
    static inline bool isJsonLoaded = false; // the catalogue has arrived and was read

    static void ResetShared() {
        steJSON.clear();
        isJsonLoaded = false;
    }
};

} // namespace game
