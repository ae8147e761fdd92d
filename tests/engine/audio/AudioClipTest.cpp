// Sound files: the length read from WAV and Ogg files of every layout, bad files, and the
// game's own sounds.
#include "engine/audio/AudioClip.h"
#include "engine/core/LoadContext.h"

#include "WavBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

// Loads sound files through AudioClip and checks either the length, channels and rate it reports
// or the LoadError it throws. One parameterized suite covers WAV layouts that load, another covers
// broken files, several made by overwriting header fields of a valid 0.1 second file at fixed
// offsets. Separate tests cover an overstated data chunk, an Ogg file and loading one path twice.
// The shipped sounds are checked last, for format, length and total size, then for loudness
// computed from their raw samples.
struct LayoutCase {
    const char* name;
    WavLayout layout;
    float seconds;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class WavLength : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WavLength, ComesFromTheHeaderAndTheSampleData) {
    const LayoutCase& c = GetParam();
    const AudioClip clip = AudioClip::FromMemory("sounds/test.wav", WavBytes(c.seconds, c.layout));
    // WavBytes rounds to whole frames, so the length can be off by half a frame: at 11025 Hz about
    // 0.000045 seconds, inside the tolerance.
    EXPECT_NEAR(clip.length(), c.seconds, 1e-4f);
    EXPECT_EQ(clip.data()->channels, c.layout.channels);
    EXPECT_EQ(clip.data()->sampleRate, static_cast<int>(c.layout.sampleRate));
    EXPECT_EQ(clip.name(), "test");
}

// The layout values are encoding, channels, rate, bits, odd chunk and extra claimed bytes. In the
// last case 5000 extra bytes would be 2500 frames, about 0.11 seconds more, yet the expected
// length stays 0.4 because only bytes present count.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WavLength,
    ::testing::Values(
        LayoutCase{"Mono16", {}, 0.75f}, LayoutCase{"Stereo16At44k", {1, 2, 44100, 16}, 1.5f},
        LayoutCase{"Mono8", {1, 1, 11025, 8}, 0.2f}, LayoutCase{"Float32", {3, 2, 48000, 32}, 2.0f},
        LayoutCase{"Extensible24", {0xFFFE, 2, 48000, 24}, 0.5f},
        LayoutCase{"OddChunkBeforeFormat", {1, 1, 22050, 16, true}, 0.3f},
        LayoutCase{"DataClaimsMoreThanTheFileHolds", {1, 1, 22050, 16, false, 5000}, 0.4f}),
    [](const auto& info) { return std::string(info.param.name); });

// The reason is a fragment to be found in the error's text, not the whole message, so wording
// around it may change.
struct BadCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

// The cut keeps 12 bytes of RIFF header and 24 of format chunk, and leaves the RIFF size field
// claiming the full length.
std::vector<uint8_t> WithoutData() {
    std::vector<uint8_t> b = WavBytes(0.1f);
    b.resize(36); // RIFF header and format chunk only
    return b;
}

// The encoding is the first field of the format chunk's body, at 12 + 8 = 20, stored low byte
// first.
std::vector<uint8_t> WithEncoding(uint16_t encoding) {
    std::vector<uint8_t> b = WavBytes(0.1f);
    b[20] = static_cast<uint8_t>(encoding);
    b[21] = static_cast<uint8_t>(encoding >> 8);
    return b;
}

// A valid file whose format claims `rate` samples a second or `channels` channels.
std::vector<uint8_t> Claiming(uint32_t rate, uint16_t channels = 1) {
    std::vector<uint8_t> b = WavBytes(0.1f);
    // Little-endian order: 0x80000000 is written as 00 00 00 80. The byte rate and block size
    // after it keep their old values, so only the rate and channel fields differ from a valid
    // file.
    for (int i = 0; i < 4; ++i)
        b[24 + static_cast<size_t>(i)] = static_cast<uint8_t>(rate >> (8 * i));
    b[22] = static_cast<uint8_t>(channels);
    b[23] = static_cast<uint8_t>(channels >> 8);
    return b;
}

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class BadSoundFile : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSoundFile, IsALoadErrorNamingTheFile) {
    try {
        AudioClip::FromMemory("sounds/bad.wav", GetParam().bytes);
        // FAIL ends the test here, so a bad file that loads cannot pass by never reaching the
        // catch block.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file(), "sounds/bad.wav");
        EXPECT_NE(e.reason().find(GetParam().reason), std::string::npos) << e.what();
    }
}

