// OpenPromoLink: opens a link that came with the promotion catalogue through the platform's
// open-link operation (which opens only https, http and market addresses). A link carrying
// control characters is refused here, with the link escaped in the log line, since it came from
// the network.
// Depends on: engine platform (OpenLink), engine net (LogText), core (Log).
#pragma once

#include <string>

namespace game {

// True when the link was opened.
bool OpenPromoLink(const std::string& link);

} // namespace game
