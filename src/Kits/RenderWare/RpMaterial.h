#pragma once
// The kit's materials: the colour, surface values and texture that a geometry's triangles are
// drawn with, shared by the geometries and list entries that name them and counted by reference.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwPlugin.h"
#include "Kits/RenderWare/RwTexture.h"

#include <cstdint>

struct RwStream;

struct RwSurfaceProperties {
    float ambient;
    float specular;
    float diffuse;
};

struct RpMaterial {
    int32_t refCount = 1;
    RwRGBA color{255, 255, 255, 255};
    RwSurfaceProperties surfaceProps{};
    RwTexture* texture = nullptr; // one reference held
};

RpMaterial* RpMaterialCreate();
// Drops one reference; the last one drops the texture and destroys the material.
bool RpMaterialDestroy(RpMaterial* pMaterial);
RpMaterial* RpMaterialAddRef(RpMaterial* pMaterial);
// Holds a reference to the new texture (or none for NULL) and drops the old one.
RpMaterial* RpMaterialSetTexture(RpMaterial* pMaterial, RwTexture* pTexture);
RwTexture* RpMaterialGetTexture(const RpMaterial* pMaterial);

// Reads the material chunk the stream was found at; NULL when the data is bad.
RpMaterial* RpMaterialStreamRead(RwStream* pStream);

int32_t RpMaterialRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                                 RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RpMaterialRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                       RwPluginDataChunkWriteCallBack pWrite,
                                       RwPluginDataChunkGetSizeCallBack pGetSize);
int32_t RpMaterialSetStreamRightsCallBack(uint32_t nPluginID, RwPluginDataChunkRightsCallBack pRights);
const RwPluginRegistry& _rpMaterialGetPluginRegistry();
