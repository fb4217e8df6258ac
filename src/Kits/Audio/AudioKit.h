#pragma once
// The audio kit: everything the sound system plays goes through these calls. Start-up runs in
// this order: SetMemoryPool, SetDspImage, SetSpeakerMode, Initialise; Update once a frame; Close
// before the pool is freed. While the kit is not running (before Initialise, after Close, or when
// it could not start) every call is harmless: a play answers -1, a load NULL, getters 0 or false,
// the rest do nothing. The kit mixes on the sound device's thread; callers take no lock.
#include "Kits/Audio/AudioTypes.h"
#include "Kits/Audio/Channel.h"
#include "Kits/Audio/Panning.h"

#include <cstddef>
#include <cstdint>

namespace AudioKit {

struct Sample;
class Stream;

// The kit allocates only inside this memory, which must outlive Close. Refused while running.
bool SetMemoryPool(void* pPool, size_t nLength);
// The DSP effects image, a drive path, read at Initialise when present; the mixer runs no DSP
// effects, so a missing image changes nothing.
void SetDspImage(const char* pPath);
// Every speaker mode mixes to stereo.
void SetSpeakerMode(int nMode);
// Plays through the sound device, asking for nMixRate Hz (a device that a movie's sound opened
// first keeps its rate), with nChannels voices (0: 64; at most 4096). The flags are reserved.
// False, and the kit stays stopped, without a pool or a device.
bool Initialise(int nMixRate, int nChannels, uint32_t nFlags);
void Update();
// Stops every voice, releases every sample and stream, and forgets the pool.
void Close();
// Whether Initialise started the kit, and whether it holds a pool, for its owner's checks.
bool IsRunning();
bool HasMemoryPool();

// Sound data from Ogg Vorbis files on the data drive; nMode combines EAudioMode values.
Sample* LoadSample(const char* pPath, uint32_t nMode);
Stream* OpenStream(const char* pPath, uint32_t nMode);
Sample* GetStreamSample(Stream* pStream);
void SetSampleDistances(Sample* pSample, float fMinDistance, float fMaxDistance);
void FreeSample(Sample* pSample);  // not for a stream's sample: closing the stream frees it
void CloseStream(Stream* pStream);

// Voices. nChannel -1 takes any channel (see Mixer); the handle holds the channel in its low
// 12 bits and a use count above, and calls with a stale handle do nothing.
int PlaySample(int nChannel, Sample* pSample, bool bPaused);
int PlayStream(int nChannel, Stream* pStream, bool bPaused);
int GetFrequency(int hChannel);
void SetFrequency(int hChannel, int nFrequency);
void SetPriority(int hChannel, int nPriority);
void SetPaused(int hChannel, bool bPaused);
void Stop(int hChannel);
bool IsPlaying(int hChannel);
void SetVolume(int hChannel, int nVolume); // 0..255, clamped
void SetPan(int hChannel, int nPan);       // 0..255, clamped; 128 the centre

// 3-D sound. Up to four listeners; a voice is heard by the nearest. The mixer has no Doppler
// shift: velocities are accepted and not used.
void SelectListener(int nIndex, int nCount);
void SetListenerAttributes(const AudioVector* pPosition, const AudioVector* pVelocity, float fForwardX,
                           float fForwardY, float fForwardZ, float fTopX, float fTopY, float fTopZ);
// A NULL position keeps the channel's position.
void SetChannelAttributes(int hChannel, const AudioVector* pPosition, const AudioVector* pVelocity);

// Copies of what the kit holds, for checks: a voice's channel settings (false for a stale handle
// or a stopped kit), and the listeners with the current selection (the defaults when stopped).
bool GetChannel(int hChannel, Channel& rChannel);
ListenerSelection GetListeners();

} // namespace AudioKit
