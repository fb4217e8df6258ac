/*
 * Feeds bytes to a writer made by the constructor and has the file put in place at Commit. A data
 * path that cannot be mapped leaves a failure text and no writer. Write then answers 0 and Commit
 * false, so the outcome shows up at the calls a caller makes anyway.
 */
#include "TAV/Core/WholeFileStream.h"

#include "Platform/Files/Drive.h"
#include "TAV/Core/PathResolver.h"

TWholeFileStream::TWholeFileStream(const char* pFileName) : m_sName(GetDataPath(pFileName))
{
    std::string sHostPath;
    std::string sRefusal;
    // An empty name is a path that the resolver refused, and said so.
    if (m_sName.empty()) {
        // The resolved name is empty here; the name as given keeps GetName useful for telling the
        // failure.
        m_sName = pFileName;
        const char* pRefusal = FindPathRefusal(pFileName);
        m_sFailure = std::string("the path ") + (pRefusal != nullptr ? pRefusal : "cannot be resolved");
    } else if (!Platform::MapDrivePath(m_sName, sHostPath, sRefusal)) {
        m_sFailure = sRefusal;
    } else {
        m_pWriter = std::make_unique<Platform::WholeFileWriter>(sHostPath);
    }
}

// m_sName is declared before m_pWriter, so it is already set when the writer takes it.
TWholeFileStream::TWholeFileStream(THostPath hostPath)
    : m_sName(hostPath.pPath), m_pWriter(std::make_unique<Platform::WholeFileWriter>(m_sName))
{
}

bool TWholeFileStream::Commit() { return m_sFailure.empty() && m_pWriter != nullptr && m_pWriter->Commit(); }

const char* TWholeFileStream::GetFailure() const
{
    return m_sFailure.empty() && m_pWriter != nullptr ? m_pWriter->GetFailure().c_str() : m_sFailure.c_str();
}

bool TWholeFileStream::Error(const char* pMessage)
{
    if (m_sFailure.empty())
        m_sFailure = pMessage != nullptr && *pMessage != '\0' ? pMessage : "its writer failed";
    // Without a writer, no later Commit can succeed, even when the caller ignores the false
    // answered here.
    m_pWriter.reset();
    return false;
}

uint32_t TWholeFileStream::Write(const void* pBuffer, uint32_t nSize)
{
    return m_pWriter != nullptr && m_pWriter->Write(pBuffer, nSize) ? nSize : 0;
}
