// Audio sources on the silent backend, across frames of a headless engine: how long a sound
// plays, looping, one-shots, stopping, the global volume, and what deactivation does.
#include "engine/audio/AudioSource.h"
#include "WavBytes.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Plays clips through an AudioSource in a headless engine and compares two views of the result:
// what the source reports, and the voices the silent backend holds. The fixture's speaker does not
// play on awake, so its voices come from the test's own calls. Two parameterized suites run one
// body over several ways to start a sound and several ways to cut it off. Stop, SetClip and the
// global volume are checked at once, while changes to the source's mute and volume fields are
// checked after a frame has run.
constexpr const char* kSpeakerScene = R"({"scene": "Test", "objects": [
    {"name": "Speaker", "components": [{"type": "AudioSource", "play_on_awake": false}]}]})";

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadText(kSpeakerScene));
        source = h.Find("Speaker")->GetComponent<AudioSource>();
        ASSERT_NE(source, nullptr);
    }

    SilentAudioBackend& backend() {
        // Casting to a reference throws std::bad_cast if the engine runs another backend, so a
        // test cannot go on with the wrong type.
        return dynamic_cast<SilentAudioBackend&>(h.engine().GetSystem<AudioSystem>()->backend());
    }
    // For tests with exactly one voice. EXPECT_EQ does not end the function, so an empty voice
    // list is handled apart: it gives -1, which no test expects, instead of dereferencing begin().
    float VoiceVolume() {
        EXPECT_EQ(backend().voices().size(), 1u);
        return backend().voices().empty() ? -1.0f : backend().voices().begin()->second.volume;
    }

    testsupport::Harness h;
    // Points into the world that the harness holds; the fixture does not delete it.
    AudioSource* source = nullptr;
};

enum class How { Play, Loop, OneShot };

// One way of starting a half-second sound, and whether it should still be heard after that half
// second.
struct PlayCase {
    const char* name;
    How how;
    float timeScale;
    bool playingAfterLength; // still playing once the clip's length has gone by
};

