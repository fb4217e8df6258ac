#pragma once
// A sound decoded while it plays: the file's decoder and a ring of decoded frames in the kit's
// pool. The mixer's stream lock guards every call; frames are counted from the start of the
// sound, so a looping stream counts on across its restarts.
#include "Kits/Audio/Sample.h"
#include "Kits/Audio/VorbisFile.h"

#include <array>
#include <cstdint>

namespace AudioKit {

class MemoryPool;

enum class EFrameState { READY, WAIT, END };

class Stream {
public:
    static constexpr uint32_t RING_FRAMES = 16384; // about a third of a second at 48 kHz

    // Opens an Ogg Vorbis file and decodes its first ring of frames. NULL, with the reason on the
    // debugger output, when it cannot be opened or does not fit.
    static Stream* Open(MemoryPool& pool, const char* pPath, uint32_t nMode);
    static void Destroy(MemoryPool& pool, Stream* pStream);

    Sample& GetSample() { return m_Sample; }

    // Decodes until the ring is full or the sound has ended.
    void Refill();
    // Starts again from the first frame.
    void Rewind();
    // True when nothing has been consumed since the start.
    bool IsAtStart() const { return m_nRead == 0; }

    // Frame nIndex as -1..1 values: READY, WAIT while it is not decoded yet, END past the last.
    EFrameState ReadFrame(uint64_t nIndex, float& fLeft, float& fRight) const;
    // Frames before nIndex are no longer needed.
    void Consume(uint64_t nIndex);

    Stream* m_pNext = nullptr; // the mixer's list of streams

private:
    Stream() = default;

    Sample m_Sample;
    VorbisFile m_File;
    int16_t* m_pRing = nullptr;
    uint64_t m_nRead = 0;
    uint64_t m_nWritten = 0;
    bool m_bEnded = false;
    std::array<char, 260> m_sPath{}; // for the report of damaged data
};

} // namespace AudioKit
