/*
 * Feeds a byte buffer to the readers, each read going on where the last one ended; the buffer is
 * not copied and must outlive the stream.
 */
#pragma once
// The fuzzer's bytes as a named input stream; errors reported through it are dropped.
#include "TAV/Core/Stream.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

class TFuzzInput : public IInputStream {
public:
    TFuzzInput(const uint8_t* pData, size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    const char* GetName() const override { return "fuzz input"; }
    bool Error(const char*) override { return false; }
    uint32_t Read(void* pBuffer, uint32_t nSize) override
    {
        // The position never passes the size, so the subtraction cannot wrap: at 8 of 10 bytes, a
        // read of 4 gives 2, the next 0.
        const size_t nCount = std::min<size_t>(nSize, m_nSize - m_nPosition);
        if (nCount > 0)
            std::memcpy(pBuffer, m_pData + m_nPosition, nCount);
        m_nPosition += nCount;
        return static_cast<uint32_t>(nCount);
    }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPosition = 0;
};
