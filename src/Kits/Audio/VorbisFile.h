#pragma once
// An Ogg Vorbis sound file on the data drive, decoded to 16-bit interleaved frames with
// libvorbisfile. Only whole files open: mono or stereo, every chained section alike, and ending
// with the page that closes the stream (so a cut-off file is refused, not played short). A file
// damaged within (bytes that are no page, pages missing) opens, names its damage and plays past
// it, with a hole there.
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace AudioKit {

class VorbisFile {
public:
    VorbisFile() = default;
    ~VorbisFile();
    // The decoder points into itself: it never moves.
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    // Opens a drive path; false with the reason in sError.
    bool Open(const char* pPath, std::string& sError);

    int Channels() const { return m_nChannels; }
    int Rate() const { return m_nRate; }
    uint64_t TotalFrames() const { return m_nTotalFrames; }
    // The first damage found in the file's pages, or empty (see OggDamage).
    const std::string& Damage() const { return m_sDamage; }

    // Decodes up to nFrames frames (at most one packet's worth per call), reading past a hole in
    // the data: the number decoded, 0 at the end of the file, -1 on data it cannot read past.
    long Read(int16_t* pFrames, size_t nFrames);
    // Back to the first frame; false when the file cannot seek there. As cheap as a packet's
    // decoding: a loop rewinds on the mixer's thread.
    bool Rewind();

private:
    struct CloseSource {
        void operator()(FILE* pFile) const { std::fclose(pFile); }
    };

    std::unique_ptr<FILE, CloseSource> m_pSource; // the decoder reads it but leaves it open
    OggVorbis_File m_File{};
    bool m_bOpen = false;
    int m_nChannels = 0;
    int m_nRate = 0;
    uint64_t m_nTotalFrames = 0;
    std::string m_sDamage;
};

} // namespace AudioKit
