#pragma once
// The kit's lights: a type, a colour, a radius (point and spot lights), a cone angle (spot
// lights), flags that say what the light lights, and the frame whose world matrix places and
// points it.
#include "Kits/RenderWare/RwColor.h"
#include "Kits/RenderWare/RwFrame.h"

struct RpWorld;

enum RpLightType : int32_t {
    rpNALIGHTTYPE = 0,
    rpLIGHTDIRECTIONAL = 1,
    rpLIGHTAMBIENT = 2,
    rpLIGHTPOINT = 0x80,
    rpLIGHTSPOT = 0x81,
    rpLIGHTSPOTSOFT = 0x82,
};

enum RpLightFlag : uint32_t {
    rpLIGHTLIGHTATOMICS = 0x01,
    rpLIGHTLIGHTWORLD = 0x02,
};

struct RpLight : RwObjectHasFrame {
    RpLightType type = rpNALIGHTTYPE;
    float radius = 0.0f;
    RwRGBAReal color{1.0f, 1.0f, 1.0f, 1.0f};
    float coneAngle = 0.0f; // radians
    uint32_t flags = rpLIGHTLIGHTATOMICS | rpLIGHTLIGHTWORLD;
    RpWorld* world = nullptr;
};

// NULL, with the kit's reason, for a type that is not in RpLightType.
RpLight* RpLightCreate(int32_t nType);
// A light still in a world leaves it first.
bool RpLightDestroy(RpLight* pLight);
// A copy on the same frame, in no world.
RpLight* RpLightClone(const RpLight* pLight);

RpLightType RpLightGetType(const RpLight* pLight);
RpLight* RpLightSetRadius(RpLight* pLight, float fRadius);
float RpLightGetRadius(const RpLight* pLight);
RpLight* RpLightSetColor(RpLight* pLight, const RwRGBAReal* pColor);
const RwRGBAReal* RpLightGetColor(const RpLight* pLight);
RpLight* RpLightSetConeAngle(RpLight* pLight, float fAngle);
float RpLightGetConeAngle(const RpLight* pLight);
RpLight* RpLightSetFlags(RpLight* pLight, uint32_t nFlags);
uint32_t RpLightGetFlags(const RpLight* pLight);
RpLight* RpLightSetFrame(RpLight* pLight, RwFrame* pFrame);
RwFrame* RpLightGetFrame(const RpLight* pLight);
RpWorld* RpLightGetWorld(const RpLight* pLight);

int32_t RpLightRegisterPlugin(int32_t nSize, uint32_t nPluginID, RwPluginObjectConstructor pConstructor,
                              RwPluginObjectDestructor pDestructor, RwPluginObjectCopy pCopy);
int32_t RpLightRegisterPluginStream(uint32_t nPluginID, RwPluginDataChunkReadCallBack pRead,
                                    RwPluginDataChunkWriteCallBack pWrite, RwPluginDataChunkGetSizeCallBack pGetSize);
const RwPluginRegistry& _rpLightGetPluginRegistry();

// The world's part: the world the light is in.
void _rpLightSetWorld(RpLight* pLight, RpWorld* pWorld);
