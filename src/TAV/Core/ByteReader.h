#pragma once
// Binary data files held whole in memory and read from the front. The files are little-endian
// with packed records; a reader bounds every count by the bytes that remain before it allocates.
#include "TAV/Core/Stream.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Reads every byte the stream still holds.
inline std::vector<uint8_t> ReadWholeStream(IInputStream* pStream)
{
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    while (uint32_t nRead = pStream->Read(chunk, sizeof(chunk)))
        bytes.insert(bytes.end(), chunk, chunk + nRead);
    return bytes;
}

class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> data) : m_Data(data) {}

    size_t GetRemaining() const { return m_Data.size() - m_nPosition; }

    // Each answers false, reading nothing, when too few bytes remain.
    bool ReadU8(uint8_t& nValue)
    {
        if (GetRemaining() < 1)
            return false;
        nValue = m_Data[m_nPosition++];
        return true;
    }
    bool ReadInt32(int32_t& nValue)
    {
        uint32_t nBits = 0;
        if (!ReadU32(nBits))
            return false;
        nValue = static_cast<int32_t>(nBits);
        return true;
    }
    bool ReadFloat(float& fValue)
    {
        uint32_t nBits = 0;
        if (!ReadU32(nBits))
            return false;
        fValue = std::bit_cast<float>(nBits);
        return true;
    }

private:
    bool ReadU32(uint32_t& nBits)
    {
        if (GetRemaining() < 4)
            return false;
        nBits = 0;
        for (int i = 3; i >= 0; --i)
            nBits = (nBits << 8) | m_Data[m_nPosition + i];
        m_nPosition += 4;
        return true;
    }

    std::span<const uint8_t> m_Data;
    size_t m_nPosition = 0;
};
