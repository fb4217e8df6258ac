/*
 * Decodes a whole sound into one pool block: the Sample first, its frames behind it. DecodeSample
 * checks the length before it allocates, and constructs the Sample only once the frames are
 * accepted, so a failed decode has just the raw block to free. Each failure is reported and
 * answers null.
 */
#include "Kits/Audio/Sample.h"

#include "Kits/Audio/LoadFailure.h"
#include "Kits/Audio/MemoryPool.h"
#include "Kits/Audio/VorbisFile.h"

#include <cstddef>
#include <limits>
#include <new>
#include <string>

namespace AudioKit {

namespace {
// Rounds the Sample's size up to a multiple of the alignment, so the frames start aligned; the
// mask needs a power of two. A size of 72 at alignment 16 would give (72 + 15) & ~15 = 80.
constexpr size_t HEADER_BYTES = (sizeof(Sample) + MemoryPool::ALIGNMENT - 1) & ~(MemoryPool::ALIGNMENT - 1);
} // namespace

void Sample::SetMode(uint32_t nMode)
{
    bLoop = (nMode & AUDIO_MODE_LOOP_ON) != 0;
    b3D = (nMode & AUDIO_MODE_3D) != 0;
}

Sample* DecodeSample(MemoryPool& pool, const char* pPath, uint32_t nMode)
{
    VorbisFile file;
    std::string sError;
    if (!file.Open(pPath, sError)) {
        ReportLoadFailure(pPath, sError);
        return nullptr;
    }
    const uint64_t nFrames = file.TotalFrames();
    const size_t nFrameBytes = static_cast<size_t>(file.Channels()) * sizeof(int16_t);
    if (nFrames == 0) {
        ReportLoadFailure(pPath, "it holds no sound");
        return nullptr;
    }
    // Dividing the limit, rather than multiplying the frames, keeps the test itself from
    // overflowing.
    if (nFrames > (std::numeric_limits<size_t>::max() - HEADER_BYTES) / nFrameBytes) {
        ReportLoadFailure(pPath, "it is too long");
        return nullptr;
    }
    const size_t nBytes = HEADER_BYTES + static_cast<size_t>(nFrames) * nFrameBytes;
    void* pBlock = pool.Allocate(nBytes);
    if (pBlock == nullptr) {
        ReportLoadFailure(pPath, "its " + std::to_string(nBytes) + " bytes do not fit in the sound memory");
        return nullptr;
    }

    auto* pFrames = reinterpret_cast<int16_t*>(static_cast<uint8_t*>(pBlock) + HEADER_BYTES);
    uint64_t nDecoded = 0;
    long nRead = 0;
    while (nDecoded < nFrames) {
        nRead = file.Read(pFrames + nDecoded * file.Channels(), static_cast<size_t>(nFrames - nDecoded));
        if (nRead <= 0)
            break;
        nDecoded += static_cast<uint64_t>(nRead);
    }
    // A damaged file plays what is left of it, shorter by its holes.
    const bool bDamaged = !file.Damage().empty();
    // A short result passes only if Open found damage and at least one frame came: 900 of 1000
    // frames are kept from a damaged file and refused from an undamaged one.
    if (nRead < 0 || nDecoded == 0 || (nDecoded < nFrames && !bDamaged)) {
        pool.Free(pBlock);
        std::string sReason = "its sound ends before its stated length";
        if (nRead < 0 || bDamaged)
            sReason = bDamaged ? "its sound data is damaged: " + file.Damage() : "its sound data is damaged";
        ReportLoadFailure(pPath, sReason);
        return nullptr;
    }
    if (bDamaged)
        ReportDamage(pPath, file.Damage());

    auto* pSample = new (pBlock) Sample;
    pSample->pFrames = pFrames;
    // The decoded count, not the stated one, since the block's tail is left unwritten after
    // damage.
    pSample->nFrames = nDecoded;
    pSample->nChannels = file.Channels();
    pSample->nRate = file.Rate();
    pSample->SetMode(nMode);
    return pSample;
}

void DestroySample(MemoryPool& pool, Sample* pSample)
{
    if (pSample == nullptr)
        return;
    pSample->~Sample();
    // The Sample sits at the start of the block, so this frees its frames too.
    pool.Free(pSample);
}

} // namespace AudioKit
