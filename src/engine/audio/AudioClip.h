// AudioClip: a sound file (WAV, or Ogg Vorbis) loaded once per path and shared by every field and
// source that names it. Its length is read from the file itself, so it is known in a headless run
// with no audio device as well as in a window.
//   "gun_shoot_sound": "sounds/pistol_shot.wav"
// Depends on: core (FieldCodec, LoadContext, FileRead); libvorbisfile for the length of Ogg files.
#pragma once

#include "engine/core/FieldCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClipData {
    std::string file;           // path relative to the asset folder, or the name given in code
    std::string name;           // the file name without folder and extension ("pistol_shot")
    float length = 0.0f;        // seconds
    int sampleRate = 0;         // frames per second
    int channels = 0;           // 1 mono, 2 stereo
    int64_t frames = 0;         // sample frames in the clip
    std::vector<uint8_t> bytes; // the encoded file as read, handed to the mixer
};

class AudioClip {
public:
    AudioClip() = default;
    // Loads (once; later calls share it) a WAV or Ogg file relative to the asset folder.
    // Throws LoadError naming the file when it cannot be read or is not a sound file.
    static AudioClip Load(const std::string& relativePath);
    // A clip from the bytes of a WAV or Ogg file held in memory; `file` names it in messages.
    // Throws LoadError like Load.
    static AudioClip FromMemory(std::string file, std::vector<uint8_t> bytes);

    bool valid() const { return data_ != nullptr; }
    const AudioClipData* data() const { return data_.get(); }
    const std::string& name() const;
    const std::string& file() const;
    float length() const { return data_ ? data_->length : 0.0f; }
    bool operator==(const AudioClip& other) const { return data_ == other.data_; }

private:
    std::shared_ptr<const AudioClipData> data_;
};

// A sound field is written as its file path, "sounds/glass_break.wav", or null for none.
template <> struct FieldCodec<AudioClip> {
    static void Read(const nlohmann::json& j, AudioClip& out, LoadContext& ctx);
};

} // namespace engine
