#pragma once
// A movie's container opened over its own bytes, a file or memory, by the decoding library's
// demuxer: the game's movie decoder and assetdump read movies through it. A container that names
// other files or addresses is refused, so that a movie never reads anything but itself. The
// input owns the library's reader and demuxer, and the file, and closes them when it dies.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

struct AVFormatContext;
struct AVIOContext;

namespace Platform {

class MovieInput {
public:
    // Why a container did not open.
    enum class EFailure { NONE, OUT_OF_MEMORY, NOT_A_MOVIE };

    // Reads an open file, which it closes.
    explicit MovieInput(FILE* pFile);
    // Reads bytes in memory, which must outlive the input.
    explicit MovieInput(std::span<const uint8_t> bytes);
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    // Reads the container's header; false when it cannot, with Failure() and Error() telling why.
    bool Open();
    EFailure Failure() const { return m_eFailure; }
    // "out of memory", or the library's reason ("Invalid data found when processing input").
    const std::string& Error() const { return m_sError; }
    // The demuxer, once open.
    AVFormatContext* Format() const { return m_pFormat; }

private:
    static int Read(void* pOpaque, uint8_t* pBuffer, int nSize);
    static int64_t Seek(void* pOpaque, int64_t nOffset, int nWhence);
    int64_t Size() const;
    int64_t Position() const;

    FILE* m_pFile = nullptr;
    std::span<const uint8_t> m_Memory;
    int64_t m_nPosition = 0; // in memory
    AVIOContext* m_pIo = nullptr;
    AVFormatContext* m_pFormat = nullptr;
    EFailure m_eFailure = EFailure::NONE;
    std::string m_sError;
};

// The library's words for one of its error codes.
std::string MovieErrorText(int nError);

} // namespace Platform
