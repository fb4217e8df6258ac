#include "Kits/Audio/OggDamage.h"

#include <ogg/ogg.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace AudioKit {

namespace {

constexpr long PAGE_SCAN_BYTES = 65536;

// Each stream's serial number and the number of its last page read.
using PageNumbers = std::vector<std::pair<int, long>>;

// The jump in the page numbers of the page's stream, as text, or empty; notes its number.
std::string PageNumberJump(PageNumbers& streams, const ogg_page& page)
{
    const int nSerial = ogg_page_serialno(&page);
    const long nPage = ogg_page_pageno(&page);
    for (auto& [nStream, nLast] : streams)
        if (nStream == nSerial) {
            const long nMissing = nPage - nLast - 1;
            nLast = nPage;
            if (nMissing <= 0)
                return {};
            return (nMissing == 1 ? std::string("a page is missing") : std::to_string(nMissing) + " pages are missing") +
                   " (its pages go from " + std::to_string(nPage - nMissing - 1) + " to " + std::to_string(nPage) + ")";
        }
    streams.emplace_back(nSerial, nPage);
    return {};
}

std::string SoundTime(int64_t nGranule, long nRate)
{
    if (nRate <= 0 || nGranule < 0)
        return {};
    char aText[48];
    std::snprintf(aText, sizeof(aText), ", %.2f s into the sound", static_cast<double>(nGranule) / nRate);
    return aText;
}

} // namespace

std::string FindOggDamage(FILE* pFile, long nRate)
{
    const off_t nPosition = ftello(pFile);
    if (fseeko(pFile, 0, SEEK_SET) != 0)
        return {};
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    PageNumbers streams;
    uint64_t nOffset = 0;     // of the next byte the sync hands out
    uint64_t nSkipped = 0;    // bytes that are no page, since the last page
    uint64_t nSkipStart = 0;
    int64_t nGranule = -1;    // of the last page that ends a packet
    std::string sDamage;
    while (sDamage.empty()) {
        ogg_page page;
        const long nResult = ogg_sync_pageseek(&sync, &page);
        if (nResult < 0) {
            nSkipStart = nSkipped == 0 ? nOffset : nSkipStart;
            nSkipped += static_cast<uint64_t>(-nResult);
            nOffset += static_cast<uint64_t>(-nResult);
            continue;
        }
        if (nResult > 0 && nSkipped > 0) {
            sDamage = std::to_string(nSkipped) + " bytes at byte " + std::to_string(nSkipStart) + " are no Ogg page";
            break;
        }
        if (nResult > 0) {
            const std::string sJump = PageNumberJump(streams, page);
            if (!sJump.empty())
                sDamage = sJump + " at byte " + std::to_string(nOffset);
            else if (ogg_page_granulepos(&page) >= 0)
                nGranule = ogg_page_granulepos(&page);
            nOffset += static_cast<uint64_t>(nResult);
            continue;
        }
        char* pBuffer = ogg_sync_buffer(&sync, PAGE_SCAN_BYTES);
        const size_t nRead = pBuffer != nullptr ? std::fread(pBuffer, 1, PAGE_SCAN_BYTES, pFile) : 0;
        if (nRead == 0)
            break; // a page cut at the end, or bytes after the last page, are the end check's
        ogg_sync_wrote(&sync, static_cast<long>(nRead));
    }
    ogg_sync_clear(&sync);
    fseeko(pFile, nPosition, SEEK_SET);
    return sDamage.empty() ? sDamage : sDamage + SoundTime(nGranule, nRate);
}

} // namespace AudioKit
