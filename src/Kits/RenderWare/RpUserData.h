#pragma once
// User data: named arrays of integers, reals or strings that a modelling tool attached to frames,
// geometries, materials, textures, lights and cameras (plug-in 0x11F). The kit keeps them for
// the game to ask for.
#include "Kits/RenderWare/RpGeometry.h"
#include "Kits/RenderWare/RpLight.h"
#include "Kits/RenderWare/RpMaterial.h"
#include "Kits/RenderWare/RwCamera.h"
#include "Kits/RenderWare/RwFrame.h"
#include "Kits/RenderWare/RwTexture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum RpUserDataFormat : int32_t {
    rpNAUSERDATAFORMAT = 0,
    rpINTUSERDATA = 1,
    rpREALUSERDATA = 2,
    rpSTRINGUSERDATA = 3,
};

struct RpUserDataArray {
    std::string name;
    RpUserDataFormat format = rpNAUSERDATAFORMAT;
    int32_t numElements = 0;
    std::vector<int32_t> ints;
    std::vector<float> reals;
    std::vector<std::optional<std::string>> strings; // no value: a null string
};

using RpUserDataList = std::vector<RpUserDataArray>;

// The object's arrays, NULL when it has none or the plug-in is not attached.
const RpUserDataList* RwFrameGetUserData(const RwFrame* pFrame);
const RpUserDataList* RpGeometryGetUserData(const RpGeometry* pGeometry);
const RpUserDataList* RpMaterialGetUserData(const RpMaterial* pMaterial);
const RpUserDataList* RwTextureGetUserData(const RwTexture* pTexture);
const RpUserDataList* RpLightGetUserData(const RpLight* pLight);
const RpUserDataList* RwCameraGetUserData(const RwCamera* pCamera);

const char* RpUserDataArrayGetName(const RpUserDataArray* pArray);
RpUserDataFormat RpUserDataArrayGetFormat(const RpUserDataArray* pArray);
int32_t RpUserDataArrayGetNumElements(const RpUserDataArray* pArray);
// 0, 0.0 or NULL for an index outside the array or of another format.
int32_t RpUserDataArrayGetInt(const RpUserDataArray* pArray, int32_t nIndex);
float RpUserDataArrayGetReal(const RpUserDataArray* pArray, int32_t nIndex);
const char* RpUserDataArrayGetString(const RpUserDataArray* pArray, int32_t nIndex);

// Reads the arrays of one object (the plug-in's data chunk); false, with the reason, when they
// are bad.
bool _rpUserDataStreamRead(RwStream* pStream, RpUserDataList& list);
// Registers the plug-in with every kind that carries user data; RpUserDataPluginAttach calls it.
bool _rpUserDataRegisterPlugins();
