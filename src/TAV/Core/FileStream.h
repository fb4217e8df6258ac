#pragma once
// A data file as a stream, opened through the data path resolver. Both stream interfaces of one
// object answer the same name and report through the same Error. A file that failed to open is
// reported once; the stream then reads and writes nothing.
//
// A file the program writes for its user (a saved document, a dump) may fail for reasons of the
// machine (a read-only folder, a full disk) rather than of the program: such a stream keeps the
// cause of its first failure for its owner to tell instead of asserting.
#include "TAV/Core/FixedString.h"
#include "TAV/Core/Stream.h"

#include <cstdio>

enum class EFileFailure { ASSERT, KEEP };

class TFileStream : public IInputStream, public IOutputStream {
public:
    // pMode is "rb" or "wb"; bytes pass unchanged either way.
    TFileStream(const char* pFileName, const char* pMode, EFileFailure eFailure = EFileFailure::ASSERT);
    ~TFileStream();
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    // Flushes and closes; what only the flush or the close finds is a failure too.
    void Close();
    // The cause of the first failure to open, write or close, in the system's words ("Permission
    // denied"); empty while there was none.
    const char* GetFailure() const { return m_sFailure.GetString(); }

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
    void KeepFailure(int nError);

    TFixedString<256> m_sName;
    FILE* m_pFile = nullptr;
    bool m_bEndOfStream = false;
    EFileFailure m_eFailure;
    TFixedString<128> m_sFailure;
};
