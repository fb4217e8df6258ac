#pragma once
// The movie writer: encodes a movie of coloured scenes, each a background with a bar that
// sweeps across it and a tone, as a WMV file (ASF with WMV8 pictures and WMA sound) through
// libavcodec, as Matroska with the same pictures and sound when the output ends in ".mkv", or as
// MP4 (MPEG-4 pictures, AAC sound) when it ends in ".mp4".
// The demo's movies and the tests' come from it; its text form lets a designer describe a movie
// in a few lines:
//
//     size 320 240            width (even) and height
//     rate 25                 pictures per second
//     sound 44100             sample rate of the stereo sound; 0: no sound
//     colour bt709 full       colour matrix (bt601, bt709) and range (limited, full) of the
//                             pictures; without it, limited range and the matrix that players
//                             assume of a stream that names none: bt709 from 1280 wide or more
//                             than 576 lines up, bt601 below
//     scene 2.0 16 32 96 240 200 40 440
//                             seconds, background R G B, bar R G B, tone in Hz (0: silence)
//     tail 9.0 330            sound that runs on after the last picture: seconds, tone in Hz
//     turn 90                 the display matrix of a phone held upright: players show the
//                             stored pictures turned 90, 180 or 270 degrees anticlockwise (MP4)
//
// "#" starts a comment; a movie has at least one scene. A WMV file cannot name its colours, so
// colours other than those assumed for its size are written to Matroska only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace MovieWriter {

struct Scene {
    double fSeconds = 1.0;
    uint8_t aBackground[3] = {0, 0, 0};
    uint8_t aBar[3] = {0, 0, 0}; // the bar of the background's colour is not seen
    double fToneHz = 0;
};

enum class ColourMatrix { BT601, BT709 };

struct Movie {
    uint32_t nWidth = 160;
    uint32_t nHeight = 120;
    uint32_t nFramesPerSecond = 25;
    uint32_t nSampleRate = 44100;
    bool bColourGiven = false; // else the matrix follows the size, and the range is limited
    ColourMatrix matrix = ColourMatrix::BT601;
    bool bFullRange = false;
    std::vector<Scene> scenes;
    double fTailSeconds = 0; // sound after the last picture (needs sound)
    double fTailToneHz = 0;
    int nTurn = 0; // degrees anticlockwise that the display matrix asks for
};

// The matrix that players assume of a stream of this size that names none.
ColourMatrix AssumedMatrix(uint32_t nWidth, uint32_t nHeight);

// Reads the text form; false with "line N: what" in sError.
bool ParseMovie(std::string_view sText, Movie& movie, std::string& sError);
// Writes the movie to a host path, whole or not at all (WholeFileWriter.h); false with the reason
// in sError.
bool WriteMovie(const Movie& movie, const std::string& sHostPath, std::string& sError);

// Sets the colour matrix that a written Matroska file names to any number, also one the library
// does not know and will not write (as a damaged file or one of a later standard may carry):
// the file's pictures must name a matrix ("colour" line). False when the bytes name none.
bool SetMatroskaMatrixNumber(std::vector<uint8_t>& bytes, uint8_t nMatrix);

} // namespace MovieWriter
