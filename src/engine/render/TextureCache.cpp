/*
 * Turns pictures held in memory into GL textures, each uploaded with a full chain of smaller
 * levels built on the CPU. Get is the single way in for uploads: ForMaterial resolves a material
 * to a Texture, loading by path if it must, and hands it on. White stands in wherever there is no
 * usable picture, so callers can bind the result without checking it. The constructor and
 * destructor both make GL calls, so a context must be current for each.
 */
#include "engine/render/internal/TextureCache.h"

#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"
#include "engine/render/Material.h"

#include <algorithm>

namespace engine {
namespace {

// A bound sampler overrides the filter and wrap settings of the texture itself, so one texture can
// be drawn both repeating and clamped.
GLuint MakeSampler(GLenum wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    return s;
}

// The next smaller level: each texel the average of (up to) 2 x 2 texels of the level above.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& src, int w, int h, int& outW, int& outH) {
    // Halving rounds down, so an odd last row or column is not read: 5 x 3 becomes 2 x 1, made
    // from columns 0 to 3 and rows 0 and 1.
    outW = std::max(w / 2, 1);
    outH = std::max(h / 2, 1);
    std::vector<uint8_t> dst(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4);
    for (int y = 0; y < outH; ++y) {
        // The clamp matters once a side is 1: both samples then fall on row 0, which is averaged
        // with itself instead of read past its end.
        const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
        for (int x = 0; x < outW; ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            for (int c = 0; c < 4; ++c) {
                const auto at = [&](int xx, int yy) {
                    return static_cast<unsigned>(
                        src[(static_cast<size_t>(yy) * static_cast<size_t>(w) +
                             static_cast<size_t>(xx)) *
                                4 +
                            static_cast<size_t>(c)]);
                };
                // The sum is unsigned, so four bytes cannot overflow it, and the 2 rounds to
                // nearest: 10, 11, 11, 11 gives 45 / 4 = 11, not 10.
                dst[(static_cast<size_t>(y) * static_cast<size_t>(outW) + static_cast<size_t>(x)) *
                        4 +
                    static_cast<size_t>(c)] =
                    static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) /
                                         4);
            }
        }
    }
    return dst;
}

// Every level down to 1 x 1, made here rather than by glGenerateMipmap: a software driver
// builds a drawing program for that, which costs more than the whole picture on the CPU.
void UploadWithMipmaps(int width, int height, const std::vector<uint8_t>& pixels) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    std::vector<uint8_t> level = pixels;
    int w = width, h = height, index = 0;
    // An 8 x 2 picture goes on to 4 x 1, 2 x 1 and 1 x 1, leaving index at 3.
    while (w > 1 || h > 1) {
        int nw = 0, nh = 0;
        level = HalfSize(level, w, h, nw, nh);
        w = nw;
        h = nh;
        glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
}

} // namespace

TextureCache::TextureCache() {
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    repeat_ = MakeSampler(GL_REPEAT);
    clamp_ = MakeSampler(GL_CLAMP_TO_EDGE);
}

TextureCache::~TextureCache() {
    for (const Texture& t : uploaded_) {
        const GLuint handle = t.gpuHandle();
        glDeleteTextures(1, &handle);
        t.SetGpuHandle(0, 0);
    }
    uploaded_.clear();
    byPath_.clear();
    glDeleteTextures(1, &white_);
    glDeleteSamplers(1, &repeat_);
    glDeleteSamplers(1, &clamp_);
}

GLuint TextureCache::Get(const Texture& texture) {
    if (!texture.valid()) return white_;
    if (!texture.NeedsUpload()) return texture.gpuHandle();
    GLuint handle = texture.gpuHandle();
    if (handle == 0) {
        glGenTextures(1, &handle);
        // The destructor reads the handle from this stored copy, while SetGpuHandle below is
        // called on the caller's object, so the two must share that state. A changed picture keeps
        // its handle and is not added again.
        uploaded_.push_back(texture);
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stored top first; GL's first row is the bottom one, and texture coordinates
    // everywhere in the renderer count v from the top, so the rows go up as they are.
    UploadWithMipmaps(texture.width(), texture.height(), texture.pixels());
    texture.SetGpuHandle(handle, texture.version());
    ++uploads_;
    return handle;
}

GLuint TextureCache::ForMaterial(const MaterialData& material) {
    if (material.textureImage.valid()) return Get(material.textureImage);
    if (material.texture.empty()) return white_;
    auto it = byPath_.find(material.texture);
    if (it == byPath_.end()) {
        Texture t;
        try {
            t = Texture::Load(material.texture);
        } catch (const LoadError& e) {
            Log::Warn(logtag::kRender, std::string(e.what()) + "; drawing the surface without it");
        }
        // A failed load is stored too, as an empty Texture, so the path is not tried again and the
        // warning comes once.
        it = byPath_.emplace(material.texture, t).first;
    }
    return Get(it->second);
}

} // namespace engine
