#pragma once
// A file of the host as a stream, for the tool's own input and output: a package named by a host
// path, the file it saves, and its standard output. Errors are reported like those of data files.
#include "TAV/Core/Stream.h"

#include <cstdio>
#include <string>

class THostFileStream : public IInputStream, public IOutputStream {
public:
    // Opens the host file; a failure is reported.
    THostFileStream(const char* pHostPath, const char* pMode);
    // An open file that the stream does not close (standard output).
    THostFileStream(std::FILE* pFile, const char* pName);
    ~THostFileStream();
    THostFileStream(const THostFileStream&) = delete;
    THostFileStream& operator=(const THostFileStream&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }

    const char* GetName() const override;
    bool Error(const char* pMessage) override;
    uint32_t Read(void* pBuffer, uint32_t nSize) override;
    uint32_t Write(const void* pBuffer, uint32_t nSize) override;

private:
    std::string m_sName;
    std::FILE* m_pFile;
    bool m_bOwnsFile;
};
