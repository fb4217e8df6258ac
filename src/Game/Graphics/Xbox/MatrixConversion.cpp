/*
 * Rearranges the kit's matrices by swapping rows and columns of the rotation, one result staying a
 * kit matrix and the other becoming a device matrix.
 */
#include "Game/Graphics/Xbox/MatrixConversion.h"

RwMatrix* RwMatrixTransposeRotation(RwMatrix* pDestination, const RwMatrix* pSource)
{
    // Copied first because, with one matrix as both source and destination, writing right would
    // destroy components that up and at still need.
    const RwMatrix source = *pSource;
    pDestination->right = {source.right.x, source.up.x, source.at.x};
    pDestination->up = {source.right.y, source.up.y, source.at.y};
    pDestination->at = {source.right.z, source.up.z, source.at.z};
    pDestination->pos = {-source.pos.x, -source.pos.y, -source.pos.z};
    return pDestination;
}

void RwMatrixToD3DMatrix(Platform::DeviceMatrix* pDestination, const RwMatrix* pSource)
{
    const RwMatrix& s = *pSource;
    *pDestination = Platform::DeviceMatrix{{{s.right.x, s.up.x, s.at.x, 0.0f},
                                            {s.right.y, s.up.y, s.at.y, 0.0f},
                                            {s.right.z, s.up.z, s.at.z, 0.0f},
                                            {s.pos.x, s.pos.y, s.pos.z, 1.0f}}};
}
