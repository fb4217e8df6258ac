#pragma once
// JPEG files for the tests and the fuzz seeds, written by libjpeg-turbo; the game only decodes.
// Each caller chooses the file's colour space, coding and quality, so that a fixture or seed
// shows the layout it is about.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <jpeglib.h>
#include <span>
#include <vector>

namespace JpegWriter {

// The file's bytes for nWidth x nHeight samples, rows top first, each pixel's components
// interleaved as eSamples lays them out (JCS_GRAYSCALE, JCS_RGB, JCS_EXT_RGBA, JCS_CMYK, ...),
// coded in eFile at a quality of 1 to 100, progressive or sequential, arithmetic- or
// Huffman-coded. The callers write only pictures they made: one that libjpeg-turbo cannot write
// stops the program with its message.
std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> samples, uint32_t nWidth, uint32_t nHeight,
                                J_COLOR_SPACE eSamples, J_COLOR_SPACE eFile, bool bProgressive, bool bArithmetic,
                                int nQuality);

// The file with its frame stating nWidth x nHeight. An arithmetic decoder reads what a scan
// lacks as zeros, so that a small arithmetic-coded file so changed stands for a picture of that
// size, as hostile files do.
std::vector<uint8_t> WithFrameSize(std::vector<uint8_t> file, uint16_t nWidth, uint16_t nHeight);

// The file with a comment segment of nBytes (at most 65533) after its start.
std::vector<uint8_t> WithComment(const std::vector<uint8_t>& file, uint16_t nBytes);

} // namespace JpegWriter
