#pragma once
// Conversions of the kit's matrices for the console's device.
#include "Kits/RenderWare/RwMatrix.h"
#include "Platform/Device/Device.h"

// The destination's right, up and at become the columns of the source's rotation and its
// position the negated source position; its flags stay. The destination may be the source.
RwMatrix* RwMatrixTransposeRotation(RwMatrix* pDestination, const RwMatrix* pSource);

// Rows 0 to 2: the transposed rotation; row 3: the source position; fourth column 0, 0, 0, 1.
void RwMatrixToD3DMatrix(Platform::DeviceMatrix* pDestination, const RwMatrix* pSource);
