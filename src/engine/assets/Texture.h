// Texture: a picture in memory, RGBA8, rows stored top row first (as pictures are stored in their
// files). Loaded once per path from the asset folder (PNG or JPEG), made from encoded bytes of
// the game's own or from raw pixels. Downloaded pictures never come through here: the network
// module decodes them (engine/net/PictureDecoder) and makes them from pixels. A Texture is a shared
// handle: copies see the same pixels.
//
// The renderer uploads lazily: it keeps its GPU object in `gpuHandle` and the `version` it
// uploaded; SetPixels bumps the version so that the next frame uploads again. When the last
// handle to a picture goes, the release hook (set by the renderer) is given its GPU object.
// Depends on: core (FieldCodec, LoadContext), stb_image.
#pragma once

#include "engine/core/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextureData;

class Texture {
public:
    Texture() = default;

    // Loads (once per file; later calls share the picture) a PNG or JPEG file given relative to
    // the asset folder. Throws LoadError naming the file when it is missing or not a picture.
    static Texture Load(const std::string& relativePath);
    // Decodes a PNG or JPEG held in memory. On failure returns an empty texture and, when
    // `error` is given, the decoder's reason.
    static Texture FromEncoded(std::span<const uint8_t> bytes, std::string* error = nullptr);
    static Texture FromEncoded(std::string_view bytes, std::string* error = nullptr);
    // A picture of `width` x `height` from RGBA8 pixels, top row first (width * height * 4
    // bytes; both sizes at least 1).
    static Texture FromPixels(int width, int height, std::vector<uint8_t> rgba);

    bool valid() const { return data_ != nullptr; }
    explicit operator bool() const { return valid(); }
    int width() const;
    int height() const;
    // RGBA8, width * height * 4 bytes, top row first. Empty for an empty texture.
    const std::vector<uint8_t>& pixels() const;
    // The asset path it was loaded from; empty when made at run time.
    const std::string& file() const;
    // Replaces the pixels (same rules as FromPixels) and bumps the version.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba) const;

    // Renderer bookkeeping. `version` starts at 1 and grows with every SetPixels.
    uint64_t version() const;
    uint32_t gpuHandle() const;
    uint64_t gpuVersion() const;
    void SetGpuHandle(uint32_t handle, uint64_t uploadedVersion) const;
    bool NeedsUpload() const { return valid() && (gpuHandle() == 0 || gpuVersion() != version()); }
    // Called with the GPU object of a picture whose last handle went. Null: nothing is called.
    static void SetReleaseHook(std::function<void(uint32_t)> hook);

    bool operator==(const Texture& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<TextureData> data_;
};

struct TextureData {
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint64_t version = 1;
    uint32_t gpuHandle = 0;
    uint64_t gpuVersion = 0;
    ~TextureData();
};

// A texture field is written as its asset path, "textures/crosshair.png"; null for none.
template <> struct FieldCodec<Texture> {
    static void Read(const nlohmann::json& j, Texture& out, LoadContext& ctx);
};

} // namespace engine
