// The SDL_mixer backend on SDL's dummy audio driver (a real mixer with no sound card), and the
// fall-back to silence when no device opens.
#include "engine/audio/internal/SdlMixerBackend.h"
#include "engine/audio/internal/SilentAudioBackend.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) previous_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() {
        if (previous_.empty())
            unsetenv("SDL_AUDIODRIVER");
        else
            setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    }

private:
    std::string previous_;
};

TEST(SdlMixerBackend, DecodesTheGameSoundsAndGivesEachVoiceItsOwnChannel) {
    AudioDriver driver("dummy");
    std::string error;
    auto mixer = SdlMixerBackend::Open(&error);
    ASSERT_NE(mixer, nullptr) << error;

    Log::StartCapture();
    const AudioClip shot = AudioClip::Load("sounds/rifle_shot.wav");
    std::vector<VoiceId> voices;
    for (const char* file :
         {"sounds/music_loop.wav", "sounds/glass_break.wav", "sounds/person_cry.wav"})
        voices.push_back(mixer->Start(AudioClip::Load(file), false, 1.0f));
    // More voices at once than the mixer starts with: it grows rather than cutting sounds off.
    const int initial = mixer->channelCount();
    for (int i = 0; i < initial + 8; ++i)
        voices.push_back(mixer->Start(shot, false, 0.5f));
    EXPECT_EQ(mixer->busyChannels(), static_cast<int>(voices.size()));
    EXPECT_GT(mixer->channelCount(), initial);
    EXPECT_TRUE(Log::Captured().empty()) << Log::Captured().front();
    Log::StopCapture();

    mixer->SetVolume(voices[0], 0.25f);
    for (VoiceId v : voices)
        mixer->Stop(v);
    EXPECT_EQ(mixer->busyChannels(), 0);
    // Stopping twice, or a voice it never had, is harmless.
    mixer->Stop(voices[0]);
    mixer->Stop(987654);
}

TEST(SdlMixerBackend, ANoDeviceRunFallsBackToSilenceWithOneLine) {
    AudioDriver driver("no-such-driver");
    Log::SetStderr(false);
    Log::StartCapture();
    auto backend = MakeAudioBackend(false);
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_NE(Log::Captured()[0].find("[audio]"), std::string::npos);
    EXPECT_NE(Log::Captured()[0].find("playing silent"), std::string::npos);
    Log::StopCapture();
    Log::SetStderr(true);
}

} // namespace
