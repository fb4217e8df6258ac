#include "Platform/Textures/JpegFrame.h"

#include "Platform/Files/FileBytes.h"

#include <cstring>

namespace Platform {

namespace {

// The markers after 0xFF that start a frame; 0xC4, 0xC8 and 0xCC carry tables.
bool IsFrameMarker(uint32_t nMarker)
{
    return nMarker >= 0xC0 && nMarker <= 0xCF && nMarker != 0xC4 && nMarker != 0xC8 && nMarker != 0xCC;
}

} // namespace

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
            return frame;
        }
        const uint32_t nLength = BigEndian16(file, nSegment);
        if (nLength < 2) {
            frame.bDamaged = true;
            return frame;
        }
        if (nMarker == 0xEE && nLength >= 12 && nSegment + 14 <= file.size() &&
            std::memcmp(&file[nSegment + 2], "Adobe", 5) == 0)
            frame.nAdobeTransform = static_cast<int>(ByteAt(file, nSegment + 13));
        nOffset = nSegment + nLength;
    }
    return frame;
}

} // namespace Platform
