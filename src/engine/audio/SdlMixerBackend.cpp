/*
 * Maps voice ids to mixer channels and clips to decoded chunks. Start finds the chunk, picks a
 * free channel, sets its volume and plays; only then are the voice and channel recorded in both
 * tables. SetVolume and Stop look the voice up and ignore ids that hold no channel. Channels are
 * freed by Stop alone, so the caller must stop a voice even after its sound has run out.
 */
#include "engine/audio/internal/SdlMixerBackend.h"

#include "engine/audio/internal/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/LogTags.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceBufferFrames = 1024; // about 23 ms at 44.1 kHz: short enough for shots
constexpr int kInitialChannels = 32;

// Rounds to the mixer's whole steps, 0 to 128: 0.6 gives 76.8, so 77.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kDeviceRate, MIX_DEFAULT_FORMAT, kDeviceChannels, kDeviceBufferFrames) != 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    const auto channels = static_cast<size_t>(Mix_AllocateChannels(kInitialChannels));
    backend->channelVoice_.assign(channels, 0);
    backend->channelVolume_.assign(channels, -1);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Playback halts before the chunks it reads from are freed, and the device closes after that.
    Mix_HaltChannel(-1);
    for (auto& [data, decoded] : chunks_)
        if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    const AudioClipData* data = clip.data();
    if (auto it = chunks_.find(data); it != chunks_.end()) return it->second.chunk;
    Mix_Chunk* chunk = nullptr;
    if (!data->bytes.empty()) {
        SDL_RWops* rw =
            SDL_RWFromConstMem(data->bytes.data(), static_cast<int>(data->bytes.size()));
        // The 1 hands the stream to the mixer, which closes it whether or not decoding works.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    }
    if (!chunk)
        Log::Warn(logtag::kAudio, "cannot decode \"" + data->file + "\": " + Mix_GetError());
    chunks_[data] = Decoded{clip, chunk}; // a clip that does not decode is reported once
    return chunk;
}

int SdlMixerBackend::FreeChannel() {
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), VoiceId{0});
    if (it != channelVoice_.end()) return static_cast<int>(it - channelVoice_.begin());
    const int used = channelCount();
    // With 32 channels all held, this asks for 64 and returns 32, the index of the first new one.
    // The tables grow to the count the mixer reports, which keeps them in step with its channels.
    const int now = Mix_AllocateChannels(used * 2);
    if (now <= used) return -1;
    channelVoice_.resize(static_cast<size_t>(now), 0);
    channelVolume_.resize(static_cast<size_t>(now), -1);
    return used;
}

VoiceId SdlMixerBackend::Start(const AudioClip& clip, bool loop, float volume) {
    // The id is taken before anything can fail, so each early return still gives the caller a
    // nonzero voice.
    const VoiceId id = next_++;
    // Skips 0 when the counter wraps, as 0 marks a free channel.
    if (next_ == 0) next_ = 1;
    if (!clip.valid()) return id;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return id;
    const int channel = FreeChannel();
    if (channel < 0) {
        Log::Warn(logtag::kAudio, "no mixer channel left for \"" + clip.file() + "\"");
        return id;
    }
    // Set before playing, so the sound does not begin at the volume of the channel's previous
    // voice.
    channelVolume_[static_cast<size_t>(channel)] = MixerVolume(volume);
    Mix_Volume(channel, channelVolume_[static_cast<size_t>(channel)]);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Warn(logtag::kAudio, "cannot play \"" + clip.file() + "\": " + Mix_GetError());
        return id;
    }
    channelVoice_[static_cast<size_t>(channel)] = id;
    voiceChannel_[id] = channel;
    return id;
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return;
    int& current = channelVolume_[static_cast<size_t>(it->second)];
    // Compared in mixer steps, so 0.5 and 0.501 both give 64 and no call is made.
    if (current == MixerVolume(volume)) return; // the sources re-send their volume every frame
    current = MixerVolume(volume);
    Mix_Volume(it->second, current);
}

void SdlMixerBackend::Stop(VoiceId voice) {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return;
    Mix_HaltChannel(it->second);
    // Both tables must change together: a 0 here lets FreeChannel hand the channel out again.
    channelVoice_[static_cast<size_t>(it->second)] = 0;
    voiceChannel_.erase(it);
}

int SdlMixerBackend::busyChannels() const {
    return static_cast<int>(voiceChannel_.size());
}

std::unique_ptr<AudioBackend> MakeAudioBackend(bool headless) {
    if (headless) return std::make_unique<SilentAudioBackend>();
    std::string error;
    if (auto mixer = SdlMixerBackend::Open(&error)) return mixer;
    Log::Warn(logtag::kAudio, "the audio device did not open (" + error + "); playing silent");
    return std::make_unique<SilentAudioBackend>();
}

} // namespace engine