// The two largest rates do not fit a signed 32-bit integer, so a reader that narrowed them before
// checking would see a negative number. The 601 second file uses 4000 Hz, the lowest accepted
// rate, in 8-bit mono, which keeps it near 2.4 MB and lets it fail on length alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundFile,
    ::testing::Values(BadCase{"Empty", {}, "not a WAV file"},
                      BadCase{"Text",
                              {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'},
                              "not a WAV file"},
                      BadCase{"NoSampleData", WithoutData(), "no sample data"},
                      BadCase{"CompressedWithoutFrameCount", WithEncoding(2),
                              "unsupported WAV encoding 2"},
                      BadCase{"BrokenOgg", {'O', 'g', 'g', 'S', 0, 0, 0, 0}, "Ogg Vorbis"},
                      BadCase{"RateOf2To31", Claiming(0x80000000u), "WAV sample rate 2147483648"},
                      BadCase{"RateOf2To32Less1", Claiming(0xFFFFFFFFu), "is not 4000 to 384000"},
                      BadCase{"RateOf1", Claiming(1), "WAV sample rate 1 is not 4000 to 384000"},
                      BadCase{"ManyChannels", Claiming(22050, 300), "300 channels"},
                      BadCase{"LongerThanTenMinutes", WavBytes(601.0f, {1, 1, 4000, 8}),
                              "the sound lasts 601 seconds, more than 600"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the mixer is handed claims no more samples than the file holds: its WAV reader sizes its
// buffer by the data chunk's claim (a claim of 4 GiB in a 3 KB file took 4 GiB).
TEST(AudioClipFiles, ADataChunkClaimingMoreIsCutToWhatTheFileHolds) {
    std::vector<uint8_t> b = WavBytes(0.1f);
    const size_t sizeAt = 40; // "data" at 36, its size after it
    // 0.1 seconds at 22050 Hz is 2205 frames of two bytes, so 4410 bytes follow the 44-byte
    // header.
    const uint32_t held = static_cast<uint32_t>(b.size() - 44);
    for (int i = 0; i < 4; ++i)
        b[sizeAt + static_cast<size_t>(i)] = 0xFF;
    const AudioClip clip = AudioClip::FromMemory("sounds/claims.wav", b);
    const std::vector<uint8_t>& kept = clip.data()->bytes;
    // Reads a little-endian size; each byte is widened to unsigned first, so shifting by 24 cannot
    // run into a sign bit.
    auto u32 = [&](size_t at) {
        return uint32_t{kept[at]} | uint32_t{kept[at + 1]} << 8 | uint32_t{kept[at + 2]} << 16 |
               uint32_t{kept[at + 3]} << 24;
    };
    EXPECT_EQ(u32(sizeAt), held);
    // The RIFF size counts all but its own tag and size field, 8 bytes, and has to match the bytes
    // kept as well.
    EXPECT_EQ(u32(4), kept.size() - 8);
    EXPECT_NEAR(clip.length(), 0.1f, 1e-3f);
}

TEST(AudioClipFiles, OggLengthIsKnownWithoutAnAudioDevice) {
    // The test tone lies beside this source file, not among the game's assets, so it is read here
    // and passed in as bytes.
    const auto path =
        std::filesystem::path(__FILE__).parent_path() / "data" / "tone_half_second.ogg";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const AudioClip clip = AudioClip::FromMemory(
        "sounds/tone.ogg", {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    // 11025 frames in half a second means a rate of 22050 Hz.
    EXPECT_EQ(clip.data()->frames, 11025);
    EXPECT_FLOAT_EQ(clip.length(), 0.5f);
    EXPECT_EQ(clip.data()->channels, 1);
}

TEST(AudioClipFiles, AreLoadedOncePerPath) {
    const AudioClip a = AudioClip::Load("sounds/glass_break.wav");
    const AudioClip b = AudioClip::Load("sounds/glass_break.wav");
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.file(), "sounds/glass_break.wav");
    EXPECT_THROW(AudioClip::Load("sounds/missing.wav"), LoadError);
    EXPECT_THROW(AudioClip::Load("../outside.wav"), LoadError);
}

// The game's sounds: all there, in the one format the game ships, short, and small together.
TEST(GameSounds, AreShortMono16BitFilesUnderFourMegabytes) {
    const struct {
        const char* file;
        float minSeconds, maxSeconds;
    } expected[] = {
        {"pistol_shot.wav", 0.2f, 1.0f},  {"rifle_shot.wav", 0.4f, 1.5f},
        {"enemy_shot.wav", 0.3f, 1.5f},   {"glass_break.wav", 0.4f, 1.5f},
        {"stone_hit.wav", 0.1f, 1.0f},    {"person_cry.wav", 0.4f, 1.5f},
        {"time_alarm.wav", 1.0f, 5.0f},   {"level_finish.wav", 1.0f, 4.0f},
        {"level_lost.wav", 1.0f, 4.0f},   {"button_click.wav", 0.02f, 0.3f},
        {"music_loop.wav", 8.0f, 12.0f},  {"scope_zoom.wav", 0.1f, 0.6f},
        {"hit_click.wav", 0.02f, 0.3f},   {"menu_music.wav", 8.0f, 12.0f},
        {"civilian_hit.wav", 0.3f, 1.5f},
    };
    uintmax_t total = 0;
    for (const auto& e : expected) {
        SCOPED_TRACE(e.file);
        const AudioClip clip = AudioClip::Load(std::string("sounds/") + e.file);
        EXPECT_EQ(clip.data()->channels, 1);
        EXPECT_EQ(clip.data()->sampleRate, 44100);
        // Two bytes a frame after a 44-byte header leaves no room for extra chunks. Loudness
        // relies on this when it starts reading samples at byte 44.
        EXPECT_EQ(clip.data()->bytes.size(), 44 + 2 * clip.data()->frames) << "plain 16-bit PCM";
        EXPECT_GE(clip.length(), e.minSeconds);
        EXPECT_LE(clip.length(), e.maxSeconds);
    }
    // Every entry in the folder counts towards the limit, also a sound that is not in the table
    // above.
    for (const auto& f : std::filesystem::directory_iterator(AssetRoot() + "/sounds"))
        total += f.file_size();
    EXPECT_LT(total, 4u * 1024 * 1024);
}

// The loudest 400 ms window's RMS of a shipped 16-bit mono clip, dBFS (the whole clip when it
// is shorter): the measure the clips are levelled by.
double Loudness(const char* file) {
    const AudioClip clip = AudioClip::Load(std::string("sounds/") + file);
    const std::vector<uint8_t>& bytes = clip.data()->bytes;
    std::vector<double> squares;
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
        // The cast restores the sign: bytes 00 C0 join to 49152, which becomes -16384, or -0.5 of
        // full scale, and adds 0.25 to the squares.
        const auto v = static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8));
        squares.push_back((v / 32768.0) * (v / 32768.0));
    }
    // At 44100 Hz this is 17640 samples; a shorter clip is measured as a single window.
    const size_t window = std::min<size_t>(squares.size(), clip.data()->sampleRate * 4 / 10);
    double best = 0.0;
    // Windows overlap: a full one moves on by 17640 / 8 + 1 = 2206 samples, about 50 ms. The added
    // 1 keeps the step above zero for a tiny window.
    for (size_t start = 0; start + window <= squares.size(); start += window / 8 + 1) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += squares[i];
        best = std::max(best, sum / static_cast<double>(window));
    }
    // The factor is 10 because these are mean squares, not amplitudes: 0.25 gives about -6 dB. The
    // floor turns pure silence into -120 dB instead of the logarithm of zero.
    return 10.0 * std::log10(std::max(best, 1e-12));
}

// Mixed by purpose: the shot and the rewards lead; the failures are clear but never louder than
// them; each kind is levelled alike, within a decibel.
TEST(GameSounds, ShotAndRewardsLeadAndFailuresStayUnderThem) {
    const double shot = Loudness("pistol_shot.wav");
    EXPECT_NEAR(Loudness("rifle_shot.wav"), shot, 1.0);
    const double reward = Loudness("glass_break.wav");
    EXPECT_NEAR(Loudness("level_finish.wav"), reward, 1.0);
    for (const char* failure : {"person_cry.wav", "level_lost.wav", "civilian_hit.wav"}) {
        SCOPED_TRACE(failure);
        const double level = Loudness(failure);
        // Failures must lie more than two decibels under both leaders, beyond the one decibel of
        // spread allowed within a kind.
        EXPECT_LT(level, reward - 2.0);
        EXPECT_LT(level, shot - 2.0);
        EXPECT_GT(level, -24.0) << "still clear";
    }
    EXPECT_LT(Loudness("music_loop.wav"), Loudness("button_click.wav"));
    EXPECT_NEAR(Loudness("menu_music.wav"), Loudness("music_loop.wav"), 1.0);
}

} // namespace
