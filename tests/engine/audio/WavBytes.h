// WavBytes: small WAV files made in memory for the audio tests (silence of a given length, in
// any of the layouts that sound files come in).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

struct WavLayout {
    uint16_t encoding = 1; // 1 PCM, 3 float, 0xFFFE extensible (PCM inside)
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bits = 16;
    bool oddChunkFirst = false; // an odd-sized chunk (padded) before the format chunk
    int64_t claimedExtra = 0;   // bytes the data chunk claims beyond what it holds
};

inline void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

inline std::vector<uint8_t> WavBytes(float seconds, const WavLayout& l = {}) {
    const auto frames =
        static_cast<uint32_t>(std::lround(seconds * static_cast<float>(l.sampleRate)));
    const uint16_t blockAlign = static_cast<uint16_t>(l.channels * l.bits / 8);
    const uint32_t dataBytes = frames * blockAlign;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0); // patched below
    PutTag(b, "WAVE");
    if (l.oddChunkFirst) {
        PutTag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {'a', 'b', 'c', 0}); // three bytes and the pad byte
    }
    const bool extensible = l.encoding == 0xFFFE;
    PutTag(b, "fmt ");
    Put32(b, extensible ? 40 : 16);
    Put16(b, l.encoding);
    Put16(b, l.channels);
    Put32(b, l.sampleRate);
    Put32(b, l.sampleRate * blockAlign);
    Put16(b, blockAlign);
    Put16(b, l.bits);
    if (extensible) {
        Put16(b, 22);     // extension size
        Put16(b, l.bits); // valid bits
        Put32(b, 0);      // channel mask
        Put16(b, 1);      // sub-format: PCM, then the rest of its GUID
        const uint8_t guid[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), std::begin(guid), std::end(guid));
    }
    PutTag(b, "data");
    Put32(b, static_cast<uint32_t>(dataBytes + l.claimedExtra));
    b.insert(b.end(), dataBytes, 0);
    const uint32_t riff = static_cast<uint32_t>(b.size() - 8);
    for (int i = 0; i < 4; ++i)
        b[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(riff >> (8 * i));
    return b;
}

} // namespace
