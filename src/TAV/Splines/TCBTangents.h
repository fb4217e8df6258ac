#pragma once
// The Kochanek-Bartels rule that turns a key (its time, tension T, continuity C and bias B, between
// the keys before and after it) into the in- and out-tangents of a cubic Hermite knot. The spline
// files' one-scalar keys and the engine's animation curves both read their keys through it.
//
// Each tangent is a weighted sum of the key's two chords, (value - previous value) and (next
// value - value), times a span factor:
//   - first key: in = out = (1 - T)(next - value);
//   - last key: in = (1 - T)(value - previous); out = 0;
//   - other keys: in = (1-T)(1-C)(1+B)/2 (value - previous) + (1-T)(1+C)(1-B)/2 (next - value),
//     out = (1-T)(1+C)(1+B)/2 (value - previous) + (1-T)(1-C)(1-B)/2 (next - value), scaled to the
//     spans of time around the key (dp before it, dn after it): in by 2 dp / (dp + dn), out by
//     2 dn / (dp + dn); a continuity beyond the float epsilon pulls both factors towards 1 by |C|.
// An end key's spans are equal, so its factors are 1. The first knot's in-tangent and the last's
// out-tangent reach no segment.

// One tangent: (fFromPrevious x (value - previous) + fToNext x (next - value)) x fSpan.
struct TTCBTangentWeights {
    float fFromPrevious;
    float fToNext;
    float fSpan;

    // The tangent of a value type with sums and scaling (a float, a TVector3); a first key passes
    // a zero chord from the previous value, a last key one to the next.
    template <class TValue>
    TValue Apply(const TValue& vFromPrevious, const TValue& vToNext) const
    {
        return (vFromPrevious * fFromPrevious + vToNext * fToNext) * fSpan;
    }
};

struct TTCBKnotWeights {
    TTCBTangentWeights In;
    TTCBTangentWeights Out;
};

// The weights of a key at fTime; pPreviousTime is NULL for the first key, pNextTime for the last
// (a key has one neighbour at least).
TTCBKnotWeights GetTCBKnotWeights(float fTension, float fContinuity, float fBias, const float* pPreviousTime,
                                  float fTime, const float* pNextTime);
