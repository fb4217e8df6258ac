#pragma once
// TKeyedCurve: a value over normalised time, given by keys at unique times and read between
// them in straight lines; beyond the last key the last segment goes on. An emitter's curves
// always hold keys at 0 and 1, so every time from 0 on has a segment to read.
#include "Kits/RenderWare/RwColor.h"

#include <iterator>
#include <map>

inline float CurveBlend(float fFrom, float fTo, float fShare) { return fFrom + (fTo - fFrom) * fShare; }

inline RwRGBAReal CurveBlend(const RwRGBAReal& from, const RwRGBAReal& to, float fShare)
{
    return {CurveBlend(from.red, to.red, fShare), CurveBlend(from.green, to.green, fShare),
            CurveBlend(from.blue, to.blue, fShare), CurveBlend(from.alpha, to.alpha, fShare)};
}

template <class TValue>
class TKeyedCurve {
public:
    // A key at a time that has one replaces its value.
    void AddKey(float fTime, const TValue& value) { m_Keys[fTime] = value; }

    // The value at fTime, from the segment that ends at the first key after it (the last
    // segment beyond the last key). Before the first key the first key's value.
    TValue Evaluate(float fTime) const
    {
        auto upper = m_Keys.upper_bound(fTime);
        if (upper == m_Keys.end())
            upper = std::prev(m_Keys.end());
        if (upper == m_Keys.begin())
            return upper->second;
        const auto lower = std::prev(upper);
        const float fShare = (fTime - lower->first) / (upper->first - lower->first);
        return CurveBlend(lower->second, upper->second, fShare);
    }

    const std::map<float, TValue>& GetKeys() const { return m_Keys; }

private:
    std::map<float, TValue> m_Keys;
};
