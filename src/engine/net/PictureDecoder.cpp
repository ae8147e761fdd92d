/*
 * Decodes PNG or JPEG bytes into RGBA pixels, or into an error text with no pixels. Decode picks
 * the library by signature; either path reads the header, refuses a size over maxSide, and only
 * then allocates the pixel buffer and fills it. libpng reports failure by return value, libjpeg by
 * a callback that jumps back into DecodeJpeg, and both end in Failure. FitWithin is a separate
 * step for a picture that is already decoded. Calls share no changing state.
 */
#include "engine/net/PictureDecoder.h"

#include <algorithm>
#include <cmath>

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace engine {
namespace {

// A progressive JPEG may carry thousands of tiny scans, each of which makes the decoder walk
// the whole picture again; real pictures have a dozen or so.
constexpr int kMaxJpegScans = 100;

// ok() tests only for an empty error, so the reason must not be empty; size and pixels keep their
// empty defaults.
DecodedPicture Failure(std::string reason) {
    DecodedPicture p;
    p.error = std::move(reason);
    return p;
}

std::string TooLarge(unsigned width, unsigned height, int maxSide) {
    return "picture of " + std::to_string(width) + "x" + std::to_string(height) +
           " pixels is larger than " + std::to_string(maxSide) + "x" + std::to_string(maxSide);
}

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to it, and the callbacks cast that
    // pointer to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit does not return. The text is formatted before the jump, and the
// setjmp in DecodeJpeg then returns 1.
void JpegFail(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void JpegQuiet(j_common_ptr, int) {} // warnings and trace lines are not ours to print

void JpegProgress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scan 100 still passes; scan 101 ends the decode by the same jump as a libjpeg error.
    if (d->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    // This reads only the header. On failure libpng has already released its own state, so just
    // the message is needed.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return Failure(std::string("damaged PNG: ") + image.message);
    if (image.width == 0 || image.height == 0 || image.width > static_cast<unsigned>(maxSide) ||
        image.height > static_cast<unsigned>(maxSide)) {
        const std::string reason = TooLarge(image.width, image.height, maxSide);
        png_image_free(&image);
        return Failure(reason);
    }
    image.format = PNG_FORMAT_RGBA;
    DecodedPicture out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size macro depends on the format set above: at 4 bytes a pixel, 100x50 takes 20000
    // bytes.
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        const std::string reason = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return Failure(reason);
    }
    png_image_free(&image);
    return out;
}

DecodedPicture PictureDecoder::DecodeJpeg(std::span<const uint8_t> bytes, int maxSide) {
    // Everything the error path touches is set up before setjmp; the jump comes back into this
    // frame, so no destructor is skipped.
    jpeg_decompress_struct cinfo;
    JpegError err;
    jpeg_progress_mgr progress;
    DecodedPicture out;
    // Zeroed so that the destroy call in the error path finds no memory manager if creation itself
    // fails.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    err.mgr.emit_message = JpegQuiet;
    err.message[0] = '\0';
    progress.progress_monitor = JpegProgress;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Failure(std::string("damaged JPEG: ") + err.message);
    }
    jpeg_create_decompress(&cinfo);
    // Set only now, because jpeg_create_decompress clears the struct apart from err and
    // client_data.
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
        cinfo.image_width > static_cast<unsigned>(maxSide) ||
        cinfo.image_height > static_cast<unsigned>(maxSide)) {
        const std::string reason = TooLarge(cinfo.image_width, cinfo.image_height, maxSide);
        jpeg_destroy_decompress(&cinfo);
        return Failure(reason);
    }
    // jpeg_read_header picks a default output format, so this must come after it and before the
    // start. Alpha is filled with 255.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    out.width = static_cast<int>(cinfo.output_width);
    out.height = static_cast<int>(cinfo.output_height);
    const size_t stride = static_cast<size_t>(out.width) * 4;
    out.rgba.resize(stride * static_cast<size_t>(out.height));
    while (cinfo.output_scanline < cinfo.output_height) {
        // libjpeg advances output_scanline itself; at width 100 the stride is 400, so row 3 lands
        // at byte 1200.
        JSAMPROW rows[1] = {out.rgba.data() + stride * cinfo.output_scanline};
        jpeg_read_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return out;
}

// The smaller of the two ratios is used so that both sides fit: 300x200 with side 100 gets scale
// 1/3 and becomes 100x67. The picture is replaced only after every new pixel has been computed
// from the old ones.
void PictureDecoder::FitWithin(DecodedPicture& picture, int side) {
    const int w = picture.width, h = picture.height;
    if (side <= 0 || (w <= side && h <= side) || w <= 0 || h <= 0) return;
    const double scale = std::min(static_cast<double>(side) / w, static_cast<double>(side) / h);
    const int nw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int nh = std::max(1, static_cast<int>(std::lround(h * scale)));
    std::vector<uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    for (int y = 0; y < nh; ++y) {
        const int y0 = static_cast<int>(static_cast<int64_t>(y) * h / nh);
        const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * h / nh));
        for (int x = 0; x < nw; ++x) {
            const int x0 = static_cast<int>(static_cast<int64_t>(x) * w / nw);
            const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * w / nw));
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* row =
                    picture.rgba.data() + (static_cast<size_t>(sy) * static_cast<size_t>(w)) * 4;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[static_cast<size_t>(sx) * 4 + static_cast<size_t>(c)];
            }
            const uint64_t n = static_cast<uint64_t>(y1 - y0) * static_cast<uint64_t>(x1 - x0);
            uint8_t* px = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(nw) + x) * 4;
            // Adding n / 2 rounds to the nearest value: a sum of 15 over 6 pixels gives 18 / 6 =
            // 3, where plain division would give 2.
            for (int c = 0; c < 4; ++c)
                px[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    picture.width = nw;
    picture.height = nh;
    picture.rgba = std::move(out);
}

} // namespace engine
