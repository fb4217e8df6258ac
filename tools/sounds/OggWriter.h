#pragma once
// Sound files for the demo data and the tests: frames written as Ogg Vorbis by libvorbisenc.
// The game only decodes; only the tools and the tests encode.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace SoundTools {

// The bytes of an Ogg Vorbis file holding the interleaved 16-bit frames, as one logical stream of
// that serial number (the links of a chained file differ in theirs).
std::string EncodeOggVorbis(std::span<const int16_t> frames, int nChannels, int nRate, int nSerial = 0x5EED);

// The length of the Ogg page at nOffset of an encoded file: its 27-byte header, its table of
// segment sizes and its segments.
size_t OggPageLength(const std::string& sBytes, size_t nOffset);

// A second of mono tone whose last page stands twice, its header once more just before it, behind
// a page of another stream: libvorbisfile reads it to its end, and seeking back to its start then
// corrupts libogg (a loop must open such a file afresh instead).
std::string ToneWithLastPageTwice(int nRate);

// The file as a copy that lost its page nPage (counted from 0, headers included) holds it; the
// file whole when it has no such page whole.
std::string WithoutOggPage(const std::string& sFile, size_t nPage);

// The file with nCount bytes from nOffset on spoiled (each flipped in four of its bits), as a
// copy damaged in the middle holds them.
std::string WithSpoiledBytes(const std::string& sFile, size_t nOffset, size_t nCount);

// A sine tone on every channel (the right channel of stereo at half the amplitude).
std::vector<int16_t> SineFrames(int nChannels, int nRate, int nFrames, double dHz, double dAmplitude);

// Pseudo-random frames, which compress poorly: a file of many pages.
std::vector<int16_t> NoiseFrames(int nChannels, int nFrames);

} // namespace SoundTools
