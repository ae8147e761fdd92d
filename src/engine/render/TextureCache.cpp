#include "engine/render/TextureCache.h"

#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

GLuint MakeSampler(GLenum wrap) {
    GLuint s = 0;
    glGenSamplers(1, &s);
    glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(s, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrap));
    glSamplerParameteri(s, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrap));
    return s;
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
        uploaded_.push_back(texture);
    }
    glBindTexture(GL_TEXTURE_2D, handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows are stored top first; GL's first row is the bottom one, and texture coordinates
    // everywhere in the renderer count v from the top, so the rows go up as they are.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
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
            Log::Warn("render", std::string(e.what()) + "; drawing the surface without it");
        }
        it = byPath_.emplace(material.texture, t).first;
    }
    return Get(it->second);
}

} // namespace engine
