/*
 * Paints a square badge into an RGB buffer and returns it encoded as PNG or JPEG. `PaintPicture`
 * settles the format first, takes a hue and one of six emblems from the index, then shades the
 * pixels one by one. The stb encoder passes its output to `Append`, which gathers it in the
 * returned string. The define places the encoder's function bodies in this source file, and a
 * program may have it in just one.
 */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace promo_server {
namespace {

constexpr int kSide = 256;

struct Colour {
    float r, g, b;
};

// Three clamped ramps, one per channel: 0 gives red (1, 0, 0) and a third gives green (0, 1, 0).
Colour Hue(float h) { // h in 0..1, full saturation, bright
    const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
    return {r, g, b};
}

// Signed distance of the emblem `kind` at (x, y), both -1..1; negative inside.
float Emblem(int kind, float x, float y) {
    switch (kind % 6) {
    case 0:
        return std::hypot(x, y) - 0.55f; // disc
    case 1:
        return std::max(std::fabs(x), std::fabs(y)) - 0.45f; // square
    case 2:
        return std::fabs(x) + std::fabs(y) - 0.62f; // diamond
    case 3:
        // Folds the disc's distance around radius 0.45, leaving a band from 0.33 to 0.57.
        return std::fabs(std::hypot(x, y) - 0.45f) - 0.12f; // ring
    case 4:
        // Three half-planes: the base lies at y = -0.32 and the tip at y = 0.64.
        return std::max(std::fabs(x) * 0.866f + y * 0.5f, -y) - 0.32f; // triangle
    default:
        // Arms 0.28 wide. The second term grows beyond 0.6 and ends them at 0.74 on the axis.
        return std::min(std::fabs(x), std::fabs(y)) - 0.14f + // cross
               std::max(0.0f, std::max(std::fabs(x), std::fabs(y)) - 0.6f);
    }
}

// The encoder may deliver its output in several pieces, so each is added to the end.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
}

} // namespace

std::string PaintPicture(const std::string& path, int index) {
    // The length test comes first because `size() - 4` would wrap around on a shorter path.
    const bool png = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    const bool jpg = path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0;
    if (!png && !jpg) return "";
    // Steps of 0.38 keep neighbours apart: 0.02, 0.40, 0.78, then 0.16 after wrapping.
    const Colour base = Hue(std::fmod(0.02f + 0.38f * static_cast<float>(index), 1.0f));
    const int kind = index % 6;
    std::vector<uint8_t> rgb(kSide * kSide * 3);
    for (int py = 0; py < kSide; ++py)
        for (int px = 0; px < kSide; ++px) {
            // Half a pixel is added to sample at the centre.
            const float x = (px + 0.5f) / kSide * 2.0f - 1.0f;
            // Flipped, because row 0 is the top of the picture.
            const float y = 1.0f - (py + 0.5f) / kSide * 2.0f;
            // A darkening from the top-left corner, a frame and the white emblem with its shadow.
            float shade = 0.55f + 0.45f * (1.0f - (std::hypot(x + 1.0f, y - 1.0f) / 2.83f));
            const float frame = std::max(std::fabs(x), std::fabs(y));
            // Darkens the outer ten pixels on each side.
            if (frame > 0.92f) shade *= 0.55f;
            Colour c{base.r * shade, base.g * shade, base.b * shade};
            // Sampling left and above moves the shadow right and down by about five pixels.
            const float shadow = Emblem(kind, x - 0.04f, y + 0.04f);
            if (shadow < 0.0f) c = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f};
            // One unit is 128 pixels, so the edge blends over one pixel, half white at distance 0.
            const float inside = std::clamp(0.5f - Emblem(kind, x, y) * kSide * 0.5f, 0.0f, 1.0f);
            c = {c.r + (0.97f - c.r) * inside, c.g + (0.97f - c.g) * inside,
                 c.b + (0.97f - c.b) * inside};
            uint8_t* out = &rgb[(static_cast<size_t>(py) * kSide + px) * 3];
            // The cast cuts off decimals; adding 0.5 rounds, and 255.5 still fits as 255.
            out[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            out[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            out[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    std::string bytes;
    if (png)
        stbi_write_png_to_func(Append, &bytes, kSide, kSide, 3, rgb.data(), kSide * 3);
    else
        stbi_write_jpg_to_func(Append, &bytes, kSide, kSide, 3, rgb.data(), 90);
    return bytes;
}

} // namespace promo_server
