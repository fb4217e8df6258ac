#pragma once
// The movie's sound, as the console's sound library offered it: a sound device with a clock in
// 100-ns units, and streams fed with packets of PCM. A stream plays through an audio output, one
// source of the process's one sound device, mixed with the game's sound. A packet's status word
// reads PACKET_PENDING from its submission until the device's periodic work after it has played;
// the stream reads the packet's bytes until then. The clock leads: without a sound device the
// stream plays silently at the clock's pace, and a stream whose device falls well behind the
// clock (a clock that a fixed time step moves faster than real time) skips what the clock has
// passed, so that its packets come back while the pictures go on.
#include "Platform/Movies/MediaPacket.h"

#include <cstdint>

namespace Platform {

struct SoundDevice;
struct SoundStream;

// The process's one sound device.
SoundDevice* SoundDeviceGet();
// The clock: the performance counter in 100-ns units (so a fake or fixed-step counter drives it).
int64_t SoundDeviceGetTime(const SoundDevice* pDevice);
// Writes the status words of the packets that have played since the last call.
void SoundDeviceDoWork(SoundDevice* pDevice);

// A stream of nMaxPackets packets at most; NULL for a format other than 16-bit PCM of one or two
// channels at 8 to 192 kHz.
SoundStream* SoundStreamCreate(SoundDevice* pDevice, const WaveFormat& format, uint32_t nMaxPackets);
// A stream starts playing; paused, it holds its place.
void SoundStreamPause(SoundStream* pStream, bool bPause);
// Queues the packet's nMaxSize bytes; false (and the status word untouched) when the stream
// already holds nMaxPackets packets.
bool SoundStreamProcess(SoundStream* pStream, const MediaPacket& packet);
// Packets not yet played read PACKET_FLUSHED; the stream is gone.
void SoundStreamRelease(SoundStream* pStream);

} // namespace Platform
