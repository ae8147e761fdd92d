// Downloaded pictures in the browser build: decoded by stb_image (there is no libpng or libjpeg
// in a browser), with the desktop decoder's rules: PNG or JPEG told apart by their signatures,
// the size read from the header and refused over the cap before any pixel is decoded, and the
// same failure texts where the reason is the same.
#include "engine/net/PictureDecoder.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>

namespace engine {
namespace {

DecodedPicture Failure(std::string reason) {
    DecodedPicture p;
    p.error = std::move(reason);
    return p;
}

std::string TooLarge(unsigned width, unsigned height, int maxSide) {
    return "picture of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels is larger than " + std::to_string(maxSide) + "x" + std::to_string(maxSide);
}

DecodedPicture DecodeWithStb(std::span<const uint8_t> bytes, int maxSide, const char* kind) {
    if (bytes.size() > static_cast<size_t>(INT_MAX)) return Failure(std::string("damaged ") + kind);
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels))
        return Failure(std::string("damaged ") + kind + ": " + stbi_failure_reason());
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return Failure(
            TooLarge(static_cast<unsigned>(width), static_cast<unsigned>(height), maxSide));
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!pixels) return Failure(std::string("damaged ") + kind + ": " + stbi_failure_reason());
    DecodedPicture out;
    out.width = width;
    out.height = height;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    out.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    return out;
}

} // namespace

DecodedPicture PictureDecoder::Decode(std::span<const uint8_t> bytes, int maxSide) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0)
        return DecodePng(bytes, maxSide);
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return DecodeJpeg(bytes, maxSide);
    return Failure(bytes.empty() ? "no picture data" : "not a PNG or JPEG picture");
}

DecodedPicture PictureDecoder::DecodePng(std::span<const uint8_t> bytes, int maxSide) {
    return DecodeWithStb(bytes, maxSide, "PNG");
}

DecodedPicture PictureDecoder::DecodeJpeg(std::span<const uint8_t> bytes, int maxSide) {
    return DecodeWithStb(bytes, maxSide, "JPEG");
}

} // namespace engine
