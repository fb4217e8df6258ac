#include "Game/Main/Actors/WrapUnit.h"

#include <cmath>

void WrapUnit(float& fValue)
{
    if (std::isnan(fValue)) {
        fValue = 0.0f;
    } else if (fValue > 1.0f) {
        // The remainder is exact, as the steps of 1.0 would be; a whole number above 1.0 ends
        // at 1.0, where the steps stop.
        const float fRemainder = std::isinf(fValue) ? 0.0f : std::fmod(fValue, 1.0f);
        fValue = fRemainder == 0.0f ? 1.0f : fRemainder;
    } else if (fValue < 0.0f) {
        // Steps up from below stop at the first value of 0.0 or more.
        const float fRemainder = std::isinf(fValue) ? 0.0f : std::fmod(fValue, 1.0f);
        fValue = fRemainder < 0.0f ? fRemainder + 1.0f : 0.0f;
    }
}
