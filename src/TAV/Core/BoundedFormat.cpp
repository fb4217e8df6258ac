/*
 * Formats text into fixed buffers and recognises a cut by comparing the length rwvsprintf answers
 * with the buffer size; a negative length passes without a warning or dots.
 */
#include "TAV/Core/BoundedFormat.h"

#include "Kits/RenderWare/RwString.h"
#include "TAV/Core/DebugPrint.h"

void FormatBounded(std::span<char> buffer, const char* pFormat, va_list args)
{
    if (buffer.empty())
        return;
    const int nLength = rwvsprintf(buffer.data(), buffer.size(), pFormat, args);
    // A length equal to the size is already a cut, as the terminator takes one byte: 16 characters
    // in 16 bytes keep 15.
    if (nLength >= 0 && static_cast<size_t>(nLength) >= buffer.size())
        WarnTextCut(buffer.data(), static_cast<size_t>(nLength), buffer.size() - 1);
}

namespace {

constexpr std::string_view ELLIPSIS = "...";

} // namespace

void FormatClipped(std::span<char> buffer, const char* pFormat, va_list args)
{
    // Three bytes or fewer cannot hold the dots and a terminator, so the plain cut with its
    // warning applies.
    if (buffer.size() <= ELLIPSIS.size())
        return FormatBounded(buffer, pFormat, args);
    const int nLength = rwvsprintf(buffer.data(), buffer.size(), pFormat, args);
    // In 16 bytes the dots land at offsets 12 to 14, before the terminator at 15.
    if (nLength >= 0 && static_cast<size_t>(nLength) >= buffer.size())
        ELLIPSIS.copy(buffer.data() + buffer.size() - 1 - ELLIPSIS.size(), ELLIPSIS.size());
}

std::string ClipText(std::string_view sText, size_t nLength)
{
    if (sText.size() <= nLength || nLength < ELLIPSIS.size())
        return std::string(sText.substr(0, nLength));
    return std::string(sText.substr(0, nLength - ELLIPSIS.size())) + std::string(ELLIPSIS);
}

void PrintBounded(std::span<char> buffer, const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    FormatBounded(buffer, pFormat, args);
    va_end(args);
}

void WarnTextCut(const char* pKept, size_t nLength, size_t nRoom)
{
    DebugPrint("WARNING: text of %zu characters cut to %zu: \"%.40s...\"\n", nLength, nRoom, pKept);
}
