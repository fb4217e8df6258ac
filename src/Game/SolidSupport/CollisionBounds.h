#pragma once
// TCollisionBounds: an axis-aligned box in world space around a collision object's shapes of the
// frame. The collision soup tests only pairs whose boxes meet.
struct TCollisionBounds {
    double aMin[3];
    double aMax[3];

    bool Meets(const TCollisionBounds& other) const
    {
        for (int nAxis = 0; nAxis < 3; ++nAxis) {
            if (aMin[nAxis] > other.aMax[nAxis] || other.aMin[nAxis] > aMax[nAxis])
                return false;
        }
        return true;
    }
};
