#include "engine/audio/AudioClip.h"

#include "engine/core/FileRead.h"

#include <vorbis/vorbisfile.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// What a sound of ours can have; a file claiming more is damaged. The mixer converts every
// sound to its own rate and layout in memory, so these bound what one sound can cost there.
constexpr long kSmallestSampleRate = 4000;
constexpr long kLargestSampleRate = 384000;
constexpr int kMostChannels = 8;
constexpr double kLongestSeconds = 600.0;

std::map<std::string, AudioClip>& Cache() {
    static std::map<std::string, AudioClip> cache;
    return cache;
}

// WAV numbers are little-endian. Joining single bytes works on any host byte order and alignment:
// 0x44, 0xAC gives 0xAC44, which is 44100.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// "sounds/pistol_shot.wav" gives "pistol_shot". Without a slash, npos + 1 wraps to 0 and the whole
// string is used. The cut is at the first dot, so "a.b.wav" gives "a", while a leading dot is
// kept.
std::string StemOf(const std::string& file) {
    std::string name = file.substr(file.find_last_of('/') + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// The clip's length from its frames; a sound longer than any of ours is refused.
void CheckLength(AudioClipData& clip, LoadContext& ctx) {
    const double seconds = static_cast<double>(clip.frames) / clip.sampleRate;
    if (seconds > kLongestSeconds)
        ctx.Fail("the sound lasts " + std::to_string(static_cast<long long>(seconds)) +
                 " seconds, more than " + std::to_string(static_cast<int>(kLongestSeconds)));
    clip.length = static_cast<float>(seconds);
}

struct WavFormat {
    uint16_t encoding = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
};

// Reads the RIFF chunks of a WAV file: the format, the optional "fact" frame count and the size
// of the sample data. A data chunk that claims more than the file holds counts what is there.
void ParseWav(AudioClipData& clip, LoadContext& ctx) {
    const std::vector<uint8_t>& b = clip.bytes;
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 ||
        std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        ctx.Fail("not a WAV file (no RIFF/WAVE header)");
    WavFormat fmt;
    bool haveFormat = false, haveData = false;
    int64_t factFrames = -1;
    uint64_t dataBytes = 0;
    size_t dataSizeAt = 0; // where the data chunk's size is written
    size_t at = 12;
    while (at + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + at;
        const uint64_t size = U32(chunk + 4);
        const uint64_t available = std::min<uint64_t>(size, b.size() - at - 8);
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (available < 16) ctx.Fail("WAV format chunk is too short");
            fmt.encoding = U16(body);
            fmt.channels = U16(body + 2);
            fmt.sampleRate = U32(body + 4);
            fmt.blockAlign = U16(body + 12);
            if (fmt.encoding == kFormatExtensible && available >= 26) fmt.encoding = U16(body + 24);
            haveFormat = true;
        } else if (std::memcmp(chunk, "fact", 4) == 0 && available >= 4) {
            factFrames = U32(body);
        } else if (std::memcmp(chunk, "data", 4) == 0 && !haveData) {
            dataBytes = available;
            dataSizeAt = at + 4;
            haveData = true;
        }
        at += 8 + size + (size & 1); // chunks are padded to an even size
    }
    if (!haveFormat) ctx.Fail("WAV file has no format chunk");
    if (!haveData) ctx.Fail("WAV file has no sample data");
    if (fmt.channels == 0 || fmt.sampleRate == 0 || fmt.blockAlign == 0)
        ctx.Fail("WAV format has no channels, no sample rate or no block size");
    if (fmt.sampleRate < kSmallestSampleRate || fmt.sampleRate > kLargestSampleRate)
        ctx.Fail("WAV sample rate " + std::to_string(fmt.sampleRate) + " is not " +
                 std::to_string(kSmallestSampleRate) + " to " + std::to_string(kLargestSampleRate));
    if (fmt.channels > kMostChannels)
        ctx.Fail("WAV format has " + std::to_string(fmt.channels) + " channels");
    clip.channels = fmt.channels;
    clip.sampleRate = static_cast<int>(fmt.sampleRate);
    if (fmt.encoding == kFormatPcm || fmt.encoding == kFormatFloat)
        clip.frames = static_cast<int64_t>(dataBytes / fmt.blockAlign);
    else if (factFrames >= 0)
        clip.frames = factFrames; // compressed encodings give their length in the fact chunk
    else
        ctx.Fail("unsupported WAV encoding " + std::to_string(fmt.encoding));
    CheckLength(clip, ctx);
    // The mixer's WAV reader sizes its buffer by what the data chunk claims: the claim becomes
    // what the file holds, so a cut or lying header costs no more than its bytes.
    if (U32(b.data() + dataSizeAt) != dataBytes) {
        auto put = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i)
                clip.bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        };
        put(dataSizeAt, static_cast<uint32_t>(dataBytes));
        clip.bytes.resize(dataSizeAt + 4 + dataBytes); // nothing after the samples
        put(4, static_cast<uint32_t>(clip.bytes.size() - 8));
    }
}

