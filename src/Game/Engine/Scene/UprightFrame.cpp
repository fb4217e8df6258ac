/*
 * Builds an orthonormal frame from a direction with two cross products, replacing degenerate input
 * by fixed axes.
 */
#include "Game/Engine/Scene/UprightFrame.h"

#include "Kits/RenderWare/RwVector.h"

namespace {

constexpr RwV3d WORLD_UP = {0.0f, 1.0f, 0.0f};
constexpr RwV3d WORLD_AT = {0.0f, 0.0f, 1.0f};

} // namespace

void BuildUprightFrame(RwMatrix* pMatrix, const RwV3d& vDirection)
{
    RwV3d vAt;
    if (RwV3dNormalize(&vAt, &vDirection) == 0.0f)
        vAt = WORLD_AT;
    RwV3d vRight;
    RwV3dCrossProduct(&vRight, &WORLD_UP, &vAt);
    // The length is the sine of the angle to the up axis: straight up gives 0, and right becomes
    // (-1, 0, 0).
    if (RwV3dNormalize(&vRight, &vRight) <= 1e-6f) {
        RwV3dCrossProduct(&vRight, &WORLD_AT, &vAt);
        RwV3dNormalize(&vRight, &vRight);
    }
    RwV3d vUp;
    RwV3dCrossProduct(&vUp, &vAt, &vRight);
    pMatrix->right = vRight;
    pMatrix->up = vUp;
    pMatrix->at = vAt;
}