void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioPlayingFlag : public AudioSourceTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioPlayingFlag, LastsForTheClipLengthInFrameTime) {
    const PlayCase& c = GetParam();
    const AudioClip clip = AudioClip::FromMemory("half.wav", WavBytes(0.5f));
    ASSERT_FLOAT_EQ(clip.length(), 0.5f);
    // With a scale of 0 game time stands still, yet the paused cases still expect the sound to run
    // out: its length is measured in unscaled frame time.
    Time::SetTimeScale(c.timeScale);
    switch (c.how) {
    case How::Play:
        source->SetClip(clip);
        source->Play();
        break;
    case How::Loop:
        source->SetClip(clip);
        source->loop = true;
        source->Play();
        break;
    case How::OneShot:
        // The clip is passed directly and the source has none set, so isPlaying has to count
        // one-shots as well as the source's own clip.
        source->PlayOneShot(clip);
        break;
    }
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(backend().voices().size(), 1u);

    // The checks at 0.45 and about 0.55 seconds bracket the end at 0.5, with a margin on each side
    // for whole frames.
    h.StepSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying()) << "cut short";
    h.StepSeconds(0.1f);
    EXPECT_EQ(source->isPlaying(), c.playingAfterLength);
    // Now about 2.05 seconds in, a loop has gone round four times, so a flag that survived only
    // the first repeat would show.
    h.StepSeconds(1.5f);
    EXPECT_EQ(source->isPlaying(), c.playingAfterLength);
    EXPECT_EQ(backend().voices().size(), c.playingAfterLength ? 1u : 0u);
    if (c.how == How::Loop) {
        // The clock wraps with the loop: it reads a position within the clip, not the 2.05 seconds
        // played in total.
        EXPECT_LT(source->time(), 0.5f) << "a loop starts over";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioPlayingFlag,
                         ::testing::Values(PlayCase{"Play", How::Play, 1.0f, false},
                                           PlayCase{"Loop", How::Loop, 1.0f, true},
                                           PlayCase{"OneShot", How::OneShot, 1.0f, false},
                                           PlayCase{"PausedPlay", How::Play, 0.0f, false},
                                           PlayCase{"PausedOneShot", How::OneShot, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipAndStopEndsThemAll) {
    const AudioClip music = AudioClip::FromMemory("music.wav", WavBytes(2.0f));
    const AudioClip shot = AudioClip::FromMemory("shot.wav", WavBytes(0.2f));
    source->SetClip(music);
    source->loop = true;
    source->Play();
    source->PlayOneShot(shot);
    // The same clip again gets a voice of its own: one for the music and two for the shots make
    // three.
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(backend().voices().size(), 3u);
    // Longer than the 0.2 second shots, far shorter than the music.
    h.StepSeconds(0.3f);
    EXPECT_EQ(backend().voices().size(), 1u) << "the one-shots ran out, the music plays on";
    EXPECT_TRUE(source->isPlaying());

    // Starts a fresh one-shot so that Stop has both kinds of voice to end.
    source->PlayOneShot(shot);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend().voices().empty());
    // The source still has loop set, so a few more frames show that a stopped loop does not start
    // itself again.
    h.Step(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipAndANewClipStopsTheOldOne) {
    const AudioClip a = AudioClip::FromMemory("a.wav", WavBytes(1.0f));
    source->SetClip(a);
    source->Play();
    h.StepSeconds(0.6f);
    source->Play();
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    // 0.6 + 0.6 is past the one-second length, so the sound would have ended had the second Play
    // not gone back to the start.
    h.StepSeconds(0.6f);
    EXPECT_TRUE(source->isPlaying()) << "the restart plays the whole clip again";
    // Restarting replaces the earlier voice; it does not layer a second one as a one-shot would.
    EXPECT_EQ(backend().voices().size(), 1u);

    // Setting a clip ends the old sound and does not start the new one, which needs its own Play.
    source->SetClip(AudioClip::FromMemory("b.wav", WavBytes(1.0f)));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend().voices().empty());
}

TEST_F(AudioSourceTest, GlobalVolumeScalesEverySoundAlsoThoseAlreadyPlaying) {
    source->volume = 0.8f;
    // The voice gets source volume times one-shot volume, 0.8 * 0.5 = 0.4. Three seconds is long
    // enough for the voice to outlast the steps below.
    source->PlayOneShot(AudioClip::FromMemory("a.wav", WavBytes(3.0f)), 0.5f);
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.4f);

    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
    // 0.4 * 0.5 = 0.2, read without a step in between: the global volume reaches sounding voices
    // at once.
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.2f);
    AudioListener::SetVolume(0.0f);
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "silence is not a stop";
    // A value above the range is clamped to 1, which also brings the global factor back to full
    // for the checks below.
    AudioListener::SetVolume(7.0f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);

    source->mute = true;
    // mute and volume are plain fields that notify no one when assigned, so a frame runs before
    // the voice is read.
    h.Step();
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.0f);
    source->mute = false;
    source->volume = 0.25f;
    h.Step();
    // 0.25 * 0.5 * 1 = 0.125: the one-shot keeps the volume it was started with while the source's
    // own changes.
    EXPECT_FLOAT_EQ(VoiceVolume(), 0.125f);
}

// The volume is static and would outlast an engine. The inner scope destroys the first harness
// before the second is made, so a 0 carried over would be seen.
TEST(AudioListenerTest, ANewEngineStartsAtFullVolume) {
    {
        testsupport::Harness first;
        AudioListener::SetVolume(0.0f);
    }
    testsupport::Harness second;
    EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
}

