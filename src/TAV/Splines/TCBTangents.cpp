/*
 * Computes the chord weights and span factors of a key's two tangents, telling first, last and
 * inner keys apart by which neighbour's time is NULL.
 */
#include "TAV/Splines/TCBTangents.h"

#include <cmath>
#include <limits>

TTCBKnotWeights GetTCBKnotWeights(float fTension, float fContinuity, float fBias, const float* pPreviousTime,
                                  float fTime, const float* pNextTime)
{
    const float T = fTension;
    const float C = fContinuity;
    const float B = fBias;
    if (pPreviousTime == nullptr)
        return {{0.0f, 1 - T, 1.0f}, {0.0f, 1 - T, 1.0f}};
    if (pNextTime == nullptr)
        return {{1 - T, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};

    const float dp = fTime - *pPreviousTime;
    const float dn = *pNextTime - fTime;
    // With dp = 1 and dn = 3 the factors are 0.5 and 1.5; a continuity of 0.5 or -0.5 then moves
    // them halfway to 1, to 0.75 and 1.25.
    float fInFactor = 2 * dp / (dp + dn);
    float fOutFactor = 2 * dn / (dp + dn);
    if (std::fabs(C) > std::numeric_limits<float>::epsilon()) {
        fInFactor += (1 - fInFactor) * std::fabs(C);
        fOutFactor += (1 - fOutFactor) * std::fabs(C);
    }
    return {{(1 - T) * (1 - C) * (1 + B) / 2, (1 - T) * (1 + C) * (1 - B) / 2, fInFactor},
            {(1 - T) * (1 + C) * (1 + B) / 2, (1 - T) * (1 - C) * (1 - B) / 2, fOutFactor}};
}
