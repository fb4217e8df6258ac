/*
 * Steps over a JPEG's segments by their length fields until a marker starts a frame, then copies
 * that header's fields into a JpegFrame. FindJpegFrame skips the start-of-image marker unchecked,
 * so StartsAsJpeg is the test to make first. Failure shows only in the result: nMarker stays 0
 * when no frame was reached.
 */
#include "Platform/Textures/JpegFrame.h"

#include "Platform/Files/FileBytes.h"

namespace Platform {

namespace {

// The markers after 0xFF that start a frame; 0xC4, 0xC8 and 0xCC carry tables.
bool IsFrameMarker(uint32_t nMarker)
{
    return nMarker >= 0xC0 && nMarker <= 0xCF && nMarker != 0xC4 && nMarker != 0xC8 && nMarker != 0xCC;
}

void ReadFrameHeader(std::span<const uint8_t> file, JpegFrame& frame)
{
    // The length field takes two bytes, so the precision is at n + 2. Components take three bytes
    // each from n + 8, which puts the sampling factors at n + 9, n + 12 and n + 15; entries beyond
    // nComponents hold whatever bytes follow.
    const uint64_t n = frame.nSegment;
    frame.nPrecision = ByteAt(file, n + 2);
    frame.nHeight = BigEndian16(file, n + 3);
    frame.nWidth = BigEndian16(file, n + 5);
    frame.nComponents = ByteAt(file, n + 7);
    // Each component: its id, its sampling factors, its table.
    for (uint64_t i = 0; i < 3; ++i)
        frame.aSampling[i] = static_cast<uint8_t>(ByteAt(file, n + 9 + 3 * i));
}

} // namespace

bool StartsAsJpeg(std::span<const uint8_t> file)
{
    size_t i = 0;
    while (ByteAt(file, i) == 0xFF)
        ++i;
    return i > 0 && ByteAt(file, i) == 0xD8;
}

JpegFrame FindJpegFrame(std::span<const uint8_t> file)
{
    JpegFrame frame;
    uint64_t nOffset = 0;
    while (ByteAt(file, nOffset) == 0xFF)
        ++nOffset;
    ++nOffset; // the start of the image
    while (nOffset < file.size()) {
        if (ByteAt(file, nOffset) != 0xFF) {
            frame.bDamaged = true;
            return frame;
        }
        while (ByteAt(file, nOffset) == 0xFF)
            ++nOffset;
        const uint32_t nMarker = ByteAt(file, nOffset++);
        if (nMarker == 0x01 || (nMarker >= 0xD0 && nMarker <= 0xD8))
            continue; // markers without a length
        if (nMarker == 0xD9 || nMarker == 0xDA)
            return frame;
        const uint64_t nSegment = nOffset;
        if (IsFrameMarker(nMarker)) {
            frame.nMarker = nMarker;
            frame.nSegment = nSegment;
            ReadFrameHeader(file, frame);
            return frame;
        }
        const uint32_t nLength = BigEndian16(file, nSegment);
        if (nLength < 2) {
            frame.bDamaged = true;
            return frame;
        }
        // The length counts its own two bytes: a field at offset 4 holding 16 puts the next marker
        // at 20.
        nOffset = nSegment + nLength;
    }
    return frame;
}

} // namespace Platform
