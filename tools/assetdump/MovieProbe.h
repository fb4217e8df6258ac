#pragma once
// What a movie's container says of it, asked of FFmpeg's demuxer without decoding it: the
// container's name, its length, and the codec, size, pixel format and rate of the picture stream
// and the turn that its display matrix asks for, and the codec, rate and channels of the sound stream that the game's movie decoder would pick.
// assetdump prints these beside what the game's decoder makes of the file.
#include <cstdint>
#include <span>
#include <string>

struct MovieFacts {
    std::string sContainer;      // "ASF (Advanced / Active Streaming Format)"
    double fSeconds = 0;         // 0 when the container does not say
    std::string sPictureCodec;   // "wmv2 (Windows Media Video 8)"; empty without pictures
    uint32_t nWidth = 0;
    uint32_t nHeight = 0;
    std::string sPixelFormat;    // "yuv420p"
    double fPicturesPerSecond = 0; // 0 when unknown
    int nRotation = 0;           // the turn the display matrix asks for, degrees anticlockwise
    int64_t nPictures = 0;       // as the container counts them; 0 when it does not
    std::string sSoundCodec;     // empty without sound
    uint32_t nSoundRate = 0;
    uint32_t nSoundChannels = 0;
};

// False with FFmpeg's reason when no demuxer reads the bytes; a demuxer that reads them but
// finds no streams answers true with its name alone. The library's messages come out led by
// pName, as the game's decoder shows them.
bool ProbeMovie(std::span<const uint8_t> file, MovieFacts& facts, std::string& sError, const char* pName);
