#include "Kits/Audio/VorbisFile.h"

#include "Kits/Audio/OggDamage.h"
#include "Platform/Files/Drive.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>

namespace AudioKit {

namespace {

// The longest Ogg page is 27 + 255 + 255 * 255 bytes: the last complete page of a file begins
// within two pages of its end.
constexpr long TAIL_BYTES = 2 * (27 + 255 + 255 * 255);
// Holes read past in one call: a file of nothing but holes ends the read all the same.
constexpr int MAX_HOLES_A_READ = 64;

size_t ReadSource(void* pBuffer, size_t nSize, size_t nCount, void* pSource)
{
    return std::fread(pBuffer, nSize, nCount, static_cast<FILE*>(pSource));
}

int SeekSource(void* pSource, ogg_int64_t nOffset, int nWhence)
{
    return fseeko(static_cast<FILE*>(pSource), static_cast<off_t>(nOffset), nWhence);
}

long TellSource(void* pSource) { return static_cast<long>(ftello(static_cast<FILE*>(pSource))); }

// The decoder on the file from its first byte; the file stays open when the decoder is cleared.
int OpenDecoder(FILE* pFile, OggVorbis_File& file)
{
    if (fseeko(pFile, 0, SEEK_SET) != 0)
        return OV_EREAD;
    return ov_open_callbacks(pFile, &file, nullptr, 0, ov_callbacks{&ReadSource, &SeekSource, nullptr, &TellSource});
}

// True when every chained link of the file has nChannels channels at nRate.
bool LinksAre(OggVorbis_File& file, int nChannels, long nRate)
{
    for (long i = 0; i < ov_streams(&file); ++i) {
        const vorbis_info* pInfo = ov_info(&file, static_cast<int>(i));
        if (pInfo == nullptr || pInfo->channels != nChannels || pInfo->rate != nRate)
            return false;
    }
    return true;
}

const char* OpenFailure(int nResult)
{
    switch (nResult) {
    case OV_EREAD: return "the file cannot be read";
    case OV_EVERSION: return "its Vorbis version is not supported";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    default: return "it is not an Ogg Vorbis file";
    }
}

// True when the last complete page of the file closes its stream. Leaves the file position as
// it was.
bool EndsWithLastPage(FILE* pFile)
{
    off_t nPosition = ftello(pFile);
    if (fseeko(pFile, 0, SEEK_END) != 0)
        return false;
    off_t nSize = ftello(pFile);
    off_t nStart = std::max<off_t>(0, nSize - TAIL_BYTES);
    bool bLastPage = false;
    if (nSize > 0 && fseeko(pFile, nStart, SEEK_SET) == 0) {
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        auto nTail = static_cast<long>(nSize - nStart);
        char* pBuffer = ogg_sync_buffer(&sync, nTail);
        size_t nRead = pBuffer != nullptr ? std::fread(pBuffer, 1, static_cast<size_t>(nTail), pFile) : 0;
        ogg_sync_wrote(&sync, static_cast<long>(nRead));
        ogg_page page;
        // 1: a page; -1: bytes skipped up to the next page; 0: nothing complete is left.
        for (int nResult; (nResult = ogg_sync_pageout(&sync, &page)) != 0;)
            if (nResult > 0)
                bLastPage = ogg_page_eos(&page) != 0;
        ogg_sync_clear(&sync);
    }
    fseeko(pFile, nPosition, SEEK_SET);
    return bLastPage;
}

// True when the file begins as an Ogg Vorbis file, with its identification header, and ends
// before its three headers are whole: the headers that are there read as they should.
bool EndsWithinItsHeaders(FILE* pFile)
{
    constexpr long READ_BYTES = 4096;
    constexpr int HEADER_COUNT = 3;
    if (fseeko(pFile, 0, SEEK_SET) != 0)
        return false;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    ogg_stream_state stream;
    bool bStream = false;
    int nHeaders = 0;
    bool bIntact = true;
    while (bIntact && nHeaders < HEADER_COUNT) {
        ogg_page page;
        const int nPage = ogg_sync_pageout(&sync, &page);
        if (nPage < 0) {
            bIntact = false; // bytes that are no page
        } else if (nPage == 0) {
            char* pBuffer = ogg_sync_buffer(&sync, READ_BYTES);
            const size_t nRead = pBuffer != nullptr ? std::fread(pBuffer, 1, READ_BYTES, pFile) : 0;
            if (nRead == 0)
                break;
            ogg_sync_wrote(&sync, static_cast<long>(nRead));
        } else {
            if (!bStream)
                bStream = ogg_stream_init(&stream, ogg_page_serialno(&page)) == 0;
            // Pages of other streams are skipped, as the reader skips them.
            ogg_packet packet;
            if (ogg_stream_pagein(&stream, &page) == 0)
                for (int nPacket; bIntact && nHeaders < HEADER_COUNT &&
                                  (nPacket = ogg_stream_packetout(&stream, &packet)) != 0;) {
                    bIntact = nPacket > 0 && (nHeaders > 0 || vorbis_synthesis_idheader(&packet) == 1);
                    nHeaders += bIntact ? 1 : 0;
                }
        }
    }
    if (bStream)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return bIntact && nHeaders > 0 && nHeaders < HEADER_COUNT;
}

} // namespace

VorbisFile::~VorbisFile()
{
    if (m_bOpen)
        ov_clear(&m_File);
}

bool VorbisFile::Open(const char* pPath, std::string& sError)
{
    if (m_bOpen) {
        sError = "already open";
        return false;
    }
    m_pSource.reset(Platform::OpenDriveFile(pPath, "rb"));
    if (m_pSource == nullptr) {
        sError = "the file cannot be opened";
        return false;
    }
    int nResult = OpenDecoder(m_pSource.get(), m_File);
    if (nResult != 0) {
        // A file cut within its headers is not told from one of another kind by the open.
        sError = EndsWithinItsHeaders(m_pSource.get()) ? "it is cut off within its Vorbis headers" : OpenFailure(nResult);
        m_pSource.reset();
        return false;
    }
    m_bOpen = true;

    const vorbis_info* pFirst = ov_info(&m_File, 0);
    if (!LinksAre(m_File, pFirst->channels, pFirst->rate)) {
        sError = "its chained sections differ in channels or rate";
        return false;
    }
    if (pFirst->channels != 1 && pFirst->channels != 2) {
        sError = "it has " + std::to_string(pFirst->channels) + " channels; only mono and stereo play";
        return false;
    }
    if (pFirst->rate <= 0 || pFirst->rate > INT_MAX) {
        sError = "its sample rate is out of range";
        return false;
    }
    ogg_int64_t nTotal = ov_pcm_total(&m_File, -1);
    if (nTotal < 0) {
        sError = "its length cannot be read";
        return false;
    }
    if (!EndsWithLastPage(m_pSource.get())) {
        sError = "it is cut off before the end of its stream";
        return false;
    }
    m_nChannels = pFirst->channels;
    m_nRate = static_cast<int>(pFirst->rate);
    m_nTotalFrames = static_cast<uint64_t>(nTotal);
    m_sDamage = FindOggDamage(m_pSource.get(), pFirst->rate);
    // The first pass starts where every loop does: libvorbisfile's open leaves some damaged files
    // at their end.
    if (!Rewind()) {
        sError = "its first frame cannot be found";
        return false;
    }
    return true;
}

long VorbisFile::Read(int16_t* pFrames, size_t nFrames)
{
    if (!m_bOpen || m_nChannels == 0 || nFrames == 0)
        return 0;
    const size_t nFrameBytes = static_cast<size_t>(m_nChannels) * sizeof(int16_t);
    size_t nBytes = std::min(nFrames, static_cast<size_t>(INT_MAX) / nFrameBytes) * nFrameBytes;
    int nSection = 0;
    long nResult = OV_HOLE;
    // A hole answers once, and the decoder goes on after it; Open named the damage.
    for (int nHoles = 0; nResult == OV_HOLE && nHoles <= MAX_HOLES_A_READ; ++nHoles)
        nResult = ov_read(&m_File, reinterpret_cast<char*>(pFrames), static_cast<int>(nBytes),
                          std::endian::native == std::endian::big ? 1 : 0, sizeof(int16_t), 1, &nSection);
    if (nResult < 0)
        return -1;
    return nResult / static_cast<long>(nFrameBytes);
}

// libvorbisfile's seek to a PCM position bisects the file, and on a damaged one (a page of another
// stream, then the last page there twice, overlapping) leaves libogg's stream state corrupt: the
// next read then corrupts memory. Its raw seek reads the pages from the given byte on in order,
// as its open does (which ends with one), and costs no more than the packet it decodes.
bool VorbisFile::Rewind()
{
    if (!m_bOpen || m_nChannels == 0)
        return false;
    return ov_raw_seek(&m_File, 0) == 0;
}

} // namespace AudioKit
