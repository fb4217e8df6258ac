/*
 * Reads a spline file into knots that each hold a time and, per scalar, a value with its incoming
 * and outgoing tangent. Read takes the whole stream into memory, picks the layout from the leading
 * number and hands over to ReadHermiteKnots, which copies stored tangents, or ReadTCBKeys, which
 * computes them from neighbouring keys. Both check the byte count before they call Allocate, which
 * builds all knots in one block that Clear releases.
 */
#include "TAV/Splines/HermiteCurve.h"

#include "Platform/System/DebugHeap.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/ByteReader.h"
#include "TAV/Core/ClientBlock.h"
#include "TAV/Core/FileStream.h"
#include "TAV/Splines/TCBTangents.h"

#include <new>

namespace {

constexpr int32_t TAG_HERMITE = -1;
constexpr int32_t TAG_TCB = -2;
constexpr int HERMITE_DIMENSION = 3;
// Nine floats, 36 bytes: a value, an incoming and an outgoing tangent for each of three scalars.
// No time is stored.
constexpr size_t HERMITE_KNOT_SIZE = HERMITE_DIMENSION * 3 * sizeof(float);
constexpr int TCB_DIMENSION = 1;
constexpr size_t TCB_KEY_SIZE = (4 + TCB_DIMENSION) * sizeof(float);

// A Kochanek-Bartels key, held only while a file is read.
struct TTCBKey {
    float Time;
    float Tension;
    float Continuity;
    float Bias;
    float Values[TCB_DIMENSION];
};

} // namespace

THermiteCurve::~THermiteCurve() { Clear(); }

void THermiteCurve::Allocate(int nDimension, int nKnots)
{
    // Clearing comes before the size check, so refused sizes leave an empty curve, not the old
    // one.
    Clear();
    if (!TAV_ASSERT(nDimension >= 0 && nKnots >= 0))
        return;
    m_nDimension = nDimension;
    // Each knot is a header followed by its scalars, so the stride depends on the dimension and
    // knots are reached through m_pKnots, not by plain array indexing.
    const size_t nKnotSize = sizeof(THermiteKnot) + nDimension * sizeof(THermiteScalar);
    m_pStorage = Platform::DebugAlloc(nKnotSize * nKnots, TAV_CLIENT_BLOCK_TYPE, __FILE__, __LINE__);
    m_pKnots.resize(nKnots);
    auto* pBytes = static_cast<unsigned char*>(m_pStorage);
    for (int i = 0; i < nKnots; ++i) {
        THermiteKnot* pKnot = new (pBytes + i * nKnotSize) THermiteKnot{0.0f};
        for (int iScalar = 0; iScalar < nDimension; ++iScalar)
            new (pKnot->Scalar() + iScalar) THermiteScalar{0.0f, 0.0f, 0.0f};
        m_pKnots[i] = pKnot;
    }
}

void THermiteCurve::Clear()
{
    // The pointers lead into the block, so they go before it is freed. No destructors run, so
    // knots and scalars must stay plain data.
    m_pKnots.clear();
    if (m_pStorage != nullptr)
        Platform::DebugFree(m_pStorage);
    m_pStorage = nullptr;
    m_nDimension = 0;
}

bool THermiteCurve::LoadFromFile(const char* pFileName)
{
    TFileStream stream(pFileName, "rb");
    // A file that does not open leaves the present curve as it was, while Read clears it first.
    return stream.IsOpen() && Read(&stream);
}

bool THermiteCurve::Read(IInputStream* pStream)
{
    Clear();
    const std::vector<uint8_t> bytes = ReadWholeStream(pStream);
    TByteReader reader(bytes);

    int32_t numKnots = 0;
    if (!reader.ReadInt32(numKnots))
        return RefuseStream(pStream, "The spline file ends before its knot count");
    int32_t nTag = TAG_HERMITE;
    // A negative first number is a tag and the count follows it; otherwise it is the count itself.
    // So 5 means five Hermite knots, and -2 then 5 means five TCB keys.
    if (numKnots < 0) {
        nTag = numKnots;
        if (!reader.ReadInt32(numKnots))
            return RefuseStream(pStream, "The spline file ends before its knot count");
    }
    // This also catches a negative count after a tag, and keeps the division by nKnots - 1 in
    // ReadHermiteKnots from being by zero.
    if (numKnots < 2)
        return RefuseStream(pStream, "The spline file holds %d knots; a spline needs at least 2", numKnots);
    if (nTag == TAG_HERMITE)
        return ReadHermiteKnots(reader, pStream, numKnots);
    if (nTag == TAG_TCB)
        return ReadTCBKeys(reader, pStream, numKnots);
    return RefuseStream(pStream, "Unknown spline file tag %d", nTag);
}