// act is a plain function pointer, so the lambdas below cannot capture and get all they need as
// arguments.
struct StopCase {
    const char* name;
    void (*act)(testsupport::Harness&, GameObject& speaker, AudioSource& source);
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioSourceStops : public AudioSourceTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioSourceStops, WhenItsObjectOrItStopsBeingActive) {
    source->SetClip(AudioClip::FromMemory("loop.wav", WavBytes(1.0f)));
    source->loop = true;
    source->Play();
    // Adds a one-shot to the loop so both kinds of voice must go. Either lasts at least a second,
    // so in a single frame only the act can end them.
    source->PlayOneShot(source->clip());
    ASSERT_EQ(backend().voices().size(), 2u);
    GetParam().act(h, *h.Find("Speaker"), *source);
    // The cases that keep the source check its flag right after acting; the voices are counted a
    // frame later, for removal of the object too.
    h.Step();
    EXPECT_TRUE(backend().voices().empty());
    EXPECT_EQ(h.engine().GetSystem<AudioSystem>()->soundingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceStops,
    ::testing::Values(StopCase{"ObjectDeactivated",
                               [](testsupport::Harness&, GameObject& o, AudioSource& s) {
                                   o.SetActive(false);
                                   EXPECT_FALSE(s.isPlaying());
                               }},
                      StopCase{"ParentDeactivated",
                               [](testsupport::Harness& h, GameObject& o, AudioSource& s) {
                                   GameObject* parent = h.world().CreateObject("Parent");
                                   o.SetParent(parent);
                                   // The speaker's own active flag is not touched, so the source
                                   // must follow the state of its parents as well.
                                   parent->SetActive(false);
                                   EXPECT_FALSE(s.isPlaying());
                               }},
                      StopCase{"SourceDisabled",
                               [](testsupport::Harness&, GameObject&, AudioSource& s) {
                                   s.SetEnabled(false);
                                   EXPECT_FALSE(s.isPlaying());
                               }},
                      StopCase{"ObjectRemoved", [](testsupport::Harness& h, GameObject& o,
                                                   AudioSource&) { h.world().Destroy(o); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, AnInactiveSourceDoesNotPlayAndSaysSo) {
    source->SetClip(AudioClip::FromMemory("a.wav", WavBytes(1.0f)));
    h.Find("Speaker")->SetActive(false);
    // Both ways of starting are tried, since each must refuse by itself: no voice, and a log line
    // instead of an error.
    source->Play();
    source->PlayOneShot(source->clip());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(backend().voices().empty());
    EXPECT_TRUE(h.Logged("[audio] cannot play"));
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeTheSourceComesBack) {
    source->SetClip(AudioClip::FromMemory("a.wav", WavBytes(1.0f)));
    source->playOnAwake = true;
    GameObject& speaker = *h.Find("Speaker");
    // The flag was set after the scene loaded, so switching the object off and on is what triggers
    // it, with no step needed.
    speaker.SetActive(false);
    speaker.SetActive(true);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioSourceRuntime, ASourceAddedAtRunTimePlaysAOneShot) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Bullet"}]})"));
    // The new source is used in the same frame it is added, before any step has run.
    auto* source = h.Find("Bullet")->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Load("sounds/pistol_shot.wav"));
    EXPECT_TRUE(source->isPlaying());
    h.StepSeconds(AudioClip::Load("sounds/pistol_shot.wav").length() + 0.05f);
    EXPECT_FALSE(source->isPlaying());
}

// The scene leaves out play_on_awake, so the source has to start by default. Stepping twice the
// clip's length then shows that the loop flag is obeyed, not just stored.
TEST(AudioSourceScene, FieldsComeFromTheSceneFile) {
    testsupport::Harness h;
    ASSERT_TRUE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Bakcground_musics",
        "components": [{"type": "AudioSource", "clip": "sounds/music_loop.wav", "loop": true,
                        "volume": 0.6, "mute": false}]}]})"));
    auto* music = h.Find("Bakcground_musics")->GetComponent<AudioSource>();
    EXPECT_EQ(music->clip().name(), "music_loop");
    EXPECT_TRUE(music->loop);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_TRUE(music->isPlaying()) << "plays on awake unless told not to";
    h.StepSeconds(music->clip().length() * 2.0f);
    EXPECT_TRUE(music->isPlaying());
}

// Loading returns false, and the log gives both the path of the field within the scene's JSON and
// the sound file it asked for.
TEST(AudioSourceScene, AMissingSoundFileIsALoadErrorNamingIt) {
    testsupport::Harness h;
    EXPECT_FALSE(h.LoadText(R"({"scene": "Test", "objects": [{"name": "Speaker",
        "components": [{"type": "AudioSource", "clip": "sounds/no_such_sound.wav"}]}]})"));
    EXPECT_TRUE(h.Logged("/objects/0/components/0/clip"));
    EXPECT_TRUE(h.Logged("sounds/no_such_sound.wav"));
}

} // namespace
