/*
 * Turns picture files, encoded bytes or raw pixels into shared RGBA8 pictures and keeps the upload
 * state beside the pixels. Each way of making one ends in FromPixels, which sets the pixels and
 * starts the version count; only Load also enters the result in the process-wide cache. The
 * renderer compares versions to decide on an upload, and the destructor hands the GPU object back
 * through the hook.
 */
#include "engine/assets/Texture.h"

#include "engine/core/FileRead.h"
#include "engine/core/LoadContext.h"

#include <stb/stb_image.h>

#include <cassert>
#include <climits>
#include <map>

namespace engine {
namespace {

std::function<void(uint32_t)>& ReleaseHook() {
    static std::function<void(uint32_t)> hook;
    return hook;
}

// Keyed by the full path, so that a test or an install pointing the asset folder elsewhere
// never sees a picture of the old folder.
std::map<std::string, Texture>& Cache() {
    // Nothing in this file removes an entry, and each entry is itself a handle, so a loaded
    // picture outlives the game's own copies and its release hook does not run when they go.
    static std::map<std::string, Texture> cache;
    return cache;
}

// Takes over stb's buffer: the pixels are copied out and the buffer freed, so `decoded` must not
// be used afterwards. Both callers ask stb for 4 channels, hence 4 bytes a pixel whatever the file
// holds.
std::vector<uint8_t> TakePixels(stbi_uc* decoded, int width, int height) {
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    std::vector<uint8_t> pixels(decoded, decoded + size);
    stbi_image_free(decoded);
    return pixels;
}

// stb keeps only the latest reason, so call this straight after the failed decode.
std::string DecodeFailure() {
    const char* reason = stbi_failure_reason();
    return reason ? reason : "unknown decoding error";
}

// Only asserts use this, so a build with NDEBUG has no call to it. A 2 x 3 picture must bring
// exactly 24 bytes.
[[maybe_unused]] bool CheckPixels(int width, int height, const std::vector<uint8_t>& rgba) {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

} // namespace

TextureData::~TextureData() {
    // Handle 0 means nothing was uploaded. The hook is tested first because calling an empty
    // std::function throws, and a throw out of a destructor ends the program.
    if (gpuHandle != 0 && ReleaseHook()) ReleaseHook()(gpuHandle);
}

Texture Texture::Load(const std::string& relativePath) {
    // A plain text test: any ".." is refused, even inside a name such as "a..b.png".
    if (relativePath.empty() || relativePath.front() == '/' ||
        relativePath.find("..") != std::string::npos)
        throw LoadError(relativePath, "", "picture paths are relative to the asset folder");
    const std::string full = AssetRoot() + "/" + relativePath;
    auto& cache = Cache();
    if (auto it = cache.find(full); it != cache.end()) return it->second;

    // The game's own pictures: read whole through the bounded reader, then decoded by stb.
    const FileBytes file = ReadBoundedFile(full, FileKind::Picture);
    if (!file.ok())
        throw LoadError(relativePath, "", "cannot read picture " + full + ": " + file.Reason());
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (file.bytes.size() > static_cast<size_t>(INT_MAX))
        throw LoadError(relativePath, "", "cannot read picture " + full + ": too large");
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file.bytes.data()),
                              static_cast<int>(file.bytes.size()), &width, &height, &channels, 4);
    if (!decoded)
        throw LoadError(relativePath, "", "cannot read picture " + full + ": " + DecodeFailure());
    Texture t = FromPixels(width, height, TakePixels(decoded, width, height));
    // The cached copy and the returned one share this data, so both carry the path. Failures throw
    // before this point and are not cached, so a later call tries the file again.
    t.data_->file = relativePath;
    cache[full] = t;
    return t;
}

Texture Texture::FromEncoded(std::span<const uint8_t> bytes, std::string* error) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) {
        if (error) *error = bytes.empty() ? "no picture data" : "picture data too large";
        return Texture();
    }
    int width = 0, height = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                             &height, &channels, 4);
    if (!decoded) {
        if (error) *error = DecodeFailure();
        return Texture();
    }
    // Cleared on success, so a reused string does not keep the reason of an earlier failure.
    if (error) error->clear();
    return FromPixels(width, height, TakePixels(decoded, width, height));
}

Texture Texture::FromEncoded(std::string_view bytes, std::string* error) {
    return FromEncoded(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        error);
}

Texture Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    assert(CheckPixels(width, height, rgba) && "pixels must be width * height * 4 bytes");
    Texture t;
    t.data_ = std::make_shared<TextureData>();
    t.SetPixels(width, height, std::move(rgba));
    // New data starts at version 1 and SetPixels has just raised it to 2; this puts the first
    // picture back to 1.
    t.data_->version = 1;
    return t;
}

// Const because the handle stays the same; the shared data changes, so every copy, a cached one
// included, shows the new pixels.
void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) const {
    assert(data_ && "SetPixels on an empty texture");
    assert(CheckPixels(width, height, rgba) && "pixels must be width * height * 4 bytes");
    if (!data_) return;
    data_->width = width;
    data_->height = height;
    data_->pixels = std::move(rgba);
    ++data_->version;
}

int Texture::width() const {
    return data_ ? data_->width : 0;
}
int Texture::height() const {
    return data_ ? data_->height : 0;
}

const std::vector<uint8_t>& Texture::pixels() const {
    // Gives empty textures something that outlives the call to refer to. For a valid one the
    // reference lasts only as long as some handle keeps the data.
    static const std::vector<uint8_t> none;
    return data_ ? data_->pixels : none;
}

const std::string& Texture::file() const {
    static const std::string none;
    return data_ ? data_->file : none;
}

uint64_t Texture::version() const {
    return data_ ? data_->version : 0;
}
uint32_t Texture::gpuHandle() const {
    return data_ ? data_->gpuHandle : 0;
}
uint64_t Texture::gpuVersion() const {
    return data_ ? data_->gpuVersion : 0;
}

void Texture::SetGpuHandle(uint32_t handle, uint64_t uploadedVersion) const {
    if (!data_) return;
    // The old handle is overwritten without a call to the release hook. If version 1 was uploaded
    // and SetPixels then makes it 2, the mismatch asks for another upload.
    data_->gpuHandle = handle;
    data_->gpuVersion = uploadedVersion;
}

void Texture::SetReleaseHook(std::function<void(uint32_t)> hook) {
    // There is one hook for the whole process; setting another replaces it, and an empty function
    // turns it off.
    ReleaseHook() = std::move(hook);
}

void FieldCodec<Texture>::Read(const nlohmann::json& j, Texture& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = Texture();
        return;
    }
    if (!j.is_string()) codec::WrongType(j, "a picture path", ctx);
    const std::string path = j.get<std::string>();
    ctx.AssetPath(path); // rejects paths that leave the asset folder
    try {
        out = Texture::Load(path);
    } catch (const LoadError& e) {
        // Passes on only the reason, so the error points at the field naming the picture; `out`
        // keeps its old value.
        ctx.Fail(e.reason());
    }
}

} // namespace engine
