// The sample catalogue's pictures, painted when the server starts: one 256x256 badge per game,
// its own colour and emblem, encoded as PNG or JPEG after the picture path's extension.
#pragma once

#include <string>

namespace promo_server {

// The encoded picture of catalogue entry `index` for its image path ("images/bottle_rush.png"):
// each entry its own colour and emblem. Empty when the extension is neither .png nor .jpg.
std::string PaintPicture(const std::string& path, int index);

} // namespace promo_server
