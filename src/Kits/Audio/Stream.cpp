/*
 * Feeds a sound through a ring of decoded frames. Refill decodes at the write count, ReadFrame
 * looks frames up by number, and Consume raises the read count, which gives Refill room again.
 * Both counts run on past the ring's size; only their remainder picks a slot.
 */
#include "Kits/Audio/Stream.h"

#include "Kits/Audio/LoadFailure.h"
#include "Kits/Audio/MemoryPool.h"

#include "Platform/System/DebugOutput.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace AudioKit {

Stream* Stream::Open(MemoryPool& pool, const char* pPath, uint32_t nMode)
{
    void* pBlock = pool.Allocate(sizeof(Stream));
    // Sized for stereo because the channel count is unknown until the file is open; mono uses
    // half.
    void* pRing = pool.Allocate(size_t{RING_FRAMES} * 2 * sizeof(int16_t));
    if (pBlock == nullptr || pRing == nullptr) {
        pool.Free(pRing);
        pool.Free(pBlock);
        ReportLoadFailure(pPath, "a stream does not fit in the sound memory");
        return nullptr;
    }
    auto* pStream = new (pBlock) Stream;
    pStream->m_pRing = static_cast<int16_t*>(pRing);
    std::string sError;
    if (!pStream->m_File.Open(pPath, sError)) {
        Destroy(pool, pStream);
        ReportLoadFailure(pPath, sError);
        return nullptr;
    }
    if (!pStream->m_File.Damage().empty())
        ReportDamage(pPath, pStream->m_File.Damage());
    // Copies at most 259 characters, so the zeroed array keeps its terminator.
    std::strncpy(pStream->m_sPath.data(), pPath, pStream->m_sPath.size() - 1);
    Sample& sample = pStream->m_Sample;
    sample.nChannels = pStream->m_File.Channels();
    sample.nRate = pStream->m_File.Rate();
    sample.pStream = pStream;
    sample.SetMode(nMode);
    pStream->Refill();
    return pStream;
}

void Stream::Destroy(MemoryPool& pool, Stream* pStream)
{
    if (pStream == nullptr)
        return;
    // Fetched first, because the member may not be read after the destructor.
    void* pRing = pStream->m_pRing;
    pStream->~Stream();
    pool.Free(pRing);
    pool.Free(pStream);
}

void Stream::Refill()
{
    const auto nChannels = static_cast<uint64_t>(m_Sample.nChannels);
    bool bRestarted = false; // a looping file that yields nothing after a restart has no sound
    while (!m_bEnded && m_nWritten - m_nRead < RING_FRAMES) {
        uint64_t nAt = m_nWritten % RING_FRAMES;
        // Cut at the ring's end so that one read never wraps. With 16000 written and 8000 read,
        // 8384 frames are free but 384 fit before the end; the next pass goes on at slot 0.
        uint64_t nSpace = std::min<uint64_t>(RING_FRAMES - (m_nWritten - m_nRead), RING_FRAMES - nAt);
        long nDecoded = m_File.Read(m_pRing + nAt * nChannels, static_cast<size_t>(nSpace));
        if (nDecoded > 0) {
            m_nWritten += static_cast<uint64_t>(nDecoded);
            bRestarted = false;
        } else if (nDecoded == 0 && m_Sample.bLoop && !bRestarted && m_File.Rewind()) {
            bRestarted = true;
        } else {
            if (nDecoded < 0) {
                std::string sLine = "Audio kit: stream '" + std::string(m_sPath.data()) + "' has damaged sound data; it ends here\n";
                Platform::DebugOutput(sLine.c_str());
            }
            // Stays set until Rewind succeeds, so later Refill calls do nothing.
            m_bEnded = true;
        }
    }
}

void Stream::Rewind()
{
    // Drops the buffered frames; ReadFrame has none to give until Refill runs again.
    m_nRead = m_nWritten = 0;
    m_bEnded = !m_File.Rewind();
}

EFrameState Stream::ReadFrame(uint64_t nIndex, float& fLeft, float& fRight) const
{
    // Tested before the end flag, so frames still buffered play out after decoding has ended.
    if (nIndex >= m_nWritten)
        return m_bEnded ? EFrameState::END : EFrameState::WAIT;
    const int16_t* pFrame = m_pRing + (nIndex % RING_FRAMES) * static_cast<uint64_t>(m_Sample.nChannels);
    fLeft = pFrame[0] / 32768.0f;
    // For mono this is index 0 again, so both sides get the same value.
    fRight = pFrame[m_Sample.nChannels - 1] / 32768.0f;
    return EFrameState::READY;
}

// The read count never falls and never passes the write count, which keeps Refill's unsigned
// subtraction from wrapping.
void Stream::Consume(uint64_t nIndex) { m_nRead = std::max(m_nRead, std::min(nIndex, m_nWritten)); }

} // namespace AudioKit
