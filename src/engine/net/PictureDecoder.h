// PictureDecoder: turns downloaded bytes into RGBA8 pixels through libpng and libjpeg-turbo.
// Downloaded bytes never reach any other decoder. The picture's size is read from its header
// and checked against the limit before a single row is decoded, so a tiny file that claims an
// enormous picture costs nothing. Safe to call from any thread.
// Depends on: libpng, libjpeg-turbo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // width * height * 4 bytes, top row first; empty on failure
    std::string error;         // why it failed; empty on success
    bool ok() const { return error.empty(); }
};

class PictureDecoder {
public:
    // Largest width and height accepted, in pixels.
    static constexpr int kDefaultMaxSide = 2048;

    // Decodes a PNG or JPEG (told apart by their signatures). Anything else, a damaged file or
    // a picture wider or taller than `maxSide` fails with the reason in `error`.
    static DecodedPicture Decode(std::span<const uint8_t> bytes, int maxSide = kDefaultMaxSide);

    // Scales a decoded picture down (each pixel the average of those it covers) so that neither
    // side is longer than `side`, keeping its proportions; a picture that fits stays as it is.
    static void FitWithin(DecodedPicture& picture, int side);

private:
    static DecodedPicture DecodePng(std::span<const uint8_t> bytes, int maxSide);
    static DecodedPicture DecodeJpeg(std::span<const uint8_t> bytes, int maxSide);
};

} // namespace engine
