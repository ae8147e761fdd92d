// TextureCache: the GPU side of pictures. Uploads a Texture the first time it is drawn and again
// whenever its pixels change (its version moves on), and keeps the plain white texture that
// untextured surfaces sample. It holds every picture it uploaded until it goes, and then clears
// their GPU handles: a later GL context (a new window, the next test) must not take another
// context's object names for its own. Internal.
// Depends on: Texture, Gl.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/render/internal/Gl.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

struct MaterialData;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture for a picture (uploading it if needed); the white texture for an empty one.
    GLuint Get(const Texture& texture);
    // The texture a material samples: its picture, or white.
    GLuint ForMaterial(const MaterialData& material);
    GLuint white() const { return white_; }
    // Samplers: repeating (surfaces with tiling) and clamped (user interface, sprites).
    GLuint repeatSampler() const { return repeat_; }
    GLuint clampSampler() const { return clamp_; }

    int uploadsThisFrame() const { return uploads_; }
    void BeginFrame() { uploads_ = 0; }

private:
    GLuint white_ = 0;
    GLuint repeat_ = 0;
    GLuint clamp_ = 0;
    int uploads_ = 0;
    // Pictures named by path in materials made in code, loaded once (or known to be missing).
    std::map<std::string, Texture> byPath_;
    std::vector<Texture> uploaded_;
};

} // namespace engine
