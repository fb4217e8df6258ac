#pragma once
// THermiteCurve: a cubic Hermite curve of one or more scalars, read from a spline file. Each knot
// holds its parameter time and, per scalar, a value, the tangent with which the segment ending at
// the knot arrives and the tangent with which the next segment leaves. All knots live back to
// back in one block that the curve owns.
//
// A spline file holds either Hermite knots (position curves of three scalars at even times from 0
// to 1) or Kochanek-Bartels keys with their own times, tension, continuity and bias (one-scalar
// re-parametrisation curves), which reading turns into Hermite knots. Only the file's leading tag
// tells which; the extension (".hsv3", ".tcbf") is not looked at. The enemy waves evaluate these
// curves through curve evaluators.
#include <cstdint>
#include <vector>

class IInputStream;
class TByteReader;

struct THermiteScalar {
    float Value;
    float InTangent;
    float OutTangent;
};

class THermiteKnot {
public:
    float Time;

    // The curve's dimension of scalars follow the knot in the curve's block.
    THermiteScalar* Scalar() { return reinterpret_cast<THermiteScalar*>(this + 1); }
    const THermiteScalar* Scalar() const { return reinterpret_cast<const THermiteScalar*>(this + 1); }
};

class THermiteCurve {
public:
    THermiteCurve() = default;
    ~THermiteCurve();
    THermiteCurve(const THermiteCurve&) = delete;
    THermiteCurve& operator=(const THermiteCurve&) = delete;

    // Room for nKnots knots of nDimension scalars, all zero.
    void Allocate(int nDimension, int nKnots);
    void Clear();

    // Reads the spline file (a data path); false when it does not open or cannot be read whole.
    bool LoadFromFile(const char* pFileName);
    // Reads a curve from the bytes of a spline file. What is wrong with a refused file is reported
    // through the stream; the curve is then empty.
    bool Read(IInputStream* pStream);

    int GetDimension() const { return m_nDimension; }
    int GetKnotCount() const { return static_cast<int>(m_pKnots.size()); }
    const THermiteKnot& GetKnot(int i) const { return *m_pKnots[i]; }

private:
    friend class THermiteCurveEvaluator;

    bool ReadHermiteKnots(TByteReader& reader, IInputStream* pStream, int nKnots);
    bool ReadTCBKeys(TByteReader& reader, IInputStream* pStream, int nKnots);

    int m_nDimension = 0;
    std::vector<THermiteKnot*> m_pKnots;
    void* m_pStorage = nullptr;
};
