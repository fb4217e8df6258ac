#pragma once
// Streams over strings for the XML tests: the input hands out its text in the sizes asked for,
// the output collects every write; both record the errors reported through them.
#include "TAV/Core/Stream.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace TestSupport {

class MemoryInputStream : public IInputStream {
public:
    explicit MemoryInputStream(std::string sText) : m_sText(std::move(sText)) {}

    const char* GetName() const override { return "memory"; }
    bool Error(const char* pMessage) override
    {
        m_Errors.emplace_back(pMessage);
        return false;
    }
    uint32_t Read(void* pBuffer, uint32_t nSize) override
    {
        size_t nCount = std::min<size_t>(nSize, m_sText.size() - m_nPosition);
        std::memcpy(pBuffer, m_sText.data() + m_nPosition, nCount);
        m_nPosition += nCount;
        m_ReadSizes.push_back(static_cast<uint32_t>(nCount));
        return static_cast<uint32_t>(nCount);
    }

    const std::vector<std::string>& Errors() const { return m_Errors; }
    // What each Read answered, in order.
    const std::vector<uint32_t>& ReadSizes() const { return m_ReadSizes; }

private:
    std::string m_sText;
    size_t m_nPosition = 0;
    std::vector<std::string> m_Errors;
    std::vector<uint32_t> m_ReadSizes;
};

class MemoryOutputStream : public IOutputStream {
public:
    const char* GetName() const override { return "memory"; }
    bool Error(const char* pMessage) override
    {
        m_Errors.emplace_back(pMessage);
        return false;
    }
    uint32_t Write(const void* pBuffer, uint32_t nSize) override
    {
        m_sText.append(static_cast<const char*>(pBuffer), nSize);
        ++m_nWrites;
        return nSize;
    }

    const std::string& Text() const { return m_sText; }
    int Writes() const { return m_nWrites; }

private:
    std::string m_sText;
    int m_nWrites = 0;
    std::vector<std::string> m_Errors;
};

} // namespace TestSupport