// libvorbisfile reads the Ogg stream from the clip's bytes in memory.
struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

size_t StreamRead(void* into, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    const size_t items = std::min(count, (s->bytes->size() - s->at) / size);
    std::memcpy(into, s->bytes->data() + s->at, items * size);
    s->at += items * size;
    return items;
}

int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<ogg_int64_t>(s->at);
    if (whence == SEEK_END) to += size;
    if (to < 0 || to > size) return -1;
    s->at = static_cast<size_t>(to);
    return 0;
}

long StreamTell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->at);
}

// The clip's length and format from the Ogg Vorbis stream, read by libvorbisfile.
void ParseOgg(AudioClipData& clip, LoadContext& ctx) {
    MemoryStream stream{&clip.bytes};
    const ov_callbacks callbacks{StreamRead, StreamSeek, nullptr, StreamTell};
    OggVorbis_File file;
    if (const int error = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); error != 0)
        ctx.Fail("not a readable Ogg Vorbis file (decoder error " + std::to_string(error) + ")");
    const vorbis_info* info = ov_info(&file, -1);
    const ogg_int64_t frames = ov_pcm_total(&file, -1);
    const long rate = info ? info->rate : 0;
    const int channels = info ? info->channels : 0;
    ov_clear(&file);
    if (rate < kSmallestSampleRate || rate > kLargestSampleRate)
        ctx.Fail("Ogg Vorbis sample rate " + std::to_string(rate) + " is not " +
                 std::to_string(kSmallestSampleRate) + " to " + std::to_string(kLargestSampleRate));
    if (channels <= 0 || channels > kMostChannels)
        ctx.Fail("Ogg Vorbis file has " + std::to_string(channels) + " channels");
    if (frames < 0) ctx.Fail("Ogg Vorbis file has no length");
    clip.sampleRate = static_cast<int>(rate);
    clip.channels = channels;
    clip.frames = frames;
    CheckLength(clip, ctx);
}

AudioClipData Decode(std::string file, std::vector<uint8_t> bytes) {
    LoadContext ctx(file);
    AudioClipData clip;
    clip.name = StemOf(file);
    // The context and the name are taken from the path first, because this move empties it.
    clip.file = std::move(file);
    clip.bytes = std::move(bytes);
    // Whatever doesn't start with "OggS" is tried as WAV, so an unknown format is reported as a
    // missing RIFF/WAVE header.
    if (clip.bytes.size() >= 4 && std::memcmp(clip.bytes.data(), "OggS", 4) == 0)
        ParseOgg(clip, ctx);
    else
        ParseWav(clip, ctx);
    return clip;
}

} // namespace

const std::string& AudioClip::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

const std::string& AudioClip::file() const {
    static const std::string none;
    return data_ ? data_->file : none;
}

AudioClip AudioClip::FromMemory(std::string file, std::vector<uint8_t> bytes) {
    AudioClip clip;
    clip.data_ = std::make_shared<const AudioClipData>(Decode(std::move(file), std::move(bytes)));
    return clip;
}

AudioClip AudioClip::Load(const std::string& relativePath) {
    auto& cache = Cache();
    LoadContext ctx(relativePath);
    const std::string full = ctx.AssetPath(relativePath);
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    FileBytes file = ReadBoundedFile(full, FileKind::Sound);
    if (!file.ok()) ctx.Fail("cannot read the sound file " + full + ": " + file.Reason());
    AudioClip clip = FromMemory(relativePath, {file.bytes.begin(), file.bytes.end()});
    cache[full] = clip;
    return clip;
}

void FieldCodec<AudioClip>::Read(const nlohmann::json& j, AudioClip& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = AudioClip();
        return;
    }
    if (!j.is_string()) codec::WrongType(j, "a sound file path", ctx);
    const std::string path = j.get<std::string>();
    // Kept outside the try block so that a refused path is reported as it stands, without the
    // "sound" prefix added below.
    ctx.AssetPath(path);
    try {
        out = AudioClip::Load(path);
    } catch (const LoadError& e) {
        ctx.Fail(std::string("sound ") + e.what());
    }
}

} // namespace engine
