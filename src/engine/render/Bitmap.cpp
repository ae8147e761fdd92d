/*
 * Reads single pixels out of a bitmap and writes the whole of it to a PNG file.
 */
#include "engine/render/Bitmap.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

glm::u8vec4 Bitmap::At(int x, int y) const {
    // An empty image has no valid range to clamp to, so it answers transparent black first.
    if (empty()) return {0, 0, 0, 0};
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

bool Bitmap::SavePng(const std::string& path, std::string& error) const {
    if (empty()) {
        error = "no pixels to write";
        return false;
    }
    // Cleared so that a failure cannot report an error left by an earlier call.
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        error = "cannot write " + path +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

} // namespace engine
