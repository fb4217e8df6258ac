#pragma once
// A JPEG file's start and its frame header, read once for the image reader and assetdump: the
// segments before the first scan walked, without decoding, to the marker that starts a frame,
// whose kind names the coding, and whose header gives the size and the components. The image
// reader refuses the codings it cannot read by it; assetdump describes the frame from it.
#include <cstdint>
#include <span>

namespace Platform {

struct JpegFrame {
    // The frame's marker (0xC0 to 0xCF, but for the table markers), or 0 when the scan or the end
    // of the file comes first.
    uint32_t nMarker = 0;
    // The offset of the frame header's length field.
    uint64_t nSegment = 0;
    // The frame header's fields; the sampling factors of the first three components.
    uint32_t nPrecision = 0;
    uint32_t nHeight = 0;
    uint32_t nWidth = 0;
    uint32_t nComponents = 0;
    uint8_t aSampling[3] = {};
    // The walk met a byte other than a marker, or a length that leads nowhere, before the frame.
    bool bDamaged = false;
};

// Fill bytes (0xFF), then the start-of-image marker.
bool StartsAsJpeg(std::span<const uint8_t> file);
JpegFrame FindJpegFrame(std::span<const uint8_t> file);

} // namespace Platform
