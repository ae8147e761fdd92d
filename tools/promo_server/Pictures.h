// The sample catalogue's pictures, painted when the server starts: one 256x256 badge per game,
// its own colour and emblem, encoded as PNG or JPEG after the picture path's extension.
#pragma once

#include <string>

namespace promo_server {

// The encoded picture for an image path of the catalogue ("images/bottle_rush.png"); the same
// path always gives the same picture. Empty when the extension is neither .png nor .jpg.
std::string PaintPicture(const std::string& path);

} // namespace promo_server
