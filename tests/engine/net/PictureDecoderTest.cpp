// Downloaded pictures: PNG and JPEG decode to the right pixels; anything else, damaged files
// and pictures whose header claims more than 2048 pixels a side fail with a reason.
#include "engine/net/PictureDecoder.h"
#include "support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

using engine::PictureDecoder;

// The span only borrows the string's bytes, so the string must outlive every use of the result.
std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// PNG is lossless and must match exactly. JPEG is lossy, so each colour channel may be off by up
// to 8.
TEST(PictureDecoder, DecodesPngAndJpeg) {
    struct Case {
        const char* kind;
        std::string bytes;
        int tolerance;
    } cases[] = {{"png", testsupport::PngBytes(7, 5, 200, 40, 10), 0},
                 {"jpeg", testsupport::JpegBytes(16, 9, 200, 40, 10), 8}};
    for (const Case& c : cases) {
        const engine::DecodedPicture p = PictureDecoder::Decode(Bytes(c.bytes));
        // Stops before the pixel reads below, since a failed decode leaves rgba empty.
        ASSERT_TRUE(p.ok()) << c.kind << ": " << p.error;
        // Four bytes per pixel with no padding between rows: 7x5 gives 140 bytes and 16x9 gives
        // 576. The cast makes the multiplication run in size_t.
        EXPECT_EQ(p.rgba.size(), static_cast<size_t>(p.width) * p.height * 4) << c.kind;
        EXPECT_NEAR(p.rgba[0], 200, c.tolerance) << c.kind;
        EXPECT_NEAR(p.rgba[1], 40, c.tolerance) << c.kind;
        EXPECT_NEAR(p.rgba[2], 10, c.tolerance) << c.kind;
        EXPECT_EQ(p.rgba[3], 255) << c.kind;
    }
    // The sides of each picture differ, so swapped width and height would show up here.
    EXPECT_EQ(PictureDecoder::Decode(Bytes(cases[0].bytes)).width, 7);
    EXPECT_EQ(PictureDecoder::Decode(Bytes(cases[1].bytes)).height, 9);
}

TEST(PictureDecoder, RefusesWhatIsNotASoundPicture) {
    const std::string png = testsupport::PngBytes(8, 8, 1, 2, 3);
    const std::string jpeg = testsupport::JpegBytes(8, 8, 1, 2, 3);
    // The 40-byte PNG keeps the 8-byte signature and the 25-byte header chunk and breaks off in
    // what follows. The oversized pictures exceed the limit on one side only: 4096x1 is few pixels
    // in total, yet it is refused, so the limit holds per side and not by area.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"nothing", "", "no picture data"},
        {"an html page", "<html><body>Not Found</body></html>", "not a PNG or JPEG"},
        {"a gif", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
        {"a png cut short", png.substr(0, 40), "damaged PNG"},
        {"a png signature alone", png.substr(0, 8), "damaged PNG"},
        {"a jpeg cut in its header", jpeg.substr(0, 30), "damaged JPEG"},
        {"a png too wide", testsupport::PngBytes(4096, 1, 0, 0, 0),
         "4096x1 pixels is larger than 2048x2048"},
        {"a jpeg too tall", testsupport::JpegBytes(8, 3000, 0, 0, 0),
         "8x3000 pixels is larger than 2048x2048"},
    };
    for (const Case& c : cases) {
        const engine::DecodedPicture p = PictureDecoder::Decode(Bytes(c.bytes));
        EXPECT_FALSE(p.ok()) << c.what;
        // A failure must not hand back partly decoded pixels along with its error.
        EXPECT_TRUE(p.rgba.empty()) << c.what;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.what << ": " << p.error;
    }
}

} // namespace
