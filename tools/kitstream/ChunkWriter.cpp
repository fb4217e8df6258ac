/*
 * Builds nested chunks in one growing byte vector. Begin appends a header whose length is still 0
 * and remembers its offset; End patches the length of the chunk opened last, so every Begin needs
 * its End and End needs an open chunk. All other writers append at the end.
 */
#include "ChunkWriter.h"

#include "Kits/RenderWare/RwPluginStream.h"

#include <cstdlib>
#include <cstring>

void ChunkWriter::Begin(uint32_t nType)
{
    m_OpenChunks.push_back(m_Data.size());
    UInt32(nType);
    UInt32(0);
    UInt32(RwLibraryStampPack(m_nVersion, rwLIBRARYWRITEBUILD));
}

void ChunkWriter::End()
{
    const size_t nHeader = m_OpenChunks.back();
    m_OpenChunks.pop_back();
    // Counts the payload with nested chunks and their headers but not this chunk's own header.
    const uint32_t nLength = static_cast<uint32_t>(m_Data.size() - nHeader - rwCHUNKHEADERSIZE);
    for (int i = 0; i < 4; ++i)
        m_Data[nHeader + 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(nLength >> (8 * i));
}

void ChunkWriter::UInt32(uint32_t nValue)
{
    for (int i = 0; i < 4; ++i)
        m_Data.push_back(static_cast<uint8_t>(nValue >> (8 * i)));
}

void ChunkWriter::Int32(int32_t nValue) { UInt32(static_cast<uint32_t>(nValue)); }

void ChunkWriter::Real(float fValue)
{
    uint32_t nBits;
    std::memcpy(&nBits, &fValue, sizeof(nBits));
    UInt32(nBits);
}

void ChunkWriter::Bytes(const void* pData, size_t nSize)
{
    const auto* pBytes = static_cast<const uint8_t*>(pData);
    m_Data.insert(m_Data.end(), pBytes, pBytes + nSize);
}

void ChunkWriter::String(std::string_view sText)
{
    Begin(rwID_STRING);
    Bytes(sText.data(), sText.size());
    // At least one zero always follows the text: 3 characters take 4 bytes, 4 characters take 8.
    const size_t nPadded = (sText.size() + 4) & ~size_t{3};
    m_Data.insert(m_Data.end(), nPadded - sText.size(), 0);
    End();
}

bool ChunkWriter::Extension(const RwPluginRegistry& registry, const void* pObject, const SubChunks& fnMore)
{
    // The plug-ins write to a kit stream; the payload of the extension it holds joins ours.
    RwMemory memory{nullptr, 0};
    RwStream* pStream = RwStreamOpen(rwSTREAMMEMORY, rwSTREAMWRITE, &memory);
    if (pStream == nullptr)
        return false;
    const bool bWritten = _rwPluginRegistryWriteDataChunks(registry, pStream, pObject);
    const bool bClosed = RwStreamClose(pStream, nullptr);
    if (bWritten && bClosed) {
        Begin(rwID_EXTENSION);
        // The kit stream already holds a whole extension chunk, so its header is dropped and
        // fnMore's sub-chunks can share one extension with the plug-ins' data.
        Bytes(memory.start + rwCHUNKHEADERSIZE, memory.length - rwCHUNKHEADERSIZE);
        if (fnMore)
            fnMore(*this);
        End();
    }
    std::free(memory.start);
    return bWritten && bClosed;
}
