#pragma once
// The kit's 2-D and 3-D vectors, spheres and the functions of the vector family. Results go to an output
// vector that may be one of the inputs.

struct RwV2d {
    float x;
    float y;
};

struct RwV3d {
    float x;
    float y;
    float z;
};

// A bounding sphere: its centre and radius.
struct RwSphere {
    RwV3d center;
    float radius;
};

void RwV3dAdd(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB);
void RwV3dSub(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB);
void RwV3dScale(RwV3d* pOut, const RwV3d* pIn, float fScale);
float RwV3dDotProduct(const RwV3d* pA, const RwV3d* pB);
void RwV3dCrossProduct(RwV3d* pOut, const RwV3d* pA, const RwV3d* pB);
float RwV3dLength(const RwV3d* pIn);

// Scales the input to length 1 and answers its former length. A zero vector has no direction: it
// gives the zero vector and 0.
float RwV3dNormalize(RwV3d* pOut, const RwV3d* pIn);
