#pragma once
// What the movie decoder and the sound stream exchange: packets of picture or sound bytes in the
// caller's memory, the status words they report back, and the PCM format of the sound.
#include <cstdint>

namespace Platform {

// A packet: the caller's buffer and where the receiver writes its answers (each may be NULL).
struct MediaPacket {
    uint8_t* pBuffer = nullptr;
    uint32_t nMaxSize = 0;             // bytes the buffer holds
    uint32_t* pCompletedSize = nullptr; // bytes the decoder filled
    uint32_t* pStatus = nullptr;        // the packet's status word
    int64_t* pTimestamp = nullptr;      // presentation time, 100-ns units
};

// Status words of a packet.
constexpr uint32_t PACKET_SUCCESS = 0;
constexpr uint32_t PACKET_PENDING = 0x8000000A;  // still held by the sound stream
constexpr uint32_t PACKET_FLUSHED = 0x8000000E;  // the stream was released before it played

// Interleaved signed 16-bit PCM.
struct WaveFormat {
    uint16_t nFormatTag = 1; // PCM
    uint16_t nChannels = 2;
    uint32_t nSamplesPerSec = 44100;
    uint32_t nAvgBytesPerSec = 44100 * 4;
    uint16_t nBlockAlign = 4;
    uint16_t nBitsPerSample = 16;
};

} // namespace Platform
