#pragma once
// Named byte streams. Readers and writers of data files see only these, so every error they
// report carries the name of the file it came from.
#include <cstdint>

class IInputStream {
public:
    virtual const char* GetName() const = 0;
    // Reports an error of this stream and answers false.
    virtual bool Error(const char* pMessage) = 0;
    // Reads up to nSize bytes; answers how many came, fewer at the end of the stream.
    virtual uint32_t Read(void* pBuffer, uint32_t nSize) = 0;

protected:
    ~IInputStream() = default;
};

class IOutputStream {
public:
    virtual const char* GetName() const = 0;
    virtual bool Error(const char* pMessage) = 0;
    // Writes nSize bytes; answers how many were written.
    virtual uint32_t Write(const void* pBuffer, uint32_t nSize) = 0;

protected:
    ~IOutputStream() = default;
};

// Reports a refused file through its stream with a formatted message; answers false, so that a
// reader can "return RefuseStream(...)".
__attribute__((format(printf, 2, 3))) bool RefuseStream(IInputStream* pStream, const char* pFormat, ...);
