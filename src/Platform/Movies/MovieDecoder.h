#pragma once
// The movie decoder: reads a movie file of the data drive (WMV, or anything FFmpeg reads) and
// hands out its pictures, packed 4:2:2 (YUY2: luma 0, U, luma 1, V) in studio-range BT.601
// whatever colours the stream names, and its sound, 16-bit stereo PCM, one packet per step.
// Times are 100-ns units from the first picture. A file that cannot be read is refused with a line
// on the debugger output. One that ends before the length its header gives, or meets damage on the
// way, says in one line how far it got (pictures and seconds) when it ends, or when it is released
// before; it never crashes the decoder. The decoding library's own messages come out on the same
// output, led by the file (LibraryLog.h); their warnings are not damage. A movie whose display
// matrix turns its pictures (a phone held upright) is handed out turned, at the turned size, as
// players show it (PictureConverter.h).
#include "Platform/Movies/MediaPacket.h"

#include <cstdint>
#include <span>
#include <string>

namespace Platform {

// Answers of the decoder.
constexpr uint32_t MOVIE_OK = 0;             // a packet was filled (or more follows)
constexpr uint32_t MOVIE_END = 1;            // the pictures and the sound have ended; nothing was filled
constexpr uint32_t MOVIE_NEED_PICTURE = 0x8000000A; // the next item is a picture: offer a picture packet
constexpr uint32_t MOVIE_NEED_SOUND = 0x8000000B;   // the next item is sound: offer a sound packet
constexpr uint32_t MOVIE_FAILED = 0x80004005;       // the file cannot be read as a movie, or a packet not filled

// The widest and tallest picture the decoder hands out.
constexpr uint32_t MOVIE_MAX_SIZE = 4096;

struct MovieVideoInfo {
    uint32_t nWidth = 0;  // even
    uint32_t nHeight = 0;
    uint32_t nBitsPerPixel = 16;
    int64_t nDuration = 0; // 100-ns units, 0 when unknown
};

struct MovieDecoder;

// Opens a drive path ("D:\Data\x.wmv"); refused paths and files fail.
uint32_t MovieDecoderCreate(const char* pDrivePath, MovieDecoder** ppDecoder);
// The same over bytes in memory, which must outlive the decoder; sName names it in messages.
uint32_t MovieDecoderCreateFromMemory(std::span<const uint8_t> bytes, const char* pName, MovieDecoder** ppDecoder);
void MovieDecoderRelease(MovieDecoder* pDecoder);

void MovieDecoderGetVideoInfo(const MovieDecoder* pDecoder, MovieVideoInfo& info);
void MovieDecoderGetAudioFormat(const MovieDecoder* pDecoder, WaveFormat& format);

// What the decoder counts as wrong with the movie so far, in the words of the line it writes at
// the end ("ended early after 3 of 10 pictures (...)", "stopped after 4 pictures (...); damaged
// data skipped ([h264] ...)"); "" while nothing is. A tool that checks files asks for it.
std::string MovieDecoderGetFault(const MovieDecoder* pDecoder);

// One step: fills one packet, sound into pAudio or a picture into pVideo (width x height x 2
// bytes, rows without padding), and answers MOVIE_OK. Sound goes first: a step that offers a sound
// packet gets the next sound while the file has any, however far ahead of the next picture, so
// that a caller who keeps its sound stream full has seconds of sound queued whatever its picture
// rate (the pictures' packets wait undecoded meanwhile, up to 32 MiB of them). Pictures come in the
// order of their times. Without pVideo a picture that comes next is left waiting
// (MOVIE_NEED_PICTURE), without pAudio sound (MOVIE_NEED_SOUND).
// The movie ends when both its pictures and its sound have been handed out: sound that runs on
// after the last picture (a still with a soundtrack, music with its cover art) goes to the steps
// after it, with or without a picture packet, while the caller holds that picture. The end is
// answered only to a step that offers a picture packet (a step without one is answered
// MOVIE_NEED_PICTURE), so the last picture is always handed out first. A picture that cannot be
// converted for the screen is answered MOVIE_FAILED, its packet unfilled, and counts as damage.
uint32_t MovieDecoderDecode(MovieDecoder* pDecoder, const MediaPacket* pVideo, const MediaPacket* pAudio);

} // namespace Platform
