/*
 * Feeds a container's bytes to libavformat through a custom reader, from either a C file or a span
 * of memory; a null m_pFile is what selects memory. Open builds the reader, then the demuxer on
 * top of it, and the library then calls Read and Seek back with the object's own address. File
 * reads keep their place in the FILE, memory reads in m_nPosition. The destructor takes the layers
 * down in reverse order.
 */
#include "Platform/Movies/MovieInput.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cstring>

namespace Platform {

namespace {

constexpr int IO_BUFFER_SIZE = 32768;

int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

} // namespace

MovieInput::MovieInput(FILE* pFile) : m_pFile(pFile) {}

MovieInput::MovieInput(std::span<const uint8_t> bytes) : m_Memory(bytes) {}

MovieInput::~MovieInput()
{
    // The demuxer goes first because it still points at the reader; AVFMT_FLAG_CUSTOM_IO makes it
    // leave the reader to this destructor. After a failed Open the pointer is null and this does
    // nothing.
    avformat_close_input(&m_pFormat);
    if (m_pIo != nullptr) {
        // The demuxer may have replaced the buffer it was given.
        av_freep(&m_pIo->buffer);
        avio_context_free(&m_pIo);
    }
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
}

bool MovieInput::Open()
{
    auto* pBuffer = static_cast<uint8_t*>(av_malloc(IO_BUFFER_SIZE));
    m_pIo = pBuffer != nullptr ? avio_alloc_context(pBuffer, IO_BUFFER_SIZE, 0, this, Read, nullptr, Seek) : nullptr;
    m_pFormat = m_pIo != nullptr ? avformat_alloc_context() : nullptr;
    // The bytes come through the reader alone: no protocol opens anything else. A demuxer that
    // opens the files it names with a reader of its own (a concat list) takes this list too.
    if (m_pFormat != nullptr)
        m_pFormat->protocol_whitelist = av_strdup("");
    // One test covers the whole chain, as each failed allocation leaves the later pointers null.
    // The buffer is freed here only when no reader took it over; otherwise the destructor frees
    // it.
    if (m_pFormat == nullptr || m_pFormat->protocol_whitelist == nullptr) {
        if (m_pIo == nullptr)
            av_free(pBuffer);
        m_eFailure = EFailure::OUT_OF_MEMORY;
        m_sError = "out of memory";
        return false;
    }
    m_pFormat->pb = m_pIo;
    m_pFormat->flags |= AVFMT_FLAG_CUSTOM_IO;
    m_pFormat->io_open = RefuseNestedOpen;
    const int nError = avformat_open_input(&m_pFormat, "", nullptr, nullptr); // frees the demuxer when it fails
    if (nError < 0) {
        m_eFailure = EFailure::NOT_A_MOVIE;
        m_sError = MovieErrorText(nError);
        return false;
    }
    return true;
}

int MovieInput::Read(void* pOpaque, uint8_t* pBuffer, int nSize)
{
    auto* pInput = static_cast<MovieInput*>(pOpaque);
    size_t nRead = 0;
    if (pInput->m_pFile != nullptr) {
        nRead = std::fread(pBuffer, 1, static_cast<size_t>(nSize), pInput->m_pFile);
    } else {
        // Cannot wrap below zero: Seek keeps the position within 0 to size, and Read advances by
        // no more than what is left. With 10 bytes left, a request for 32768 gets 10.
        const size_t nLeft = pInput->m_Memory.size() - static_cast<size_t>(pInput->m_nPosition);
        nRead = std::min(nLeft, static_cast<size_t>(nSize));
        if (nRead > 0)
            std::memcpy(pBuffer, pInput->m_Memory.data() + pInput->m_nPosition, nRead);
        pInput->m_nPosition += static_cast<int64_t>(nRead);
    }
    // The library expects AVERROR_EOF at the end, not a count of 0.
    return nRead == 0 ? AVERROR_EOF : static_cast<int>(nRead);
}

int64_t MovieInput::Seek(void* pOpaque, int64_t nOffset, int nWhence)
{
    auto* pInput = static_cast<MovieInput*>(pOpaque);
    const int64_t nSize = pInput->Size();
    // A size query, which must not move the position.
    if (nWhence & AVSEEK_SIZE)
        return nSize;
    int64_t nTarget = nOffset;
    // The mask drops extra flags such as AVSEEK_FORCE. With 1000 bytes, SEEK_END and -128 give
    // 872.
    if ((nWhence & 3) == SEEK_CUR)
        nTarget = pInput->Position() + nOffset;
    else if ((nWhence & 3) == SEEK_END)
        nTarget = nSize + nOffset;
    // The size itself is a valid target; the next read there reports the end.
    if (nTarget < 0 || nTarget > nSize)
        return -1;
    if (pInput->m_pFile != nullptr)
        return std::fseek(pInput->m_pFile, static_cast<long>(nTarget), SEEK_SET) == 0 ? nTarget : -1;
    pInput->m_nPosition = nTarget;
    return nTarget;
}

int64_t MovieInput::Size() const
{
    if (m_pFile == nullptr)
        return static_cast<int64_t>(m_Memory.size());
    // Measuring moves the file to its end, so the place is restored for the next Read or relative
    // seek.
    const long nHere = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_END);
    const long nSize = std::ftell(m_pFile);
    std::fseek(m_pFile, nHere, SEEK_SET);
    return nSize;
}

int64_t MovieInput::Position() const { return m_pFile != nullptr ? std::ftell(m_pFile) : m_nPosition; }

std::string MovieErrorText(int nError)
{
    char aText[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(nError, aText, sizeof(aText));
    return aText;
}

} // namespace Platform
