// Curve files: any bytes go to the curve reader; whatever it accepts is evaluated along its time,
// walked by arc length and searched for closest points.
#include "FuzzInput.h"
#include "Game/Engine/Scene/Bezier.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    TFuzzInput input(pData, nSize);
    TBezier curve;
    if (!curve.Read(&input))
        return 0;
    constexpr int STEPS = 8;
    const float fStart = curve.GetStartTime();
    const float fEnd = curve.GetEndTime();
    for (int i = 0; i <= STEPS; ++i) {
        const float fTime = fStart + (fEnd - fStart) * static_cast<float>(i) / STEPS;
        RwV3d v3Position;
        RwMatrix matrix;
        curve.GetPosition(&v3Position, fTime, -1);
        curve.GetMatrix(fTime, &matrix, -1);
        curve.GetOrientation(fTime, &matrix, 0);
    }
    if (curve.GetType() == TBezier::TYPE_Spline) {
        for (int i = 0; i <= STEPS; ++i)
            curve.ArcLengthToTime(static_cast<float>(i) / STEPS);
        curve.FindClosestTime(curve.GetKnot(curve.GetKnotCount() - 1).GetPosition(), -1);
        curve.FindClosestTime(curve.GetKnot(0).GetPosition(), 0);
    }
    return 0;
}
