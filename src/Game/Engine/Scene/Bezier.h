#pragma once
// TBezier: the engine's piecewise cubic path, read from a curve file. Between two knots the curve
// is the cubic Hermite form of their positions and tangents.
//
// A spline curve (the flow's paths) has knots with explicit tangents at even times from 0 to 1 and
// is walked by arc length: loading measures it and keeps a table from fractions of its length to
// curve times. An animation curve (look-at targets, up vectors, world enemies) has keys with their
// own times and tension, continuity and bias, turned into tangents at load. Every user asks for a
// position or a whole frame at a curve time; the flow also asks for the time closest to a point.
//
// Lookups by time remember the last segment found, so a time that moves forward a little each
// frame finds its segment at once; even reading a curve therefore changes it. A curve file that
// cannot be read whole leaves the curve empty: Load answers false and no knot of it is kept.
#include "Game/Engine/Scene/BezierKnot.h"
#include "Game/Engine/Scene/Polynomial.h"
#include "Kits/RenderWare/RwMatrix.h"
#include "TAV/Core/FixedString.h"

#include <cstdint>
#include <vector>

class IInputStream;
class TByteReader;

class TBezier {
public:
    enum EType : int32_t {
        TYPE_Spline = 0,            // knots with tangents at even times 0..1; has an arc-length table
        TYPE_PositionAnimation = 1, // the earlier position-animation format; refused
        TYPE_Animation = 2,         // keys with their own times and tension, continuity and bias
    };

    // One entry of the arc-length table: the fraction of the length reached at a curve time.
    struct TArcTableEntry {
        float fArc;
        float fTime;
    };

    TBezier();
    TBezier(const TBezier&) = delete;
    TBezier& operator=(const TBezier&) = delete;

    // Reads the curve file (a data path); false when it does not open or cannot be read whole.
    bool Load(const TFixedString<256>& sFileName);
    // Reads a curve from the bytes of a curve file. What is wrong with a refused file is reported
    // through the stream; the curve is then empty.
    bool Read(IInputStream* pStream);

    // The segment index is -1 to find the segment by time, or names a segment whose cubic is then
    // used even beyond its own time span. A time outside the curve with -1 takes the end segment on
    // its side, extended so. An empty curve asserts; the result (zero) must not be used.
    void GetPosition(RwV3d* pPosition, float fTime, int nSegmentIndex);
    // The derivative per unit of the segment's own parameter, not divided by its duration.
    void GetTangent(RwV3d* pTangent, float fTime, int nSegmentIndex);
    // The frame at a time: at along the tangent, right level with the world's up axis (0, 1, 0),
    // position on the curve. Where the tangent is vertical the frame turns about the z axis
    // instead; where it is zero the frame is the world's axes.
    void GetMatrix(float fTime, RwMatrix* pMatrix, int nSegmentIndex);
    // As GetMatrix with the position left zero.
    void GetOrientation(float fTime, RwMatrix* pMatrix, int nSegmentIndex);

    // Splines only: the curve time at which the fraction of the length is reached, at most 1; -1
    // for a fraction outside 0..1. A curve of no length answers its start time.
    float ArcLengthToTime(float fFraction) const;
    // The time in 0..1 of the curve point closest to the position.
    float FindClosestTime(const RwV3d& v3Position, int nSegmentIndex);

    float GetStartTime() const { return m_fBeginTime; }
    float GetEndTime() const { return m_fEndTime; }
    float GetLength() const { return m_fLength; }
    // The knot that starts the segment holding the time, or -1 outside the curve. A time equal to
    // an inner knot's belongs to the segment that starts there, the last knot's to the last one.
    int FindSegment(float fTime);

    EType GetType() const { return m_eType; }
    int GetKnotCount() const { return static_cast<int>(m_kKnots.size()); }
    const TBezierKnot& GetKnot(int i) const { return m_kKnots[i]; }
    int GetArcTableSize() const { return static_cast<int>(m_fArcToTimeTable.size()); }
    const TArcTableEntry& GetArcTableEntry(int i) const { return m_fArcToTimeTable[i]; }

private:
    void Clear();
    bool ReadSpline(TByteReader& reader, IInputStream* pStream, int nKnots);
    bool ReadAnimation(TByteReader& reader, IInputStream* pStream, int nKnots);
    // An index of a segment of the curve, or -1.
    int ResolveSegment(float fTime, int nSegmentIndex);
    float SegmentParameter(int iSegment, float fTime) const;
    void BuildFrame(float fTime, RwMatrix* pMatrix, int nSegmentIndex);

    void BuildArcTable();
    void Subdivide(int iSegment, float t0, const RwV3d& p0, float t1, const RwV3d& p1, int nDepth,
                   std::vector<float>& vPoints);
    // The integral of the squared distance between the segment's cubic and the chord p0..p1.
    float Deviation(int iSegment, float t0, const RwV3d& p0, float t1, const RwV3d& p1) const;

    std::vector<TBezierKnot> m_kKnots;
    EType m_eType = TYPE_Spline;
    float m_fBeginTime = 0.0f;
    float m_fEndTime = 0.0f;
    std::vector<TArcTableEntry> m_fArcToTimeTable;
    float m_fLength = 0.0f;
    // The cubic per axis of the segment that the table builder is measuring.
    TPolynomial m_PolyX{1};
    TPolynomial m_PolyY{1};
    TPolynomial m_PolyZ{1};
    int m_nSegmentLeft = 0;
    int m_nSegmentRight = 0;
};
