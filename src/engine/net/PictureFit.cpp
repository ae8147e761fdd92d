// PictureDecoder::FitWithin: the box filter that shrinks a decoded picture to the size it is
// drawn at. Plain C++ on decoded pixels, so the desktop's and the web's decoders share it.
#include "engine/net/PictureDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void PictureDecoder::FitWithin(DecodedPicture& picture, int side) {
    const int w = picture.width, h = picture.height;
    // A picture that fits, an empty one, or a side of 0 or less returns untouched, so past this
    // line the scale is below 1.
    if (side <= 0 || (w <= side && h <= side) || w <= 0 || h <= 0) return;
    const double scale = std::min(static_cast<double>(side) / w, static_cast<double>(side) / h);
    // At least one pixel is kept on each side: 1000x1 with side 100 would otherwise round to a
    // height of 0.
    const int nw = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int nh = std::max(1, static_cast<int>(std::lround(h * scale)));
    std::vector<uint8_t> out(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
    for (int y = 0; y < nh; ++y) {
        // Neighbouring blocks meet without gap or overlap: 5 rows into 2 gives rows 0-1 and 2-4.
        // The product is taken in 64 bits so that it cannot overflow int, and the max below keeps
        // n above zero.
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
            for (int c = 0; c < 4; ++c)
                px[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
        }
    }
    // The loops read the old pixels through the old width, so size and buffer change together,
    // once they are done.
    picture.width = nw;
    picture.height = nh;
    picture.rgba = std::move(out);
}

} // namespace engine
