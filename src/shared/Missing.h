// Missing: fail and say so. A behaviour that skips its work because its scene lacks an object or
// a component it needs logs one debug line with its subsystem's tag (LogTags.h), so the game
// plays on and a broken scene shows up in the --log file.
// Depends on: engine core (Log).
#pragma once

#include "shared/LogTags.h"

#include <string_view>

namespace game {

// "[tag] debug: where: no what", once per place (`where` and `what` are string literals).
void Missing(std::string_view tag, std::string_view where, std::string_view what);

} // namespace game
