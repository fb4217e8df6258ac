#pragma once
// Test fixtures for the audio kit: sounds written as Ogg Vorbis files by libvorbisenc.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace AudioTest {

// The bytes of an Ogg Vorbis file holding the interleaved 16-bit frames.
std::string EncodeOggVorbis(std::span<const int16_t> frames, int nChannels, int nRate);

// A sine tone on every channel (the right channel of stereo at half the amplitude).
std::vector<int16_t> SineFrames(int nChannels, int nRate, int nFrames, double dHz, double dAmplitude);

// Pseudo-random frames, which compress poorly: a file of many pages.
std::vector<int16_t> NoiseFrames(int nChannels, int nFrames);

} // namespace AudioTest
