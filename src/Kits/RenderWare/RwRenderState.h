#pragma once
// The kit's render states by its own numbers, over the console driver's render-state cache. The
// value travels in the pointer word: the switches take FALSE (0) or TRUE (1), the modes their
// numbers below, the fog colour 0xAARRGGBB; the fog density is a float that the pointer points
// at. The kit knows the states below; any other is refused with the kit's reason.
#include <cstdint>

enum RwRenderState {
    rwRENDERSTATETEXTURERASTER = 1, // the raster of the first texture stage; the kit has no
                                    // rasters yet, so only NULL (untextured) is taken
    rwRENDERSTATEZTESTENABLE = 6,
    rwRENDERSTATEZWRITEENABLE = 8,
    rwRENDERSTATESHADEMODE = 7, // the device shades only Gouraud
    rwRENDERSTATEVERTEXALPHAENABLE = 12, // blends by the vertices' alpha
    rwRENDERSTATEFOGENABLE = 14,
    rwRENDERSTATEFOGCOLOR = 15,
    rwRENDERSTATEFOGTYPE = 16,
    rwRENDERSTATEFOGDENSITY = 17,
    rwRENDERSTATECULLMODE = 20,
};

enum RwShadeMode {
    rwSHADEMODEGOURAUD = 2,
};

// Fog by the distance from the camera: falling linearly, exponentially or with the square.
enum RwFogType {
    rwFOGTYPELINEAR = 1,
    rwFOGTYPEEXPONENTIAL = 2,
    rwFOGTYPEEXPONENTIAL2 = 3,
};

enum RwCullMode {
    rwCULLMODECULLNONE = 1,
    rwCULLMODECULLBACK = 2, // back faces are the clockwise ones, as the level draws them
    rwCULLMODECULLFRONT = 3,
};

// The kit's blend functions, as blend modes name them.
enum RwBlendFunction {
    rwBLENDZERO = 1,
    rwBLENDONE = 2,
    rwBLENDSRCCOLOR = 3,
    rwBLENDINVSRCCOLOR = 4,
    rwBLENDSRCALPHA = 5,
    rwBLENDINVSRCALPHA = 6,
    rwBLENDDESTALPHA = 7,
    rwBLENDINVDESTALPHA = 8,
    rwBLENDDESTCOLOR = 9,
    rwBLENDINVDESTCOLOR = 10,
    rwBLENDSRCALPHASAT = 11,
};

bool RwRenderStateSet(RwRenderState eState, void* pValue);

// The value of an on/off render state, as RwRenderStateSet takes it.
inline void* RwRenderStateSwitch(bool bOn) { return reinterpret_cast<void*>(static_cast<uintptr_t>(bOn ? 1 : 0)); }
// Writes the state's value where pValue points: an int32_t for the switches and modes, a
// uint32_t for the fog colour, a float for the fog density, a pointer for the raster.
bool RwRenderStateGet(RwRenderState eState, void* pValue);
