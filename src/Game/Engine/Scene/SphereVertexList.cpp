/*
 * Reads a counted point list from a stream, then centres the bounding sphere on the mean and grows
 * it to take in each point.
 */
#include "Game/Engine/Scene/SphereVertexList.h"

#include "Kits/RenderWare/RwStream.h"

namespace {

constexpr uint32_t SPHERE_VERTEX_SIZE = 3 * sizeof(float);

} // namespace

bool TSphereVertexList::Read(RwStream* pStream)
{
    int32_t nCount = 0;
    // The kit reports a short read; the count check refuses negative counts too.
    const bool bCounted = RwStreamReadInt32(pStream, &nCount, sizeof(nCount)) != nullptr;
    if (!bCounted || !_rwStreamCountFits(pStream, nCount, SPHERE_VERTEX_SIZE, "vertex count")) {
        m_Vertices.clear();
        m_Sphere = TBoundingSphere();
        return false;
    }
    m_Vertices.resize(static_cast<size_t>(nCount));
    // An empty list has no front element and no count to divide by; the sphere stays as it was.
    if (nCount == 0)
        return true;
    // Filled as one run of floats, so RwV3d must stay three packed floats.
    RwStreamReadReal(pStream, &m_Vertices.front().x, static_cast<uint32_t>(nCount) * SPHERE_VERTEX_SIZE);

    RwV3d vSum{0.0f, 0.0f, 0.0f};
    for (const RwV3d& vVertex : m_Vertices)
        RwV3dAdd(&vSum, &vSum, &vVertex);
    RwV3d vMean;
    RwV3dScale(&vMean, &vSum, 1.0f / static_cast<float>(nCount));
    m_Sphere.SetCenter(vMean);
    for (const RwV3d& vVertex : m_Vertices)
        m_Sphere.Include(vVertex);
    return true;
}
