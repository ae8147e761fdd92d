// Bitmap: pixels in memory, RGBA with 8 bits a channel, the top row first. Frames read back from
// the renderer (screenshots, tests) come as bitmaps.
// Depends on: GLM, stb_image_write.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at column x, row y (0 is the top row). Coordinates are clamped to the image.
    glm::u8vec4 At(int x, int y) const;
    // Writes a PNG file; false with `error` set when the file cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;
};

} // namespace engine
