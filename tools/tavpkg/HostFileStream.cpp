/*
 * Wraps a C FILE as an input and output stream, either opened here by path or lent by the caller.
 * After a failed open the handle is null: reads and writes then return 0 and the destructor does
 * nothing.
 */
#include "HostFileStream.h"

#include "TAV/Core/Assert.h"

THostFileStream::THostFileStream(const char* pHostPath, const char* pMode)
    : m_sName(pHostPath), m_pFile(std::fopen(pHostPath, pMode)), m_bOwnsFile(true)
{
    if (m_pFile == nullptr)
        Error("Failed to open file");
}

THostFileStream::THostFileStream(std::FILE* pFile, const char* pName) : m_sName(pName), m_pFile(pFile), m_bOwnsFile(false) {}

THostFileStream::~THostFileStream()
{
    if (m_pFile == nullptr)
        return;
    // Buffered bytes may fail to reach the file only now, so the flush is checked before the
    // close.
    if (std::fflush(m_pFile) != 0)
        Error("Failed to write file");
    if (m_bOwnsFile)
        std::fclose(m_pFile);
}

const char* THostFileStream::GetName() const { return m_sName.c_str(); }

bool THostFileStream::Error(const char* pMessage)
{
    return AssertFailed("HostFileStream", __LINE__, "false",
                        FormatAssertMessage("Error in stream '%s'\n%s", m_sName.c_str(), pMessage));
}

uint32_t THostFileStream::Read(void* pBuffer, uint32_t nSize)
{
    if (m_pFile == nullptr)
        return 0;
    // Fewer bytes than asked for means the end of the file or a read error.
    return static_cast<uint32_t>(std::fread(pBuffer, 1, nSize, m_pFile));
}

uint32_t THostFileStream::Write(const void* pBuffer, uint32_t nSize)
{
    if (m_pFile == nullptr)
        return 0;
    const auto nWritten = static_cast<uint32_t>(std::fwrite(pBuffer, 1, nSize, m_pFile));
    if (nWritten != nSize)
        Error("Failed to write file");
    return nWritten;
}