bool THermiteCurve::ReadHermiteKnots(TByteReader& reader, IInputStream* pStream, int nKnots)
{
    // Dividing the remaining bytes avoids overflow from a huge count: 100 bytes hold 100 / 36 = 2
    // knots, so 3 are refused. Once this passes, the reads below cannot run out of data.
    if (static_cast<size_t>(nKnots) > reader.GetRemaining() / HERMITE_KNOT_SIZE)
        return RefuseStream(pStream, "The spline file ends early: %d knots need %zu bytes, %zu remain", nKnots,
                            nKnots * HERMITE_KNOT_SIZE, reader.GetRemaining());
    Allocate(HERMITE_DIMENSION, nKnots);
    for (int i = 0; i < nKnots; ++i) {
        THermiteKnot* pKnot = m_pKnots[i];
        // Times are spread evenly from 0 to 1: five knots get 0, 0.25, 0.5, 0.75 and 1.
        pKnot->Time = static_cast<float>(i) / static_cast<float>(nKnots - 1);
        THermiteScalar* pScalar = pKnot->Scalar();
        // The file groups a knot's floats by kind, all values first, while memory groups them by
        // scalar, hence three separate loops.
        for (int iScalar = 0; iScalar < HERMITE_DIMENSION; ++iScalar)
            reader.ReadFloat(pScalar[iScalar].Value);
        for (int iScalar = 0; iScalar < HERMITE_DIMENSION; ++iScalar)
            reader.ReadFloat(pScalar[iScalar].InTangent);
        for (int iScalar = 0; iScalar < HERMITE_DIMENSION; ++iScalar)
            reader.ReadFloat(pScalar[iScalar].OutTangent);
    }
    return true;
}

bool THermiteCurve::ReadTCBKeys(TByteReader& reader, IInputStream* pStream, int nKnots)
{
    if (static_cast<size_t>(nKnots) > reader.GetRemaining() / TCB_KEY_SIZE)
        return RefuseStream(pStream, "The spline file ends early: %d keys need %zu bytes, %zu remain", nKnots,
                            nKnots * TCB_KEY_SIZE, reader.GetRemaining());
    // Keys are gathered first because a tangent needs the key after it as well, and a refused key
    // then leaves the curve empty.
    std::vector<TTCBKey> keys(nKnots);
    for (int i = 0; i < nKnots; ++i) {
        TTCBKey* pKey = &keys[i];
        reader.ReadFloat(pKey->Time);
        reader.ReadFloat(pKey->Tension);
        reader.ReadFloat(pKey->Continuity);
        reader.ReadFloat(pKey->Bias);
        for (int iScalar = 0; iScalar < TCB_DIMENSION; ++iScalar)
            reader.ReadFloat(pKey->Values[iScalar]);
        // Equal or falling times would make a segment of no duration.
        if (i > 0 && !(pKey->Time > keys[i - 1].Time))
            return RefuseStream(pStream, "Key %d of the spline file is at time %g, not after the key before it (%g)", i,
                                pKey->Time, keys[i - 1].Time);
    }

    Allocate(TCB_DIMENSION, nKnots);
    const int nLast = nKnots - 1;
    for (int i = 0; i < nKnots; ++i) {
        const TTCBKey& key = keys[i];
        // The first key has no earlier time and the last no later one; null tells the weights so.
        const TTCBKnotWeights weights =
            GetTCBKnotWeights(key.Tension, key.Continuity, key.Bias, i > 0 ? &keys[i - 1].Time : nullptr, key.Time,
                              i < nLast ? &keys[i + 1].Time : nullptr);
        THermiteKnot* pKnot = m_pKnots[i];
        pKnot->Time = key.Time;
        for (int iScalar = 0; iScalar < TCB_DIMENSION; ++iScalar) {
            const float P = key.Values[iScalar];
            // Values 2, 5, 4 give the middle key differences of 3 and -1. A missing neighbour
            // counts as 0, so the first key gets 0 and 3.
            const float fFromPrevious = i > 0 ? P - keys[i - 1].Values[iScalar] : 0.0f;
            const float fToNext = i < nLast ? keys[i + 1].Values[iScalar] - P : 0.0f;
            THermiteScalar& scalar = pKnot->Scalar()[iScalar];
            scalar.Value = P;
            scalar.InTangent = weights.In.Apply(fFromPrevious, fToNext);
            scalar.OutTangent = weights.Out.Apply(fFromPrevious, fToNext);
        }
    }
    return true;
}
