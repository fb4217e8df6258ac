/*
 * Reads a curve of knots from a stream and evaluates it as cubic Hermite segments, giving
 * position, tangent and matrix at a time. Read fills the knots in one of two ways, by type, and
 * for splines then builds a table from arc length to time. Evaluation first resolves a time to a
 * segment, then to a parameter s running 0..1 within it. The last segment found is remembered in
 * the object, so even plain evaluation changes state.
 */
#include "Game/Engine/Scene/Bezier.h"

#include "Game/Engine/Scene/UprightFrame.h"
#include "TAV/Core/Assert.h"
#include "TAV/Core/ByteReader.h"
#include "TAV/Core/FileStream.h"
#include "TAV/Core/Vector3.h"
#include "TAV/Splines/TCBTangents.h"

#include <cmath>
#include <limits>

namespace {

// Three vectors, 36 bytes: position, in tangent and out tangent.
constexpr size_t SPLINE_KNOT_SIZE = 9 * sizeof(float);
// Time, a value vector and three shape parameters, 28 bytes.
constexpr size_t ANIMATION_KEY_SIZE = 7 * sizeof(float);
// Each level halves a piece, so one segment yields at most 1024 pieces.
constexpr int SUBDIVISION_DEPTH = 10;
// Compared with an integral of squared distance, not with a distance; see Deviation.
constexpr float MAX_DEVIATION = 1e-6f;
constexpr int CLOSEST_TIME_ROUNDS = 50;

// A key of an animation curve as the file holds it.
struct TAnimationKey {
    float fTime;
    RwV3d v3Value;
    float fTension;
    float fContinuity;
    float fBias;
};

bool ReadVector(TByteReader& reader, RwV3d& v3Value)
{
    return reader.ReadFloat(v3Value.x) && reader.ReadFloat(v3Value.y) && reader.ReadFloat(v3Value.z);
}

RwV3d Combine(float a, const RwV3d& va, float b, const RwV3d& vb)
{
    return {a * va.x + b * vb.x, a * va.y + b * vb.y, a * va.z + b * vb.z};
}

RwV3d Difference(const RwV3d& a, const RwV3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float Distance(const RwV3d& a, const RwV3d& b)
{
    const RwV3d v3Difference = Difference(a, b);
    return RwV3dLength(&v3Difference);
}

// The line through a0 at s0 and a1 at s1, as a polynomial in s.
TPolynomial ChordLine(float s0, float a0, float s1, float a1)
{
    // The two parameters must differ, which Deviation checks first. Through 2 at 0.5 and 4 at 1
    // the slope is 4 and the constant 0.
    const float fSlope = (a1 - a0) / (s1 - s0);
    const float coefficients[2] = {a0 - fSlope * s0, fSlope};
    return TPolynomial(1, coefficients);
}

} // namespace

TBezier::TBezier() = default;

void TBezier::Clear()
{
    m_kKnots.clear();
    m_eType = TYPE_Spline;
    m_fBeginTime = 0.0f;
    m_fEndTime = 0.0f;
    m_fArcToTimeTable.clear();
    m_fLength = 0.0f;
    m_nSegmentLeft = 0;
    m_nSegmentRight = 0;
}

// A file that does not open leaves the present curve as it was; one that opens and is then refused
// leaves it empty.
bool TBezier::Load(const TFixedString<256>& sFileName)
{
    TFileStream stream(sFileName.GetString(), "rb");
    if (!stream.IsOpen())
        return false;
    return Read(&stream);
}

bool TBezier::Read(IInputStream* pStream)
{
    Clear();
    const std::vector<uint8_t> bytes = ReadWholeStream(pStream);
    TByteReader reader(bytes);

    int32_t nKnots = 0;
    uint8_t nType = 0;
    if (!reader.ReadInt32(nKnots) || !reader.ReadU8(nType))
        return RefuseStream(pStream, "The curve file ends before its knot count and type");
    // Besides giving at least one segment, this keeps nKnots - 1 from being zero as a divisor and
    // rules out negative counts before they are cast to an unsigned size.
    if (nKnots < 2)
        return RefuseStream(pStream, "The curve file holds %d knots; a curve needs at least 2", nKnots);
    bool bRead = false;
    if (nType == TYPE_Spline)
        bRead = ReadSpline(reader, pStream, nKnots);
    else if (nType == TYPE_PositionAnimation)
        RefuseStream(pStream, "Bezier position animation not supported anymore");
    else if (nType == TYPE_Animation)
        bRead = ReadAnimation(reader, pStream, nKnots);
    else
        RefuseStream(pStream, "Unknown curve type %d", nType);
    // A reader may fail after it has stored the begin and end times, so the curve is cleared
    // again.
    if (!bRead) {
        Clear();
        return false;
    }

    m_eType = static_cast<EType>(nType);
    // The remembered range starts as the whole curve, which makes the first FindSegment a full
    // search. It must be set before BuildArcTable, which already evaluates positions.
    m_nSegmentLeft = 0;
    m_nSegmentRight = nKnots - 1;
    if (m_eType == TYPE_Spline)
        BuildArcTable();
    return true;
}

bool TBezier::ReadSpline(TByteReader& reader, IInputStream* pStream, int nKnots)
{
    // Dividing the remaining bytes avoids a product that could overflow: 100 bytes hold 2 knots,
    // so 3 are refused. After this check the reads below cannot run short, and their results are
    // not tested.
    if (static_cast<size_t>(nKnots) > reader.GetRemaining() / SPLINE_KNOT_SIZE)
        return RefuseStream(pStream, "The curve file ends early: %d knots need %zu bytes, %zu remain", nKnots,
                            nKnots * SPLINE_KNOT_SIZE, reader.GetRemaining());
    m_fBeginTime = 0.0f;
    m_fEndTime = 1.0f;
    m_kKnots.resize(nKnots);
    for (int i = 0; i < nKnots; ++i) {
        RwV3d v3Position, v3InTangent, v3OutTangent;
        ReadVector(reader, v3Position);
        ReadVector(reader, v3InTangent);
        ReadVector(reader, v3OutTangent);
        TBezierKnot& knot = m_kKnots[i];
        // Knots are spread evenly over 0..1 whatever their spacing in space: five get 0, 0.25,
        // 0.5, 0.75 and 1.
        knot.SetTime(static_cast<float>(i) / static_cast<float>(nKnots - 1));
        knot.SetPosition(v3Position);
        knot.SetInTangent(v3InTangent);
        knot.SetOutTangent(v3OutTangent);
    }
    return true;
}

bool TBezier::ReadAnimation(TByteReader& reader, IInputStream* pStream, int nKnots)
{
    // The two leading floats are checked first so that the unsigned subtraction cannot wrap round.
    if (reader.GetRemaining() < 2 * sizeof(float) ||
        static_cast<size_t>(nKnots) > (reader.GetRemaining() - 2 * sizeof(float)) / ANIMATION_KEY_SIZE)
        return RefuseStream(pStream, "The curve file ends early: %d keys need %zu bytes, %zu remain", nKnots,
                            2 * sizeof(float) + nKnots * ANIMATION_KEY_SIZE, reader.GetRemaining());
    reader.ReadFloat(m_fBeginTime);
    reader.ReadFloat(m_fEndTime);

    // All keys are read before any knot is made, because a knot's tangents need the key after it
    // as well as the one before.
    std::vector<TAnimationKey> keys(nKnots);
    for (int i = 0; i < nKnots; ++i) {
        TAnimationKey& key = keys[i];
        reader.ReadFloat(key.fTime);
        ReadVector(reader, key.v3Value);
        reader.ReadFloat(key.fTension);
        reader.ReadFloat(key.fContinuity);
        reader.ReadFloat(key.fBias);
        const float fTime = key.fTime;
        // A key outside the range is only reported; reading goes on with its time unchanged.
        TAV_ASSERT_MSG((fTime >= m_fBeginTime) && (fTime <= m_fEndTime),
                       FormatAssertMessage("%s: key %d at time %g lies outside the curve's time %g..%g",
                                           pStream->GetName(), i, fTime, m_fBeginTime, m_fEndTime));
        // Equal or falling times would make a segment of no duration.
        if (i > 0 && !(fTime > keys[i - 1].fTime))
            return RefuseStream(pStream, "Key %d of the curve file is at time %g, not after the key before it (%g)", i,
                                fTime, keys[i - 1].fTime);
    }

    m_kKnots.resize(nKnots);
    const int nLast = nKnots - 1;
    for (int i = 0; i < nKnots; ++i) {
        const TAnimationKey& key = keys[i];
        // The first and last key have a neighbour on one side only: the missing time is passed as
        // null and the missing difference as zero.
        const TTCBKnotWeights weights =
            GetTCBKnotWeights(key.fTension, key.fContinuity, key.fBias, i > 0 ? &keys[i - 1].fTime : nullptr,
                              key.fTime, i < nLast ? &keys[i + 1].fTime : nullptr);
        const TVector3 v = key.v3Value;
        const TVector3 v3FromPrev = i > 0 ? v - keys[i - 1].v3Value : TVector3::Zero;
        const TVector3 v3ToNext = i < nLast ? keys[i + 1].v3Value - v : TVector3::Zero;
        TBezierKnot& knot = m_kKnots[i];
        knot.SetTime(key.fTime);
        knot.SetPosition(v);
        // The in tangent shapes the segment that ends at this knot, the out tangent the one that
        // starts here.
        knot.SetInTangent(weights.In.Apply(v3FromPrev, v3ToNext));
        knot.SetOutTangent(weights.Out.Apply(v3FromPrev, v3ToNext));
    }
    return true;
}

// Returns the index of the segment's left knot, or -1 outside the knots. It tries the segment
// found last, then its two neighbours, so a time that advances in small steps rarely needs a
// search.
int TBezier::FindSegment(float fTime)
{
    const int nKnots = GetKnotCount();
    if (nKnots < 2 || fTime < m_kKnots.front().GetTime() || fTime > m_kKnots.back().GetTime())
        return -1;
    int iLeft = m_nSegmentLeft;
    int iRight = m_nSegmentRight;
    // Closed at both ends, so a time exactly on an inner knot may answer with either adjoining
    // segment, depending on the one remembered. Both give the same position there, but their
    // tangents can differ.
    auto Holds = [this](int i, int j, float t) { return m_kKnots[i].GetTime() <= t && t <= m_kKnots[j].GetTime(); };
    if (iRight == iLeft + 1 && !Holds(iLeft, iRight, fTime)) {
        if (iLeft > 0 && Holds(iLeft - 1, iLeft, fTime)) {
            --iLeft;
            --iRight;
        } else if (iRight < nKnots - 1 && Holds(iLeft + 1, iRight + 1, fTime)) {
            ++iLeft;
            ++iRight;
        } else {
            // Too far for a neighbour: the search starts again from the whole curve.
            iLeft = 0;
            iRight = nKnots - 1;
        }
    }
    // The time always lies between the two bounds. With five even knots and time 0.6 the range
    // goes 0..4, 2..4, 2..3, and the answer is 2.
    while (iRight - iLeft > 1) {
        const int iMid = (iLeft + iRight) / 2;
        if (m_kKnots[iMid].GetTime() <= fTime)
            iLeft = iMid;
        else
            iRight = iMid;
    }
    m_nSegmentLeft = iLeft;
    m_nSegmentRight = iRight;
    return iLeft;
}

// Turns -1 into the segment for the time, while an explicit index is kept even if the time lies
// outside that segment. A curve with fewer than two knots keeps -1 and fails the assertion, upon
// which the callers answer a zero vector.
int TBezier::ResolveSegment(float fTime, int nSegmentIndex)
{
    // A time before the first knot or after the last takes the end segment on its side, whose
    // cubic goes on beyond its knot.
    if (nSegmentIndex == -1 && GetKnotCount() >= 2) {
        nSegmentIndex = FindSegment(fTime);
        if (nSegmentIndex == -1)
            nSegmentIndex = fTime < m_kKnots.front().GetTime() ? 0 : GetKnotCount() - 2;
    }
    if (!TAV_ASSERT(nSegmentIndex >= 0) || !TAV_ASSERT(nSegmentIndex < GetKnotCount() - 1))
        return -1;
    return nSegmentIndex;
}

// Gives 0 at the segment's first knot and 1 at its second, and goes beyond them for times outside:
// from 0.25 to 0.5, time 0.3125 gives 0.25.
float TBezier::SegmentParameter(int iSegment, float fTime) const
{
    const float fStart = m_kKnots[iSegment].GetTime();
    return (fTime - fStart) / (m_kKnots[iSegment + 1].GetTime() - fStart);
}

void TBezier::GetPosition(RwV3d* pPosition, float fTime, int nSegmentIndex)
{
    const int i = ResolveSegment(fTime, nSegmentIndex);
    if (i < 0) {
        *pPosition = {0.0f, 0.0f, 0.0f};
        return;
    }
    const float s = SegmentParameter(i, fTime);
    const float s2 = s * s;
    const float s3 = s2 * s;
    const TBezierKnot& k0 = m_kKnots[i];
    const TBezierKnot& k1 = m_kKnots[i + 1];
    // At s = 0 only the first knot counts and at s = 1 only the second, so segments meet. At s =
    // 0.5 the points weigh 0.5 each and the tangents 0.125 and -0.125.
    const RwV3d v3Points = Combine(2 * s3 - 3 * s2 + 1, k0.GetPosition(), -2 * s3 + 3 * s2, k1.GetPosition());
    const RwV3d v3Tangents = Combine(s3 - 2 * s2 + s, k0.GetOutTangent(), s3 - s2, k1.GetInTangent());
    RwV3dAdd(pPosition, &v3Points, &v3Tangents);
}

// The derivative is taken by s, not by time: it equals the out tangent at s = 0 and the in tangent
// at s = 1. A rate per unit of time would also need dividing by the segment's duration.
void TBezier::GetTangent(RwV3d* pTangent, float fTime, int nSegmentIndex)
{
    const int i = ResolveSegment(fTime, nSegmentIndex);
    if (i < 0) {
        *pTangent = {0.0f, 0.0f, 0.0f};
        return;
    }
    const float s = SegmentParameter(i, fTime);
    const float s2 = s * s;
    const TBezierKnot& k0 = m_kKnots[i];
    const TBezierKnot& k1 = m_kKnots[i + 1];
    const RwV3d v3Points = Combine(6 * s2 - 6 * s, k0.GetPosition(), -6 * s2 + 6 * s, k1.GetPosition());
    const RwV3d v3Tangents = Combine(3 * s2 - 4 * s + 1, k0.GetOutTangent(), 3 * s2 - 2 * s, k1.GetInTangent());
    RwV3dAdd(pTangent, &v3Points, &v3Tangents);
}

void TBezier::BuildFrame(float fTime, RwMatrix* pMatrix, int nSegmentIndex)
{
    *pMatrix = RwMatrix{};
    RwV3d v3Tangent;
    GetTangent(&v3Tangent, fTime, nSegmentIndex);
    BuildUprightFrame(pMatrix, v3Tangent);
}

void TBezier::GetMatrix(float fTime, RwMatrix* pMatrix, int nSegmentIndex)
{
    BuildFrame(fTime, pMatrix, nSegmentIndex);
    // Must follow BuildFrame, which clears the whole matrix, position included.
    GetPosition(&pMatrix->pos, fTime, nSegmentIndex);
}

void TBezier::GetOrientation(float fTime, RwMatrix* pMatrix, int nSegmentIndex)
{
    BuildFrame(fTime, pMatrix, nSegmentIndex);
}

void TBezier::BuildArcTable()
{
    // Starts with the first knot's time; each subdivision then appends only the end of its piece,
    // so shared ends appear once.
    std::vector<float> vPoints{m_kKnots.front().GetTime()};

    // The cubic Hermite basis in the segment's parameter s.
    const float p0[4] = {1, 0, -3, 2};
    // Coefficients rise from the constant term: this is 3s^2 - 2s^3, the weight GetPosition gives
    // the second knot.
    const float p1[4] = {0, 0, 3, -2};
    const float d0[4] = {0, 1, -2, 1};
    const float d1[4] = {0, 0, -1, 1};
    const TPolynomial polyP0(3, p0), polyP1(3, p1), polyD0(3, d0), polyD1(3, d1);

    for (int i = 0; i + 1 < GetKnotCount(); ++i) {
        const TBezierKnot& k0 = m_kKnots[i];
        const TBezierKnot& k1 = m_kKnots[i + 1];
        auto Cubic = [&](float RwV3d::*pAxis) {
            return polyP0 * (k0.GetPosition().*pAxis) + polyP1 * (k1.GetPosition().*pAxis) +
                   polyD0 * (k0.GetOutTangent().*pAxis) + polyD1 * (k1.GetInTangent().*pAxis);
        };
        // These members hold the current segment's cubic for Deviation, so they must be set before
        // Subdivide runs on that segment.
        m_PolyX = Cubic(&RwV3d::x);
        m_PolyY = Cubic(&RwV3d::y);
        m_PolyZ = Cubic(&RwV3d::z);
        Subdivide(i, k0.GetTime(), k0.GetPosition(), k1.GetTime(), k1.GetPosition(), SUBDIVISION_DEPTH, vPoints);
    }

    m_fArcToTimeTable.assign(1, TArcTableEntry{0.0f, vPoints.front()});
    float fLength = 0.0f;
    RwV3d v3Previous;
    GetPosition(&v3Previous, vPoints.front(), -1);
    for (size_t k = 1; k < vPoints.size(); ++k) {
        RwV3d v3Position;
        GetPosition(&v3Position, vPoints[k], -1);
        // Length is the sum of straight chords between the chosen times, which is why the pieces
        // must follow the curve closely.
        fLength += Distance(v3Previous, v3Position);
        v3Previous = v3Position;
        m_fArcToTimeTable.push_back({fLength, vPoints[k]});
    }
    // A curve of no length has nothing to share out: its one entry is its start.
    if (!(fLength > 0.0f))
        m_fArcToTimeTable.resize(1);
    // Turns lengths into fractions of the whole: 0, 2, 5, 8 become 0, 0.25, 0.625, 1. A curve of
    // no length has one entry, so nothing is divided by zero.
    for (size_t k = 1; k < m_fArcToTimeTable.size(); ++k)
        m_fArcToTimeTable[k].fArc /= fLength;
    m_fLength = fLength;
}

void TBezier::Subdivide(int iSegment, float t0, const RwV3d& p0, float t1, const RwV3d& p1, int nDepth,
                        std::vector<float>& vPoints)
{
    if (nDepth > 0 && Deviation(iSegment, t0, p0, t1, p1) > MAX_DEVIATION) {
        const float tm = (t0 + t1) * 0.5f;
        RwV3d pm;
        GetPosition(&pm, tm, -1);
        // The earlier half goes first, which keeps the appended times in rising order for the
        // search in ArcLengthToTime.
        Subdivide(iSegment, t0, p0, tm, pm, nDepth - 1, vPoints);
        Subdivide(iSegment, tm, pm, t1, p1, nDepth - 1, vPoints);
    } else {
        vPoints.push_back(t1);
    }
}

// Integrates the squared distance between the cubic and its chord, both taken at the same s, from
// s0 to s1. A constant gap of 0.1 over half a segment gives 0.01 * 0.5 = 0.005, so the same gap
// counts for less in a shorter piece.
float TBezier::Deviation(int iSegment, float t0, const RwV3d& p0, float t1, const RwV3d& p1) const
{
    const float s0 = SegmentParameter(iSegment, t0);
    const float s1 = SegmentParameter(iSegment, t1);
    // Guards the division in ChordLine; a piece of no extent is treated as exact and is not split
    // further.
    if (!(s1 > s0))
        return 0.0f;
    const TPolynomial polyLx = ChordLine(s0, p0.x, s1, p1.x);
    const TPolynomial polyLy = ChordLine(s0, p0.y, s1, p1.y);
    const TPolynomial polyLz = ChordLine(s0, p0.z, s1, p1.z);
    const TPolynomial dx = m_PolyX - polyLx;
    const TPolynomial dy = m_PolyY - polyLy;
    const TPolynomial dz = m_PolyZ - polyLz;
    TPolynomial polySquare = dx * dx + dy * dy + dz * dz;
    // Replaces the polynomial by its antiderivative, so the difference of its two end values is
    // the integral.
    polySquare.Integrate();
    return polySquare.Evaluate(s1) - polySquare.Evaluate(s0);
}

// Maps a fraction of the curve's length to a time, so that equal steps in the fraction cover about
// equal distances. Answers -1 for a curve without a table or a fraction outside 0..1.
float TBezier::ArcLengthToTime(float fFraction) const
{
    if (!TAV_ASSERT(m_eType == TYPE_Spline) || !TAV_ASSERT(!m_fArcToTimeTable.empty()))
        return -1.0f;
    // The negated form also turns away a value that is not a number.
    if (!(fFraction >= 0.0f && fFraction <= 1.0f))
        return -1.0f;
    if (m_fArcToTimeTable.size() == 1)
        return m_fArcToTimeTable.front().fTime;
    int iLeft = 0;
    int iRight = GetArcTableSize() - 1;
    while (iRight - iLeft > 1) {
        const int iMid = (iLeft + iRight) / 2;
        if (fFraction < m_fArcToTimeTable[iMid].fArc)
            iRight = iMid;
        else
            iLeft = iMid;
    }
    TAV_ASSERT(iLeft == iRight - 1);
    const TArcTableEntry& left = m_fArcToTimeTable[iLeft];
    const TArcTableEntry& right = m_fArcToTimeTable[iRight];
    // Equal fractions meet only at the end of a curve that stops moving before its last
    // knot; the full length is reached at the curve's end.
    if (!(right.fArc > left.fArc))
        return right.fTime;
    // Between entries time is taken as linear in length: from 0.25 at time 0.3 to 0.625 at time
    // 0.6, fraction 0.4375 gives u = 0.5 and time 0.45.
    const float u = (fFraction - left.fArc) / (right.fArc - left.fArc);
    const float fTime = left.fTime + u * (right.fTime - left.fTime);
    // Rounding could carry the result just past the last knot, which for a spline lies at 1.
    return fTime > 1.0f ? 1.0f : fTime;
}

// Narrows the time range 0..1 by comparing the distances at its start, middle and end, and answers
// with a time, not a position. With an explicit segment index, that segment's cubic is used for
// the whole range.
float TBezier::FindClosestTime(const RwV3d& v3Position, int nSegmentIndex)
{
    constexpr float EPSILON = std::numeric_limits<float>::epsilon();
    float lo = 0.0f;
    float hi = 1.0f;
    float w = std::fabs(hi - lo);
    for (int nRound = 0; nRound < CLOSEST_TIME_ROUNDS; ++nRound) {
        RwV3d v3TestPosition0, v3TestPositionm, v3TestPosition1;
        GetPosition(&v3TestPosition0, lo, nSegmentIndex);
        GetPosition(&v3TestPositionm, lo + 0.5f * w, nSegmentIndex);
        GetPosition(&v3TestPosition1, hi, nSegmentIndex);
        const float d0 = Distance(v3Position, v3TestPosition0);
        const float dm = Distance(v3Position, v3TestPositionm);
        const float d1 = Distance(v3Position, v3TestPosition1);
        if (d0 < dm && dm < d1) {
            // The distance grows along the range, so the first half is kept: 0..1 becomes 0..0.5.
            hi = lo + 0.5f * w;
        } else if (d0 >= dm && dm < d1) {
            // The middle is nearest, so the half around it is kept: 0..1 becomes 0.25..0.75. The
            // upper end is set first because it is computed from the old lower end.
            hi = lo + 0.75f * w;
            lo = lo + 0.25f * w;
        } else if (d0 >= dm && dm >= d1) {
            lo = lo + 0.5f * w;
        } else if (d0 <= dm && dm >= d1) {
            hi = lo + 0.75f * w;
            lo = lo + 0.25f * w;
        }
        // Each narrowing halves the range, so it shrinks to about this width after some 23 rounds;
        // the round limit is only a ceiling.
        if (hi < EPSILON || lo + EPSILON > hi)
            break;
        w = std::fabs(hi - lo);
    }
    return lo + 0.5f * w;
}
