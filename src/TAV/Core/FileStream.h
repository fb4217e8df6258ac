#pragma once
// A data file as a stream, opened through the data path resolver. Both stream interfaces of one
// object answer the same name and report through the same Error. A file that failed to open is
// reported once; the stream then reads and writes nothing.
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Stream.h"

#include <cstdio>

class TFileStream : public IInputStream, public IOutputStream {
public:
    // pMode is "rb" or "wb"; bytes pass unchanged either way.
    TFileStream(const char* pFileName, const char* pMode);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    void Close();

    const char* GetName() const override;
    bool Error(const char* pMessage) override;
    uint32_t Read(void* pBuffer, uint32_t nSize) override;
    uint32_t Write(const void* pBuffer, uint32_t nSize) override;

    // Reading by characters and lines. Each answers false at the end or on failure and then
    // marks the stream as ended until ClearError.
    bool ReadChar(char& c);
    // Steps back one byte from the current position.
    bool UngetChar();
    // One line, as fgets gives it (the line feed kept, NUL-terminated, cut to nSize - 1).
    bool ReadLine(char* pBuffer, int nSize);
    bool IsEndOfFile() const;
    bool HasEnded() const { return m_bEndOfStream; }
    void ClearError() { m_bEndOfStream = false; }
    bool IsOpen() const { return m_pFile != nullptr; }

private:
    TFixedString<256> m_sName;
    FILE* m_pFile = nullptr;
    bool m_bEndOfStream = false;
};
