/*
 * Builds a camera from a stream chunk. The fixed record is read first, then the camera is created
 * and its plug-ins read their extension data, and last the record's values go in through the
 * camera's setters.
 */
#include "Kits/RenderWare/RwCameraStream.h"

#include "Kits/RenderWare/RwPluginStream.h"
#include "Kits/RenderWare/RwStream.h"

namespace {

struct StreamCamera {
    // The read asks for exactly this struct's size, so a field added or resized changes how many
    // bytes are requested.
    RwV2d viewWindow;
    RwV2d viewOffset;
    float fNearPlane;
    float fFarPlane;
    float fFogPlane;
    int32_t nProjection;
};

} // namespace

RwCamera* RwCameraStreamRead(RwStream* pStream)
{
    RwStreamChunkScope chunk(pStream);
    StreamCamera record;
    if (!_rwStreamReadStruct(pStream, &record, sizeof(record), nullptr))
        return nullptr;
    RwCamera* pCamera = RwCameraCreate();
    if (pCamera == nullptr)
        return nullptr;
    // A failure of either step destroys the new camera, so no half-read one reaches the caller.
    if (!_rwPluginRegistryReadDataChunks(_rwCameraGetPluginRegistry(), pStream, pCamera) || !chunk.Leave()) {
        RwCameraDestroy(pCamera);
        return nullptr;
    }
    // The struct's values apply after the extension, over whatever its plug-ins set.
    RwCameraSetViewWindow(pCamera, &record.viewWindow);
    RwCameraSetViewOffset(pCamera, &record.viewOffset);
    RwCameraSetNearClipPlane(pCamera, record.fNearPlane);
    RwCameraSetFarClipPlane(pCamera, record.fFarPlane);
    RwCameraSetFogDistance(pCamera, record.fFogPlane);
    RwCameraSetProjection(pCamera, static_cast<RwCameraProjection>(record.nProjection));
    return pCamera;
}
