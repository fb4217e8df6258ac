/*
 * Carries a data file's bytes, characters and lines between callers and the rwf file functions.
 * The constructor resolves the path and opens the file, and the later operations test m_pFile
 * first, so a stream that failed to open or was closed moves no bytes. A failed open or a short
 * write asserts or is kept, as m_eFailure says; what the flush or the close finds is kept in
 * either mode.
 */
#include "TAV/Core/FileStream.h"

#include "Kits/RenderWare/RwFile.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/PathResolver.h"

#include <cerrno>
#include <cstring>

TFileStream::TFileStream(const char* pFileName, const char* pMode, EFileFailure eFailure)
    : m_sName(GetDataPath(pFileName)), m_eFailure(eFailure)
{
    // Cleared because an empty name skips the open: KeepFailure would otherwise report an error
    // left by an earlier call.
    errno = 0;
    // An empty name is a path that the resolver refused: opening it would open the drive itself.
    if (!m_sName.IsEmpty())
        m_pFile = rwfopen(m_sName.GetString(), pMode);
    if (m_pFile != nullptr)
        return;
    if (m_eFailure == EFileFailure::KEEP)
        KeepFailure(errno);
    else
        Error("Failed to open file");
}

TFileStream::~TFileStream() { Close(); }

void TFileStream::Close()
{
    // Lets the destructor follow an explicit Close without closing twice.
    if (m_pFile == nullptr)
        return;
    errno = 0;
    // The flush goes first so that its cause is the one recorded; a failure of the close after it
    // changes nothing.
    if (rwfflush(m_pFile) != 0)
        KeepFailure(errno);
    if (rwfclose(m_pFile) != 0)
        KeepFailure(errno);
    m_pFile = nullptr;
}

void TFileStream::KeepFailure(int nError)
{
    if (!m_sFailure.IsEmpty())
        return;
    // A refused path or a folder opens nothing without a system error of its own.
    m_sFailure.Assign(nError != 0 ? std::strerror(nError) : "it cannot be opened as a file");
}

const char* TFileStream::GetName() const { return m_sName.GetString(); }

bool TFileStream::Error(const char* pMessage)
{
    return AssertFailed("Stream", 61, "false", FormatAssertMessage("Error in stream '%s'\n%s", m_sName.GetString(), pMessage));
}

uint32_t TFileStream::Read(void* pBuffer, uint32_t nSize)
{
    if (m_pFile == nullptr)
        return 0;
    return static_cast<uint32_t>(rwfread(pBuffer, 1, nSize, m_pFile));
}

uint32_t TFileStream::Write(const void* pBuffer, uint32_t nSize)
{
    if (m_pFile == nullptr)
        return 0;
    const uint32_t numBytes = nSize;
    errno = 0;
    // With an element size of 1 the result counts bytes: 300 of 512 written answers 300.
    const auto numBytesWritten = static_cast<uint32_t>(rwfwrite(pBuffer, 1, numBytes, m_pFile));
    if (numBytesWritten == numBytes)
        return numBytesWritten;
    if (m_eFailure == EFileFailure::KEEP)
        KeepFailure(errno);
    else
        TAV_ASSERT(numBytesWritten == numBytes);
    return numBytesWritten;
}

bool TFileStream::ReadChar(char& c)
{
    if (m_pFile == nullptr || rwfread(&c, 1, 1, m_pFile) != 1) {
        m_bEndOfStream = true;
        return false;
    }
    return true;
}

bool TFileStream::UngetChar()
{
    // At the first byte there is nothing to step back to; the failed seek marks the stream as
    // ended.
    if (m_pFile == nullptr || rwfseek(m_pFile, -1, SEEK_CUR) != 0) {
        m_bEndOfStream = true;
        return false;
    }
    return true;
}

bool TFileStream::ReadLine(char* pBuffer, int nSize)
{
    if (m_pFile == nullptr || rwfgets(pBuffer, nSize, m_pFile) == nullptr) {
        m_bEndOfStream = true;
        return false;
    }
    return true;
}

bool TFileStream::IsEndOfFile() const { return m_pFile == nullptr || rwfeof(m_pFile); }
